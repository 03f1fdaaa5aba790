/*
 * Drives the real list and editor windows while a second connection changes the same tables. A
 * test stores a record by plain SQL, opens the window, picks a row, lets the other connection act
 * before or during the editor, and then compares the messages, the signals, the list and the
 * stored row. The editor is modal, so what happens inside it is put into a callback before the
 * button is clicked. Most of these tests share a table of cases and start from emptied tables. The
 * last one works without windows and checks that shared lists and change signals notice a restored
 * backup.
 */
#include "ModalDriver.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "SharedDatabases.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/Currency.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/SqlTable.h"
#include "TB/foundation/TableChanges.h"
#include "TB/listframework/gui/StaleRecord.h"
#include "TB/masterdata/PaymentMethod.h"
#include "TB/masterdata/Vat.h"
#include "TB/masterdata/gui/CountryWindows.h"
#include "TB/masterdata/gui/VatWindows.h"
#include "TB/partners/gui/PartnerItemListDlg.h"
#include "TB/shell/User.h"
#include "TB/shell/gui/UserListDlg.h"
#include "TableBackup.h"

#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <memory>

using WindowMaker = std::function<TB::AbstractItemListDlg*()>;
Q_DECLARE_METATYPE(WindowMaker)

namespace {

// Written into the row by the simulated save. The refusal has to show it as "2026.03.04.
// 10:20:30", so both must be changed together.
QDateTime elsewhereSaveTime() { return QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)); }

// One list window of a table: the record stored by hand, and two of its fields with the rows
// of the editor that show them.
struct WindowCase
{
    const char* name;
    // Gives a window made with new and without a parent; the caller takes ownership, which the
    // tests do with a unique_ptr.
    WindowMaker open;
    // Table and column names are put into the SQL text itself, because a statement can bind values
    // but not names. They must therefore be plain identifiers.
    const char* table;
    const char* key;
    QString insert;
    // Bound to the question marks of the insert in order, so their number has to match.
    QVariantList values;
    // The field another workstation changes, and the value it stores.
    const char* otherColumn;
    // A row of the editor's model, not of the list. It must be the row that shows otherColumn, or
    // the test would compare the wrong field.
    int otherRow;
    QVariant otherValue;
    // The field this workstation changes, and the value it types.
    const char* ownColumn;
    int ownRow;
    // Has to be for another field than otherValue, because the tests expect both values to be
    // stored in the end.
    QVariant ownValue;
};

QList<WindowCase> staleWindowCases()
{
    using Row = TB::PartnerItemTableModel::Row;
    // The order counts: tests that need only one case take the first and name TAFATIPUSOK in their
    // own SQL, so the VAT rate has to stay at the front.
    return {
        {"VAT rate",
         [] { return new TB::VatItemListDlg(); },
         "TAFATIPUSOK",
         "FAZONOSITO",
         QStringLiteral("INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG) VALUES (?, ?, ?)"),
         {QStringLiteral("18%"), 18.0, 0},
         "FNEV",
         0,
         QStringLiteral("18% (régi)"),
         "FAFA",
         1,
         19.0},
        {"currency",
         [] { return new TB::CurrencyItemListDlg(); },
         "TVALUTAK",
         "FAZONOSITO",
         QStringLiteral("INSERT INTO TVALUTAK (FJEL, FKOD) VALUES (?, ?)"),
         {QStringLiteral("€"), QStringLiteral("EUR")},
         "FJEL",
         0,
         QStringLiteral("euró"),
         "FKOD",
         1,
         QStringLiteral("EUX")},
        {"partner",
         [] { return new TB::PartnerItemListDlg(); },
         "TPARTNEREK",
         "FAZONOSITO",
         QStringLiteral("INSERT INTO TPARTNEREK (FNEV, FTIPUS, FORSZAG, FORSZAGKOD, FIRSZ, FTELEPULES, FKOZTER_NEV, "
                        "FKOZTER_JELLEG, FHAZSZAM, FTELEFON, FFAX, FDEFVALUTA) "
                        "VALUES (?, 2, 'Magyarország', 'HU', '1051', 'Budapest', 'Fő', 'utca', '1', '1', '2', "
                        "(SELECT MIN(FAZONOSITO) FROM TVALUTAK))"),
         {QStringLiteral("Alfa Bt.")},
         "FTELEFON",
         Row::PhoneRow,
         QStringLiteral("+36 1 111 1111"),
         "FFAX",
         Row::FaxRow,
         QStringLiteral("+36 1 222 2222")},
    };
}

void addStaleWindowRows()
{
    QTest::addColumn<QString>("driver");
    // Only the index of the case travels through the data table. The list is built anew at each
    // call, so the tests copy the case they need instead of keeping a reference into a temporary.
    QTest::addColumn<int>("kind");
    for (const QString& driver : TestDatabase::drivers())
        for (int kind = 0; kind < staleWindowCases().size(); ++kind)
            QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(staleWindowCases().at(kind).name)))
                << driver << kind;
}

// The record of a case stored by hand, in freshly emptied tables, with a currency for the
// partners; its key.
int storedCase(const WindowCase& c)
{
    // Stored first because the partner's insert picks its default currency with a subquery on this
    // table. In the currency case the table therefore ends up with two rows.
    if (!SharedDatabases::exec(QStringLiteral("INSERT INTO TVALUTAK (FJEL, FKOD) VALUES (?, ?)"),
                               {QStringLiteral("Ft"), QStringLiteral("HUF")}) ||
        !SharedDatabases::exec(c.insert, c.values))
        return -1;
    // The highest key belongs to the row inserted last, so in the currency case this finds the
    // euro and not the forint. A failed insert has already returned -1, and callers go on only
    // with a key above zero.
    return SharedDatabases::value(QStringLiteral("SELECT MAX(%1) FROM %2").arg(QLatin1String(c.key), QLatin1String(c.table)))
        .toInt();
}

// Another workstation saves the record with one field changed, as the program does.
bool savedOnOtherWorkstation(const Docs::OtherWorkstation& other, const char* table, const char* key, const QVariant& id,
                             const char* column, const QVariant& value)
{
    // The change number must move along with the value, or a save based on the older row would see
    // nothing to object to. A row without a number counts as 0 and gets 1. The user and the time
    // are what the refusal later names.
    return SharedDatabases::exec(other.db(),
                                 QStringLiteral("UPDATE %1 SET %2 = ?, FUSER = ?, FIDO = ?, "
                                                "FVALTOZAT = COALESCE(FVALTOZAT, 0) + 1 WHERE %3 = ?")
                                     .arg(QLatin1String(table), QLatin1String(column), QLatin1String(key)),
                                 {value, QStringLiteral("bea"), elsewhereSaveTime(), id});
}

QString storedColumn(const WindowCase& c, int id, const char* column)
{
    // Compared as text, so a stored 19 matches the text of 19.0, which is also "19". Trimming
    // keeps blanks around a stored text from mattering.
    return SharedDatabases::value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                      .arg(QLatin1String(column), QLatin1String(c.table), QLatin1String(c.key)),
                                  {id})
        .toString()
        .trimmed();
}

QString shownInEditor(TB::AbstractItemEditorDlg* dialog, int row)
{
    // Reads the first column in its display role, so this is the text the user sees and not the
    // value in the record.
    const QAbstractItemModel* model = dialog->tviewItemEditor->model();
    return model->data(model->index(row, 0), Qt::DisplayRole).toString();
}

void clickListRow(TB::AbstractItemListDlg& window, int row)
{
    QTableView* view = window.tviewItemList;
    // A real click on the middle of the cell, sent to the viewport because that is where an item
    // view takes its mouse events. The window has to be shown first, or the cell may have no
    // usable rectangle to click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
}

QStringList listedNames(const TB::AbstractItemListDlg& window)
{
    QStringList names;
    const QAbstractItemModel* model = window.tviewItemList->model();
    for (int row = 0; row < model->rowCount(); ++row)
        names << model->data(model->index(row, 0)).toString();
    return names;
}

// Holds the tables of all the cases and the users. The currencies must be among them, since
// storedCase() adds one and refusedSaveOpensStoredRecord() counts on exactly two.
const QStringList emptied{QStringLiteral("TPARTNEREK"), QStringLiteral("TVALUTAK"), QStringLiteral("TAFATIPUSOK"),
                          QStringLiteral("TUSERS")};

} // namespace

// List windows over records that other workstations change: the editor opens with the stored
// record, not the list's copy; a save refused because of a change elsewhere opens the editor
// again on the stored record with this user's edits, so that nothing of either is lost; a record
// deleted elsewhere leaves the list; and the list follows what others add and change.
class StaleWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Windows open and close all through these tests; without this, closing the last visible
        // one would ask the application to quit in the middle of the run.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        TB::initVatExemptionNames();
        TB::initUserRightNames();
    }
    void init()
    {
        resetGlobals();
        SharedDatabases::actAs(QStringLiteral("anna"), TB::User::allRights());
        TB::setSeam(&TB::Seams::clock, [] { return SharedDatabases::stampTime(); });
        // The change counters live in a single object that outlasts a test. Forgetting them keeps
        // the numbers of one data row or driver from being compared with those of the next.
        TB::TableChanges::instance().forget();
    }
    void cleanup() { resetGlobals(); }

    void editorShowsStoredRecord_data() { addStaleWindowRows(); }
    void editorShowsStoredRecord()
    {
        QFETCH(QString, driver);
        QFETCH(int, kind);
        const WindowCase c = staleWindowCases().at(kind);
        if (!SharedDatabases::use(driver, emptied))
            return;
        const int id = storedCase(c);
        QVERIFY(id > 0);
        MessageRecorder messages;
        std::unique_ptr<TB::AbstractItemListDlg> window(c.open());
        window->show();
        // Counts on the list showing the case's record in its first row, also in the currency
        // case, where the forint is in the table too.
        clickListRow(*window, 0);

        Docs::OtherWorkstation other;
        // Done after the list was filled and the row chosen, so the window's own copy is out of
        // date when Edit is pressed.
        QVERIFY(savedOnOtherWorkstation(other, c.table, c.key, id, c.otherColumn, c.otherValue));
        QString seen;
        // Has to exist before the click, because click() returns only when the modal editor has
        // been closed.
        ModalDriver modal([&](TB::AbstractItemEditorDlg* dialog) { seen = shownInEditor(dialog, c.otherRow); });
        window->btnEdit->click();
        QCOMPARE(modal.shown, 1);
        // For the VAT rate this is "18% (régi)"; an editor opened on the list's copy would still
        // show "18%".
        QCOMPARE(seen, c.otherValue.toString());
        QCOMPARE(messages.all(), QString());
    }

    // The other workstation saves while this one edits: the save is refused with the sentence,
    // the editor opens again with the other's value and this user's own, and saving that keeps
    // both.
    void refusedSaveOpensStoredRecord_data() { addStaleWindowRows(); }
    void refusedSaveOpensStoredRecord()
    {
        QFETCH(QString, driver);
        QFETCH(int, kind);
        const WindowCase c = staleWindowCases().at(kind);
        if (!SharedDatabases::use(driver, emptied))
            return;
        const int id = storedCase(c);
        QVERIFY(id > 0);
        MessageRecorder messages;
        std::unique_ptr<TB::AbstractItemListDlg> window(c.open());
        window->show();
        QSignalSpy changed(window.get(), &TB::AbstractItemListDlg::itemChanged);
        clickListRow(*window, 0);

        Docs::OtherWorkstation other;
        // Counts the editors opened by one click on Edit. The first is where the conflict is made,
        // the second is only read and confirmed.
        int round = 0;
        QString reopenedWith;
        ModalDriver modal([&](TB::AbstractItemEditorDlg* dialog) {
            if (++round == 1) {
                // The other save lands while the editor is open, so the editor already holds the
                // older record. A failed check here leaves only the callback, not the test
                // function.
                QVERIFY(savedOnOtherWorkstation(other, c.table, c.key, id, c.otherColumn, c.otherValue));
                setField(dialog, c.ownRow, c.ownValue);
            } else {
                // Nothing is typed in the second round. This user's own value can reach the
                // database only if the window carried it over into the reopened editor.
                reopenedWith = shownInEditor(dialog, c.otherRow);
            }
            pressOk(dialog);
        });
        window->btnEdit->click();
        // For the VAT rate, the first OK tries 19 on the old record and is refused, and the second
        // stores 19 beside the name "18% (régi)". The second save must pass without another
        // message.
        QCOMPARE(modal.shown, 2);
        QCOMPARE(messages.messages.size(), 1);
        // A refusal, titled as such and with the warning icon, not as a failure of the program.
        QCOMPARE(messages.messages.first().title, TB::staleTitle(TB::StaleRecord::Changed));
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
        const QString said = messages.messages.first().text;
        QVERIFY2(said.contains(QStringLiteral("bea")) && said.contains(QStringLiteral("2026.03.04. 10:20:30")) &&
                     said.contains(TB::editorReopensText()),
                 qPrintable(said));
        QCOMPARE(reopenedWith, c.otherValue.toString());
        // Only the save that went through may be announced; the refused one must not tell other
        // windows that the record changed.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(storedColumn(c, id, c.otherColumn), c.otherValue.toString());
        QCOMPARE(storedColumn(c, id, c.ownColumn), c.ownValue.toString());
        // The currency table also holds the forint from storedCase(), hence 2. A higher count
        // would mean that the second save had added a record instead of changing the stored one.
        QCOMPARE(SharedDatabases::value(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(c.table)).toInt(),
                 QLatin1String(c.table) == QLatin1String("TVALUTAK") ? 2 : 1);
    }

    // Deleted elsewhere before the editor opens: it does not open, the row leaves the list and
    // the windows that picked from it hear of a delete; deleted while the editor is open: the
    // save is refused and the record is not made again.
    void deletedElsewhere_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("whileEditing");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(" before the editor"))) << driver << false;
            QTest::newRow(qPrintable(driver + QStringLiteral(" while editing"))) << driver << true;
        }
    }
    void deletedElsewhere()
    {
        QFETCH(QString, driver);
        QFETCH(bool, whileEditing);
        // The first case is the VAT rate, which fits the table named in the delete below and the
        // percentage typed into row 1.
        const WindowCase c = staleWindowCases().at(0);
        if (!SharedDatabases::use(driver, emptied))
            return;
        const int id = storedCase(c);
        QVERIFY(id > 0);
        MessageRecorder messages;
        std::unique_ptr<TB::AbstractItemListDlg> window(c.open());
        window->show();
        QSignalSpy deleted(window.get(), &TB::AbstractItemListDlg::itemDeleted);
        clickListRow(*window, 0);
        Docs::OtherWorkstation other;
        // Wrapped in a function because the delete has to happen at one of two moments: before
        // Edit is pressed or inside the open editor.
        const auto deleteElsewhere = [&]() {
            return SharedDatabases::exec(other.db(), QStringLiteral("DELETE FROM TAFATIPUSOK WHERE FAZONOSITO = ?"), {id});
        };
        if (!whileEditing)
            QVERIFY(deleteElsewhere());
        // Runs only if an editor opens. In the row where the record is already gone the window
        // must stop before that, so this delete is never reached and the count of editors stays 0.
        ModalDriver modal([&](TB::AbstractItemEditorDlg* dialog) {
            QVERIFY(deleteElsewhere());
            setField(dialog, 1, 21.0);
            pressOk(dialog);
        });
        window->btnEdit->click();
        QCOMPARE(modal.shown, whileEditing ? 1 : 0);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().title, TB::staleTitle(TB::StaleRecord::Deleted));
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
        // The two moments give different sentences: the save speaks when the editor was open, and
        // the list speaks when it found nothing to open.
        QCOMPARE(messages.messages.first().text, whileEditing ? TB::SqlTable<TB::Vat>::deletedText() : TB::goneFromListText());
        QCOMPARE(listedNames(*window), QStringList());
        // Sent once in both rows, although this window deleted nothing itself, so that others
        // holding the record can let go of it.
        QCOMPARE(deleted.size(), 1);
        QCOMPARE(SharedDatabases::value(QStringLiteral("SELECT COUNT(*) FROM TAFATIPUSOK")).toInt(), 0);
    }

    // Deleted elsewhere before Delete is pressed here: nothing fails, the delete is refused with
    // a warning that says so.
    void deleteOfRecordGoneElsewhere_data() { addDriverRows(); }
    void deleteOfRecordGoneElsewhere()
    {
        QFETCH(QString, driver);
        const WindowCase c = staleWindowCases().at(0);
        if (!SharedDatabases::use(driver, emptied))
            return;
        const int id = storedCase(c);
        QVERIFY(id > 0);
        MessageRecorder messages;
        // The answer to the confirmation must be waiting before Delete is clicked, since the
        // question is asked during the click.
        messages.answers << TB::Button::Yes;
        std::unique_ptr<TB::AbstractItemListDlg> window(c.open());
        window->show();
        QSignalSpy deleted(window.get(), &TB::AbstractItemListDlg::itemDeleted);
        clickListRow(*window, 0);
        Docs::OtherWorkstation other;
        QVERIFY(SharedDatabases::exec(other.db(), QStringLiteral("DELETE FROM TAFATIPUSOK WHERE FAZONOSITO = ?"), {id}));
        window->btnDelete->click();
        // The confirmation comes first and the refusal second. The question is still asked because
        // the window learns that the record is gone only when it tries to delete it.
        QCOMPARE(messages.messages.size(), 2);
        QCOMPARE(messages.messages.at(0).kind, TB::MessageKind::Question);
        QCOMPARE(messages.messages.at(1).kind, TB::MessageKind::Warning);
        QCOMPARE(messages.messages.at(1).text, QStringLiteral("The record was not deleted: it is no longer in the database; "
                                                              "another workstation may have deleted it."));
        // No signal here, unlike in deletedElsewhere(): this delete did not take place.
        QCOMPARE(deleted.size(), 0);
    }

    // The list reads its table again when the counter moved, here or elsewhere; the record
    // chosen stays chosen.
    void listFollowsOtherWorkstations_data() { addDriverRows(); }
    void listFollowsOtherWorkstations()
    {
        QFETCH(QString, driver);
        const WindowCase c = staleWindowCases().at(0);
        if (!SharedDatabases::use(driver, emptied))
            return;
        const int id = storedCase(c);
        QVERIFY(id > 0);
        MessageRecorder messages;
        // Made as the concrete type on the stack because the test also asks for the selected row
        // and the current item.
        TB::VatItemListDlg window;
        window.show();
        clickListRow(window, 0);
        // Reads the counters before the other workstation acts, so the second check has numbers
        // from this moment to compare with.
        TB::TableChanges::instance().check();

        Docs::OtherWorkstation other;
        QVERIFY(SharedDatabases::exec(other.db(),
                                      QStringLiteral("INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG) VALUES (?, ?, ?)"),
                                      {QStringLiteral("5%"), 5.0, 0}));
        QVERIFY(savedOnOtherWorkstation(other, c.table, c.key, id, "FNEV", QStringLiteral("27%")));
        // The list still shows the old state after both changes: it does not look at the table by
        // itself and waits for a check of the counters.
        QCOMPARE(listedNames(window), QStringList{QStringLiteral("18%")});
        TB::TableChanges::instance().check();
        QCOMPARE(listedNames(window), (QStringList{QStringLiteral("27%"), QStringLiteral("5%")}));
        QCOMPARE(window.selectedRow(), 0);
        // The row number alone would prove little, because after a reload row 0 could hold another
        // record. The key shows that it is still the one that was clicked.
        QCOMPARE(static_cast<TB::Vat*>(window.currentItem())->getId(), id);
        QCOMPARE(messages.all(), QString());
    }

    // A user changed elsewhere is refused and shown as stored, for the administrator to edit
    // again (a typed password is not carried into a second save); one deleted elsewhere is not
    // made again.
    void usersChangedElsewhere_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("deleted");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(" changed"))) << driver << false;
            QTest::newRow(qPrintable(driver + QStringLiteral(" deleted"))) << driver << true;
        }
    }
    void usersChangedElsewhere()
    {
        QFETCH(QString, driver);
        QFETCH(bool, deleted);
        if (!SharedDatabases::use(driver, emptied))
            return;
        // The acting user gets a row as well. It comes first in the list, which is why the click
        // below goes to row 1 for the user being edited.
        QVERIFY(SharedDatabases::exec(QStringLiteral("INSERT INTO TUSERS (FUSERID, FPASSWORD, FTIPUS) VALUES (?, ?, ?)"),
                                      {QStringLiteral("anna"), QStringLiteral("x"), TB::User::allRights()}));
        QVERIFY(SharedDatabases::exec(QStringLiteral("INSERT INTO TUSERS (FUSERID, FPASSWORD, FTIPUS) VALUES (?, ?, ?)"),
                                      {QStringLiteral("kati"), QStringLiteral("y"), TB::User::RIGHT_DOCUMENTS}));
        MessageRecorder messages;
        TB::UserListDlg window;
        window.show();
        clickListRow(window, 1);
        Docs::OtherWorkstation other;
        // Nothing is typed before OK is pressed, so the refusal depends only on the stored row
        // having changed or gone, not on an edit that clashes with it.
        ModalDriver modal([&](TB::AbstractItemEditorDlg* dialog) {
            if (deleted)
                QVERIFY(SharedDatabases::exec(other.db(), QStringLiteral("DELETE FROM TUSERS WHERE FUSERID = 'kati'")));
            else
                QVERIFY(
                    savedOnOtherWorkstation(other, "TUSERS", "FUSERID", QStringLiteral("kati"), "FTIPUS", TB::User::RIGHT_QUERY));
            pressOk(dialog);
        });
        window.btnEdit->click();
        // One editor only, also when the user was changed: this window does not open it again,
        // unlike the windows in refusedSaveOpensStoredRecord().
        QCOMPARE(modal.shown, 1);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
        QCOMPARE(messages.messages.first().title, TB::staleTitle(deleted ? TB::StaleRecord::Deleted : TB::StaleRecord::Changed));
        const QString said = messages.messages.first().text;
        if (deleted) {
            // The editor's OK says so; only Cancel is left.
            QCOMPARE(said, TB::SqlTable<TB::User>::deletedText());
            // Only the acting user is left; a second row would mean that the save had made the
            // deleted user again.
            QCOMPARE(SharedDatabases::value(QStringLiteral("SELECT COUNT(*) FROM TUSERS")).toInt(), 1);
            return;
        }
        QVERIFY2(said.contains(QStringLiteral("bea")) && said.contains(TB::listShowsStoredText()), qPrintable(said));
        QCOMPARE(SharedDatabases::value(QStringLiteral("SELECT FTIPUS FROM TUSERS WHERE FUSERID = 'kati'")).toString(),
                 TB::User::RIGHT_QUERY);
        // The list's own copy must have been renewed by the refusal itself, as no check of the
        // counters runs in this test.
        QCOMPARE(window.items().at(1).getRights(), TB::User::RIGHT_QUERY);
    }

    // The database is restored from a backup while this workstation keeps running, after it read
    // the currencies and the payment methods under 10 changes of each more than the backup holds;
    // then others change, until each counter is behind the number read, reaches it or passes it.
    // The lists shared by the counters are read afresh, and the windows that follow the counters
    // are told that the tables changed.
    void restoredBackupReadAfresh_data()
    {
        QTest::addColumn<QString>("driver");
        // If the backup holds number n, this workstation has read n + 10, and the others then
        // bring the restored counter to n + 5, n + 10 or n + 15. The middle row is the hard one:
        // the numbers are equal although the records behind them are not.
        QTest::addColumn<int>("changesAfter");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(" counters behind"))) << driver << 5;
            QTest::newRow(qPrintable(driver + QStringLiteral(" counters at the numbers read"))) << driver << 10;
            QTest::newRow(qPrintable(driver + QStringLiteral(" counters past them"))) << driver << 15;
        }
    }
    void restoredBackupReadAfresh()
    {
        QFETCH(QString, driver);
        QFETCH(int, changesAfter);
        if (!SharedDatabases::use(driver, {QStringLiteral("TVALUTAK"), QStringLiteral("TFIZMOD")}))
            return;
        const QString addCurrency = QStringLiteral("INSERT INTO TVALUTAK (FJEL, FKOD) VALUES (?, ?)");
        const QString addMethod = QStringLiteral("INSERT INTO TFIZMOD (FNEV, FFIZHAT) VALUES (?, ?)");
        // Adds count rows to each of the two tables, so both counters move together. The prefix
        // marks which phase a row comes from: "Alap" gives the codes A0 and A1, "Régi" gives R0 to
        // R9. The first failed insert ends it with false.
        const auto change = [&](const QSqlDatabase& db, const QString& prefix, int count) {
            for (int i = 0; i < count; ++i)
                if (!SharedDatabases::exec(db, addCurrency, {prefix + QString::number(i), prefix.left(1) + QString::number(i)}) ||
                    !SharedDatabases::exec(db, addMethod, {QStringLiteral("%1 fizetés %2").arg(prefix).arg(i), i}))
                    return false;
            return true;
        };
        QVERIFY(change(TB::mainDatabase(), QStringLiteral("Alap"), 2));
        TableBackup backup;
        // TVALTOZASOK is saved together with the two tables, so that a restore takes the counters
        // back along with the records.
        QVERIFY(backup.take(TB::mainDatabase(),
                            {QStringLiteral("TVALUTAK"), QStringLiteral("TFIZMOD"), QStringLiteral("TVALTOZASOK")}));
        // Reads the counters once and loads both lists under those numbers. It stops at the first
        // step that fails, so true means that both lists are filled.
        const auto shared = [](TB::CurrencyList& currencies, TB::PaymentMethodList& methods) {
            TB::ChangeCounters counters;
            QString error;
            return TB::TableChanges::read(TB::mainDatabase(), counters, error) &&
                   currencies.loadShared(TB::mainDatabase(), counters, currencies, error) &&
                   methods.loadShared(TB::mainDatabase(), counters, methods, error);
        };
        // Puts the currency codes and the method names into one list, so a single comparison
        // covers the content and the order of both.
        const auto codes = [](const TB::CurrencyList& currencies, const TB::PaymentMethodList& methods) {
            QStringList shown;
            for (const TB::Currency& currency : currencies)
                shown << currency.getCode();
            for (const TB::PaymentMethod& method : methods)
                shown << method.getName();
            return shown;
        };

        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        QVERIFY(change(other.db(), QStringLiteral("Régi"), 10));
        TB::CurrencyList currencies;
        TB::PaymentMethodList methods;
        QVERIFY(shared(currencies, methods));
        // Two rows from before the backup and ten from after it. These ten must disappear from the
        // shared lists once the backup is restored.
        QCOMPARE(currencies.size(), 12);
        QString error;
        // Done before the spy is attached: the numbers of this moment become known, and signals
        // sent on the way are not counted as an answer to the restore.
        QVERIFY2(TB::TableChanges::instance().check(TB::mainDatabase(), error), qPrintable(error));
        QSignalSpy changed(&TB::TableChanges::instance(), &TB::TableChanges::changed);

        // Restored through the other connection, so nothing in this process is told of it. The
        // tables are back at two rows each before the new ones are added.
        QVERIFY(backup.restore(other.db()));
        QVERIFY(change(other.db(), QStringLiteral("Új"), changesAfter));

        TB::CurrencyList sharedCurrencies, freshCurrencies;
        TB::PaymentMethodList sharedMethods, freshMethods;
        QVERIFY(shared(sharedCurrencies, sharedMethods));
        // Read straight from the tables without the counters, as the measure for what the shared
        // lists should hold.
        QVERIFY2(freshCurrencies.load(TB::mainDatabase(), error) && freshMethods.load(TB::mainDatabase(), error),
                 qPrintable(error));
        QCOMPARE(codes(sharedCurrencies, sharedMethods), codes(freshCurrencies, freshMethods));
        // Gives 7, 12 and 17. In the middle row 12 is also the size from before the restore, so
        // the size alone could not tell an old list from a new one; the comparison of the codes
        // above does that.
        QCOMPARE(sharedCurrencies.size(), 2 + changesAfter);
        QVERIFY2(TB::TableChanges::instance().check(TB::mainDatabase(), error), qPrintable(error));
        QStringList told;
        // The first argument of the signal is the table's name. The test asks only that both names
        // were reported, so their order, repeats and other tables do not matter.
        for (const QList<QVariant>& signal : std::as_const(changed))
            told << signal.first().toString();
        QVERIFY2(told.contains(QStringLiteral("TVALUTAK")) && told.contains(QStringLiteral("TFIZMOD")),
                 qPrintable(told.join(QLatin1Char(' '))));
    }
};

TB_REGISTER_TEST(StaleWindowsTest)

#include "tst_StaleWindows.moc"
