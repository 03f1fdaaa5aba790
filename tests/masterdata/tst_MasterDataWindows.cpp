/*
 * Drives the list windows, item models, delegates and editor dialogs of the reference tables (VAT
 * rates, groups, group types, storages, payment methods, countries, currencies) and compares what
 * they show, refuse and write to the database. Data rows carry closures that build a window or
 * compute a text, so one test body serves several record types. Tests that need tables first ask
 * MasterData::useDatabase and return if it answers false. An editor opened by a click is operated
 * by a ModalDriver, which must be created before that click. The clock and the acting user are
 * fixed before each test and given back after it.
 */
#include "ModalDriver.h"
#include "TestPaths.h"
#include "TestRegistry.h"

#include "MasterDataFixture.h"
#include "TB/app/ImgWorkspace.h"
#include "TB/app/MainWindows.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/masterdata/gui/CountryWindows.h"
#include "TB/masterdata/gui/GroupWindows.h"
#include "TB/masterdata/gui/PaymentMethodWindows.h"
#include "TB/masterdata/gui/StorageWindows.h"
#include "TB/masterdata/gui/VatWindows.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <functional>
#include <memory>

using namespace TB;

using Outcome = std::function<QString()>;
using WindowMaker = std::function<AbstractItemListDlg*()>;
// Test data columns travel through QVariant, so both function types must be known to the meta-type
// system. The declarations have to stand at global scope, ahead of the first addColumn or QFETCH
// that uses them.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(WindowMaker)

namespace {
// The rights init gives the acting user, so they hold in a test that does not call actAs itself.
// The rights test replaces them with its own before it builds a window.
const QString everyRight = QStringLiteral("DocumentsMaintenance");

// What the editor of a family says of a record: its message, or "valid".
template <typename Dialog, typename Model, typename Record, typename... Extra>
QString validationOf(Record record, Extra... extra)
{
    // The model points at the by-value copy of the record, which lives until the function returns.
    // The extra arguments go to the model's constructor, for example the group list a group type
    // needs. The dialog is declared after the model and so is destroyed before it.
    Model model(&record, extra...);
    Dialog dialog;
    dialog.setModel(&model);
    QString error;
    // The text in error counts only when validate returns false. Turning success into the word
    // "valid" lets accepted and refused records share one expected-text column.
    return dialog.validate(error) ? QStringLiteral("valid") : error;
}

void clickRow(AbstractItemListDlg& window, int row)
{
    // An item view receives its mouse events on the viewport, and visualRect answers in viewport
    // coordinates, so both must be used together. The row needs a place on screen, which is why
    // callers show the window first.
    QTableView* view = window.tviewItemList;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
}

// Opens every field of the editor in turn, leaves it as it is, and presses OK.
void visitEveryFieldAndOk(AbstractItemEditorDlg* dialog)
{
    // When the current index moves on, the view commits and closes an editor left open in the
    // previous row. Walking the rows therefore gives each field a chance to write back a changed
    // value, which is what the test wants to catch.
    QAbstractItemModel* model = dialog->tviewItemEditor->model();
    for (int row = 0; row < model->rowCount(); ++row)
        dialog->tviewItemEditor->setCurrentIndex(model->index(row, 0));
    pressOk(dialog);
}

// Appends the values for FIDO and FUSER, so an INSERT using it must name these two columns last:
// the two values of the country case become four for its four placeholders. Time and user equal
// the clock and user set by init, so a save that stamps the record again leaves both columns as
// they were.
QVariantList stampedValues(QVariantList values) { return values << MasterData::stampTime() << QStringLiteral("anna"); }

// The display texts of a model's column (list models) or row headers and values (item models).
QStringList column(const QAbstractItemModel& model, int column, int role = Qt::DisplayRole)
{
    // A cell without data gives an invalid QVariant, which becomes an empty string here, so the
    // list has one entry for each row. Passing Qt::UserRole reads the code behind a text instead
    // of the text.
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.data(model.index(row, column), role).toString();
    return texts;
}

QStringList headers(const QAbstractItemModel& model, Qt::Orientation orientation)
{
    QStringList texts;
    // List models have their captions on the columns. Item models show a single record with one
    // field in each row, so their captions are the vertical headers.
    const int count = orientation == Qt::Horizontal ? model.columnCount() : model.rowCount();
    for (int section = 0; section < count; ++section)
        texts << model.headerData(section, orientation).toString();
    return texts;
}
}

// The windows, models, delegates and editors of the reference tables.
class MasterDataWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Prepares what the windows and models share for the whole class: the application's quitting
    // rule and the tables that turn codes into texts.
    void initTestCase()
    {
        // By default Qt quits the application when its last visible window closes. That happens
        // again and again here, while later tests still need the event loop for their editors.
        QGuiApplication::setQuitOnLastWindowClosed(false);
        initVatExemptionNames();
        initGroupFunctionNames();
        initUserRightNames();
        // Only the codes 1 and 0 get a text. Code 2 is left out, and the storage cases below rely
        // on that when they need a type the editor cannot name.
        storageKindNames = {{1, QStringLiteral("Storage")}, {0, QStringLiteral("Cost Centre")}};
    }
    // The map lives outside this class, so the entries made by initTestCase are taken out again
    // for whatever runs later in the same process.
    void cleanupTestCase() { storageKindNames.clear(); }
    // Qt Test calls this before each data row as well as before each plain test, so a row that
    // changed the user does not affect the next one.
    void init()
    {
        // A save made during a test now gets the same time that stampedValues puts into the
        // inserted rows. With the real clock the column-by-column comparison in
        // openAndSaveWithoutEdits would depend on when it runs.
        setSeam(&Seams::clock, [] { return MasterData::stampTime(); });
        MasterData::actAs(QStringLiteral("anna"), everyRight);
    }
    // Runs also after a failed check or an early return, so neither the fixed clock nor the user
    // stays behind for the next test.
    void cleanup()
    {
        resetSeam(&Seams::clock);
        MasterData::actAs(QString(), QString());
    }

    // The checks of every editor, in the order the editors make them; the first failing one
    // speaks. A text longer than its column is refused last.
    void validation_data()
    {
        // The column holds the closure, not its result. The dialogs are built only when
        // validation() runs the row, after init has set the clock and the user, and not while the
        // table is being filled.
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("message");
        // The captures are copies because name is a reference to an argument that is gone by the
        // time the closure runs. The exemption defaults to 0, so a row names it only when it
        // matters.
        const auto vat = [](const QString& name, double percentage, int exemption = 0) {
            return Outcome(
                [=] { return validationOf<VatItemEditorDlg, VatItemTableModel>(Vat(-1, name, exemption, percentage)); });
        };
        // Both the name and the percentage are wrong here. That the name's message comes out shows
        // the order of the checks, which a record with one fault could not show.
        QTest::newRow("vat: no name before a bad percentage") << vat(QString(), 150) << "Name can not be empty!";
        // The range includes 0 and excludes 100. The rows take it at its edges: 100 and -0.01 are
        // refused here, and 99.99 passes further down.
        QTest::newRow("vat: 100 %") << vat(QStringLiteral("x"), 100)
                                    << "VAT percentage should be greater than or equal with zero and less then 100!";
        QTest::newRow("vat: below 0") << vat(QStringLiteral("x"), -0.01)
                                      << "VAT percentage should be greater than or equal with zero and less then 100!";
        // The tax authority takes 0 % only with the case that makes it so.
        const QString noCase = QStringLiteral(
            "A VAT rate of 0 % needs an exemption or out-of-scope case: choose it under \"Marking tax exemption\".");
        QTest::newRow("vat: 0 % within the act") << vat(QStringLiteral("x"), 0) << noCase;
        // Having some code is not enough: 5 is treated like 0, while 1000 and 2006 are accepted.
        // The rule concerns the zero rate alone, since 27 % and 99.99 % pass below with exemption
        // 0.
        QTest::newRow("vat: 0 % with a code of no case") << vat(QStringLiteral("x"), 0, 5) << noCase;
        QTest::newRow("vat: 0 % exempt") << vat(QStringLiteral("x"), 0, 1000) << "valid";
        QTest::newRow("vat: 0 % out of scope") << vat(QStringLiteral("x"), 0, 2006) << "valid";
        QTest::newRow("vat: 99.99 %") << vat(QStringLiteral("x"), 99.99) << "valid";
        // The invoice data carries the rate with four decimals as a fraction: two of the percentage.
        const QString decimals = QStringLiteral(
            "The VAT percentage can have at most two decimals: the invoice data reported to the tax authority carries no more.");
        // The check goes by the number in the record and not by its text, which would round 27.004
        // to 27,00. A rate stored with too many decimals is thus refused at the next OK.
        QTest::newRow("vat: 27.004 % stored earlier") << vat(QStringLiteral("x"), 27.004) << decimals;
        QTest::newRow("vat: 0.125 %") << vat(QStringLiteral("x"), 0.125) << decimals;
        // 27.1 has no exact binary form, so the check for decimals must not take the tiny rounding
        // error of a double for a third decimal.
        QTest::newRow("vat: 27.1 %") << vat(QStringLiteral("x"), 27.1) << "valid";
        // Only an empty name is refused. The name is not trimmed before the check, so two blanks
        // count as a name.
        QTest::newRow("vat: blank name") << vat(QStringLiteral("  "), 27) << "valid";
        // With 101 characters the name is one over the limit, and the rate of 27 is valid, so no
        // earlier check can speak in place of the length check.
        QTest::newRow("vat: name beyond its column")
            << vat(QString(101, QLatin1Char('a')), 27) << "Name can be at most 100 characters long!";

        // All group rows use the function 7, which the row names call unknown. The row that ends
        // in "valid" shows that such a code does not block the save.
        const auto group = [](const QString& name, const QString& description) {
            return Outcome(
                [=] { return validationOf<GroupItemEditorDlg, GroupItemTableModel>(Group(-1, name, description, 7)); });
        };
        QTest::newRow("group: no name") << group(QString(), QString()) << "Name can not be empty!";
        QTest::newRow("group: blank name, unknown function") << group(QStringLiteral(" "), QString()) << "valid";
        QTest::newRow("group: description beyond its column")
            << group(QStringLiteral("a"), QString(256, QLatin1Char('d'))) << "Description can be at most 255 characters long!";

        const auto type = [](const QString& name, int groupId) {
            return Outcome([=] {
                // The model keeps a pointer to this list, so it is built inside the closure and
                // lives until validationOf has returned. Its only group has the id 3.
                GroupList groups;
                groups.append(Group(3, QStringLiteral("g"), QString(), 0));
                return validationOf<GroupTypeItemEditorDlg, GroupTypeItemTableModel>(GroupType(-1, name, groupId, QString()),
                                                                                     &groups);
            });
        };
        QTest::newRow("group type: no name, no group") << type(QString(), -1) << "Name can not be empty!";
        QTest::newRow("group type: no group") << type(QStringLiteral("t"), -1) << "You should select a group!";
        QTest::newRow("group type: group 0") << type(QStringLiteral("t"), 0) << "You should select a group!";
        // The list holds no group 99, and the record still passes, while -1 and 0 are refused
        // above. The check asks whether an id is set and not whether the group exists, so a type
        // whose group was deleted can still be saved.
        QTest::newRow("group type: deleted group") << type(QStringLiteral("t"), 99) << "valid";

        const auto storage = [](const QString& name, int kind) {
            return Outcome([=] { return validationOf<StorageItemEditorDlg, StorageItemTableModel>(Storage(-1, name, kind)); });
        };
        QTest::newRow("storage: no name") << storage(QString(), 1) << "Name can not be empty!";
        QTest::newRow("storage: unknown type") << storage(QStringLiteral("s"), 2) << "valid";

        const auto method = [](const QString& name, int days, int format) {
            return Outcome([=] {
                return validationOf<PaymentMethodItemEditorDlg, PaymentMethodItemTableModel>(
                    PaymentMethod(-1, name, days, format));
            });
        };
        // This row and the two after it remove one fault at a time: first the name, then the
        // negative days, then the format 0. Each message proves its place in the order name, days,
        // format.
        QTest::newRow("payment: no name, negative days") << method(QString(), -1, 0) << "Name can not be empty!";
        QTest::newRow("payment: negative days")
            << method(QStringLiteral("p"), -1, 0) << "Number of days can not be less then zero!";
        QTest::newRow("payment: no format") << method(QStringLiteral("p"), 0, 0) << "You should select a report format!";
        // Neither the 400 days, more than the 365 the editor's spin box allows, nor the format 77,
        // which the combo box does not offer, stops a record that already holds them.
        QTest::newRow("payment: unregistered format") << method(QStringLiteral("p"), 400, 77) << "valid";

        const auto country = [](const QString& name, const QString& code) {
            return Outcome([=] { return validationOf<CountryItemEditorDlg, CountryItemTableModel>(Country(-1, name, code)); });
        };
        QTest::newRow("country: no name, no code") << country(QString(), QString()) << "Name can not be empty!";
        // A country code must have two characters, so one and none give the same message. The case
        // of the letters is not checked: "hu" passes.
        QTest::newRow("country: one character")
            << country(QStringLiteral("c"), QStringLiteral("H")) << "Invalid code (2 characters)!";
        QTest::newRow("country: no code") << country(QStringLiteral("c"), QString()) << "Invalid code (2 characters)!";
        QTest::newRow("country: lower case") << country(QStringLiteral("c"), QStringLiteral("hu")) << "valid";

        const auto currency = [](const QString& symbol, const QString& code) {
            return Outcome(
                [=] { return validationOf<CurrencyItemEditorDlg, CurrencyItemTableModel>(Currency(-1, symbol, code)); });
        };
        // Currency codes need three characters, so "HU", long enough for a country, is wrong here.
        // With the symbol missing as well, the symbol's message comes first.
        QTest::newRow("currency: no symbol, bad code") << currency(QString(), QStringLiteral("HU")) << "Symbol can not be empty!";
        QTest::newRow("currency: two characters")
            << currency(QStringLiteral("Ft"), QStringLiteral("HU")) << "Invalid code (3 characters)!";
        QTest::newRow("currency: valid") << currency(QStringLiteral("Ft"), QStringLiteral("HUF")) << "valid";
    }
    void validation()
    {
        // The dialog is built and asked inside the call of outcome below, so a failure is reported
        // under the name of its row.
        QFETCH(Outcome, outcome);
        QFETCH(QString, message);
        QCOMPARE(outcome(), message);
    }

    // Opening a stored record and pressing OK, having visited every field, changes no column,
    // also where the editor cannot show the stored value (a code without text, a number
    // beyond the spin box, a deleted group, a NULL).
    void openAndSaveWithoutEdits_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QList<QVariantList>>("values");
        QTest::addColumn<QString>("table");
        QTest::addColumn<WindowMaker>("open");
        // Bundles what one record type needs. Entry i of values belongs to entry i of statements,
        // so both lists must have the same length, also where the type needs a second table
        // filled.
        struct Case
        {
            const char* name;
            QStringList statements;
            QList<QVariantList> values;
            const char* table;
            WindowMaker open;
        };
        // The stored values are picked to be hard to show: 2002 is an exemption without a text,
        // 999 a group that does not exist, 2 a storage type without a name, and 500 days lie above
        // the maximum of 365. The typed null QVariant writes a real NULL for the description,
        // which must not come back as an empty text. The group "Alma" is inserted first so that
        // the group type's combo box has a choice it could wrongly fall back to.
        const QList<Case> cases{
            {"vat",
             {"INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG, FIDO, FUSER) VALUES (?, ?, ?, ?, ?)"},
             {stampedValues({QStringLiteral("Áfa 27"), 27.15, 2002})},
             "TAFATIPUSOK",
             [] { return new VatItemListDlg(); }},
            {"group",
             {"INSERT INTO TCSOPORTOK (FNEV, FLEIRAS, FFUNKCIO, FIDO, FUSER) VALUES (?, ?, ?, ?, ?)"},
             {stampedValues({QString(90, QChar(0xE1)), QStringLiteral("leírás"), 3})},
             "TCSOPORTOK",
             [] { return new GroupItemListDlg(); }},
            {"group type",
             {"INSERT INTO TCSOPORTOK (FNEV, FFUNKCIO) VALUES (?, ?)",
              "INSERT INTO TTIPUSOK (FNEV, FCSOPORT, FLEIRAS, FIDO, FUSER) VALUES (?, ?, ?, ?, ?)"},
             {{QStringLiteral("Alma"), 0},
              stampedValues({QStringLiteral("Csavar"), 999, QVariant(QMetaType(QMetaType::QString))})},
             "TTIPUSOK",
             [] { return new GroupTypeItemListDlg(); }},
            {"storage",
             {"INSERT INTO TKOLTSEGHELYEK (FNEV, FTIPUS, FIDO, FUSER) VALUES (?, ?, ?, ?)"},
             {stampedValues({QStringLiteral("Raktár"), 2})},
             "TKOLTSEGHELYEK",
             [] { return new StorageItemListDlg(); }},
            {"payment method",
             {"INSERT INTO TFIZMOD (FNEV, FFIZHAT, FSZLAFORMAT, FIDO, FUSER) VALUES (?, ?, ?, ?, ?)"},
             {stampedValues({QStringLiteral("Készpénz"), 500, 77})},
             "TFIZMOD",
             [] { return new PaymentMethodItemListDlg(); }},
            {"country",
             {"INSERT INTO TORSZAGOK (FNEV, FKOD, FIDO, FUSER) VALUES (?, ?, ?, ?)"},
             {stampedValues({QStringLiteral("Magyarország"), QStringLiteral("HU")})},
             "TORSZAGOK",
             [] { return new CountryItemListDlg(); }},
            {"currency",
             {"INSERT INTO TVALUTAK (FJEL, FKOD, FIDO, FUSER) VALUES (?, ?, ?, ?)"},
             {stampedValues({QStringLiteral("forint"), QStringLiteral("HUF")})},
             "TVALUTAK",
             [] { return new CurrencyItemListDlg(); }},
        };
        // Each record type runs on each database driver, and the row name joins the two, so a
        // failure tells at once which pair it was.
        for (const QString& driver : TestDatabase::drivers())
            for (const Case& c : cases)
                QTest::addRow("%s %s", c.name, qPrintable(driver))
                    << driver << c.statements << c.values << QString::fromLatin1(c.table) << c.open;
    }
    void openAndSaveWithoutEdits()
    {
        QFETCH(QString, driver);
        QFETCH(QStringList, statements);
        QFETCH(QList<QVariantList>, values);
        QFETCH(QString, table);
        QFETCH(WindowMaker, open);
        if (!MasterData::useDatabase(driver))
            return;
        // The statements run in list order with the values of the same index. A failed insert ends
        // the test here, before an empty window could give a misleading failure.
        for (int i = 0; i < statements.size(); ++i)
            QVERIFY(MasterData::exec(statements.at(i), values.at(i)));
        const QString select = QStringLiteral("SELECT * FROM ") + table;
        // SELECT * also compares columns that the INSERT does not name, so a save that touched one
        // of them would be noticed. The rows are read before the window exists.
        const QStringList before = MasterData::rows(select);

        // Declared before the window, so it is in place for anything said from construction to
        // closing. It must end up empty: saving a value the editor cannot show is no reason for a
        // message.
        MessageRecorder messages;
        std::unique_ptr<AbstractItemListDlg> window(open());
        window->show();
        clickRow(*window, 0);
        QSignalSpy changed(window.get(), &AbstractItemListDlg::itemChanged);
        // The editor runs modally inside the click on Edit, so that click returns only after the
        // driver has closed the dialog. Both the driver and the signal spy must therefore exist
        // before it.
        ModalDriver driverOfEditor(visitEveryFieldAndOk);
        QTest::mouseClick(window->btnEdit, Qt::LeftButton);
        QCOMPARE(driverOfEditor.shown, 1);
        QCOMPARE(messages.all(), QString());
        QCOMPARE(changed.size(), 1);
        // Every column stays as it was but the change number (the last one), which the save moves.
        const QStringList after = MasterData::rows(select);
        QCOMPARE(after.size(), before.size());
        // The fields of a row are joined with '|'. section(0, -2) takes all but the last one and
        // section(-1) the last, so "1|HU|4" is compared as "1|HU", and its 4 must have become 5.
        // The size check above keeps at(row) within both lists.
        for (int row = 0; row < before.size(); ++row) {
            QCOMPARE(after.at(row).section(QLatin1Char('|'), 0, -2), before.at(row).section(QLatin1Char('|'), 0, -2));
            QCOMPARE(after.at(row).section(QLatin1Char('|'), -1).toInt(),
                     before.at(row).section(QLatin1Char('|'), -1).toInt() + 1);
        }
    }

    // List models read their list; a group type whose group was deleted shows the group's id.
    void listModels()
    {
        if (!MasterData::useDatabase(QStringLiteral("QSQLITE")))
            return;
        QVERIFY(MasterData::exec(QStringLiteral("INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG) VALUES ('27%', 27, 0)")));
        QVERIFY(MasterData::exec(QStringLiteral("INSERT INTO TCSOPORTOK (FNEV, FFUNKCIO) VALUES ('Alma', 2)")));
        // The database assigns the id, so it is looked up by name and not assumed. The second type
        // points to 404 instead, an id no group has.
        const int alma = MasterData::idOf(QStringLiteral("TCSOPORTOK"), QStringLiteral("FNEV"), QStringLiteral("Alma"));
        QVERIFY(MasterData::exec(QStringLiteral("INSERT INTO TTIPUSOK (FNEV, FCSOPORT) VALUES ('a', ?)"), {alma}));
        QVERIFY(MasterData::exec(QStringLiteral("INSERT INTO TTIPUSOK (FNEV, FCSOPORT) VALUES ('b', 404)")));

        VatList rates;
        VatListTableModel vatModel(&rates, &mainDbConnection);
        // Checks the model's own consistency now and at each later change signal, and reports a
        // violation as a failure of this test.
        QAbstractItemModelTester tester(&vatModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(headers(vatModel, Qt::Horizontal),
                 (QStringList{QStringLiteral("Name"), QStringLiteral("Persentage"), QStringLiteral("Marking tax exemption")}));
        // The stored 27 is shown with a decimal comma and two decimals. The exemption column shows
        // a text, while its code 0 stays readable under Qt::UserRole.
        QCOMPARE(column(vatModel, 1), QStringList{QStringLiteral("27,00")});
        QCOMPARE(column(vatModel, 2), QStringList{QStringLiteral("Nem mentes, az Áfa tv. hatálya alá tartozik")});
        QCOMPARE(column(vatModel, 2, Qt::UserRole), QStringList{QStringLiteral("0")});
        // The list is for reading only: records change through the editor dialog and not in the
        // cells.
        QVERIFY(!(vatModel.flags(vatModel.index(0, 0)) & Qt::ItemIsEditable));

        GroupList groups;
        GroupListTableModel groupModel(&groups, &mainDbConnection);
        QCOMPARE(headers(groupModel, Qt::Horizontal),
                 (QStringList{QStringLiteral("Name"), QStringLiteral("Description"), QStringLiteral("Function")}));
        QCOMPARE(column(groupModel, 2), QStringList{QStringLiteral("Unit")});

        GroupTypeList types;
        GroupTypeListTableModel typeModel(&types, &mainDbConnection);
        QCOMPARE(headers(typeModel, Qt::Horizontal),
                 (QStringList{QStringLiteral("Name"), QStringLiteral("Description"), QStringLiteral("Group")}));
        QCOMPARE(column(typeModel, 2), (QStringList{QStringLiteral("Alma"), QStringLiteral("404")}));
        // The refresh reads the groups too: a renamed group shows its new name.
        QVERIFY(MasterData::exec(QStringLiteral("UPDATE TCSOPORTOK SET FNEV = 'Körte'")));
        // The new name reaches the model only through this call. The type with the missing group
        // still shows its id afterwards.
        typeModel.refresh();
        QCOMPARE(column(typeModel, 2), (QStringList{QStringLiteral("Körte"), QStringLiteral("404")}));
    }

    void vatModels()
    {
        // The rate is far outside the valid range on purpose: the model only shows and stores, and
        // judging is left to the dialog. 1234567.891 is displayed with no-break spaces between the
        // thousands and two decimals, while Qt::EditRole gives the full number, so an editor
        // starts from the exact value.
        Vat vat(2, QStringLiteral("kód nélkül"), 2002, 1234567.891);
        VatItemTableModel item(&vat);
        QAbstractItemModelTester tester(&item, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(headers(item, Qt::Vertical),
                 (QStringList{QStringLiteral("Name"), QStringLiteral("Persentage"), QStringLiteral("Marking tax exemption")}));
        QCOMPARE(headers(item, Qt::Horizontal), QStringList{QStringLiteral("Value")});
        QCOMPARE(column(item, 0), (QStringList{QStringLiteral("kód nélkül"), QStringLiteral("1\u00a0234\u00a0567,89"),
                                               QStringLiteral("Exemption 2002")}));
        QCOMPARE(item.data(item.index(2, 0), Qt::UserRole).toInt(), 2002);
        QCOMPARE(item.data(item.index(1, 0), Qt::EditRole).toDouble(), 1234567.891);
        QCOMPARE(item.data(item.index(0, 0), Qt::ToolTipRole), QVariant());
        // The exemption changes only through its code.
        QVERIFY(!item.setData(item.index(2, 0), 1000, Qt::EditRole));
        QVERIFY(item.setData(item.index(2, 0), 1000, Qt::UserRole));
        // setData uses Qt::EditRole when no role is given, which the percentage accepts and the
        // exemption above refuses. The model writes straight into the record it was given, so vat
        // shows both changes at once.
        QVERIFY(item.setData(item.index(1, 0), 5.5));
        QCOMPARE(vat.exemption(), 1000);
        QCOMPARE(vat.percentage(), 5.5);
        QVERIFY(item.flags(item.index(1, 0)) & Qt::ItemIsEditable);
    }

    void codesWithoutTextShowTheirNumbers_data()
    {
        QTest::addColumn<Outcome>("shown");
        QTest::addColumn<QString>("text");
        // The closures join what they observe with '|'. Function 3 has no text and shows its
        // number, and setData with 5 returns false, printed as 0, which gives "3|0".
        QTest::newRow("group function 3") << Outcome([] {
            Group g(1, QStringLiteral("g"), QString(), 3);
            GroupItemTableModel m(&g);
            return m.data(m.index(2, 0)).toString() + QLatin1Char('|') + QString::number(m.setData(m.index(2, 0), 5));
        }) << "3|0";
        QTest::newRow("group function 1") << Outcome([] {
            Group g(1, QStringLiteral("g"), QString(), 1);
            GroupItemTableModel m(&g);
            return m.data(m.index(2, 0)).toString();
        }) << "Activity";
        // The type first shows as "2". Setting 3, another code without a name, is refused, so
        // refused prints 1. Setting 0 succeeds and the record then holds 0, which gives "2|10".
        QTest::newRow("storage type 2") << Outcome([] {
            Storage s(1, QStringLiteral("s"), 2);
            StorageItemTableModel m(&s);
            const QString shown = m.data(m.index(1, 0)).toString();
            const bool refused = !m.setData(m.index(1, 0), 3);
            m.setData(m.index(1, 0), 0);
            return shown + QLatin1Char('|') + QString::number(refused) + QString::number(s.type());
        }) << "2|10";
        // Format 1002 is no longer in the combo box, as the list in numberEditors shows, but a
        // stored record must still display its name and not a bare number.
        QTest::newRow("obsolete format named") << Outcome([] {
            PaymentMethod p(1, QStringLiteral("p"), 8, 1002);
            PaymentMethodItemTableModel m(&p);
            return m.data(m.index(2, 0)).toString();
        }) << "Cash - rounded (5 Ft) - 2009 - HUN";
        QTest::newRow("unregistered format") << Outcome([] {
            PaymentMethod p(1, QStringLiteral("p"), 8, 77);
            PaymentMethodItemTableModel m(&p);
            return m.data(m.index(2, 0)).toString() + QLatin1Char('|') +
                   QString::number(m.setData(m.index(2, 0), 78, Qt::UserRole));
        }) << "77|0";
        // The list knows only group 3, so the type's group 9 shows as its id. Setting 4 is refused
        // because no such group exists, and setting 3 is accepted and brings up the name, which
        // gives "9|1|Alma".
        QTest::newRow("deleted group") << Outcome([] {
            GroupList groups;
            groups.append(Group(3, QStringLiteral("Alma"), QString(), 0));
            GroupType t(1, QStringLiteral("t"), 9, QString());
            GroupTypeItemTableModel m(&t, &groups);
            const QString before = m.data(m.index(2, 0)).toString();
            const bool refused = !m.setData(m.index(2, 0), 4);
            m.setData(m.index(2, 0), 3);
            return before + QLatin1Char('|') + QString::number(refused) + QLatin1Char('|') + m.data(m.index(2, 0)).toString();
        }) << "9|1|Alma";
    }
    void codesWithoutTextShowTheirNumbers()
    {
        QFETCH(Outcome, shown);
        QFETCH(QString, text);
        QCOMPARE(shown(), text);
    }

    // Two groups of one name: the editor selects the group type's own group by its id.
    void groupComboSelectsById()
    {
        GroupList groups;
        groups.append(Group(4, QStringLiteral("Alma"), QString(), 0));
        groups.append(Group(8, QStringLiteral("Alma"), QString(), 0));
        GroupType type(1, QStringLiteral("t"), 8, QString());
        GroupTypeItemTableModel model(&type, &groups);
        GroupTypeItemEditorDelegate delegate(&groups);
        // Declared before the editor, so the editor is destroyed first and detaches itself. In the
        // other order the parent would delete its child and the unique_ptr would delete it a
        // second time.
        QWidget parent;
        const QModelIndex cell = model.index(2, 0);
        std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, QStyleOptionViewItem(), cell));
        auto* combo = qobject_cast<QComboBox*>(editor.get());
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        // Looking the group up by its text would stop at index 0, the "Alma" with id 4. Index 1
        // can only come from comparing ids.
        delegate.setEditorData(combo, cell);
        QCOMPARE(combo->currentIndex(), 1);
        // The way back has to use the id as well: both entries read the same, and picking the
        // first must store 4.
        combo->setCurrentIndex(0);
        delegate.setModelData(combo, &model, cell);
        QCOMPARE(type.groupId(), 4);
    }

    // The numbers of the VAT rate and payment method editors as the user types them key by key:
    // a decimal comma or point, more decimals than kept, what is no number, a number too large, a
    // minus sign. The record gets the number typed; a text that is no number stays in the field
    // as typed, leaves the record as it was, and refuses the OK, which says why, as the line under
    // the table does.
    void typedNumbersKeptOrRefused_data()
    {
        // An empty refusal means that OK accepts the input. The stored column is the number in the
        // record afterwards, so refused rows expect the starting values: 27 for the rate and 8 for
        // the days.
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("stored");
        // Added to the refusals that come from the tax authority's format, too many decimals or
        // too large a number. Plain typing errors such as letters or a minus sign go without it.
        const QString why =
            QStringLiteral(" The tax authority's invoice data takes a VAT rate below 100 % with at most two decimals.");
        const QString rateDigits = QStringLiteral("Persentage: only digits and one decimal comma or point can be typed.");
        QTest::newRow("rate, comma") << "vat"
                                     << "12,5" << false << "" << 12.5;
        QTest::newRow("rate, point") << "vat"
                                     << "12.5" << false << "" << 12.5;
        // Blanks are accepted as thousands separators when three digits follow: "0 018,5" is read
        // as 18.5. In "1 5" below only one digit follows, so it is refused and not read as 15.
        QTest::newRow("rate, groups of three") << "vat"
                                               << "0 018,5" << false << "" << 18.5;
        QTest::newRow("rate, third decimal") << "vat"
                                             << "5,125" << false << "Persentage: at most 2 decimals can be typed." + why << 27.0;
        QTest::newRow("rate, garbage pasted") << "vat"
                                              << "abc" << true << rateDigits << 27.0;
        // Common number parsers would read this as 100000. The field takes no letters, so it is
        // refused as a wrong character and not as too large a number.
        QTest::newRow("rate, exponent") << "vat"
                                        << "1e5" << false << rateDigits << 27.0;
        // The limit for typing is 99,99, the largest value with two decimals below 100, and so
        // agrees with the range validate() accepts.
        QTest::newRow("rate, 100") << "vat"
                                   << "100" << false << "Persentage: at most 99,99 can be typed." + why << 27.0;
        QTest::newRow("rate, negative") << "vat"
                                        << "-5" << false << "Persentage: negative numbers cannot be typed." << 27.0;
        // A comma alone may be the start of a number such as ",5", so it can only be judged when
        // the user presses OK.
        QTest::newRow("rate, comma alone at the OK") << "vat"
                                                     << "," << false << "Persentage: \",\" is not a number." << 27.0;
        QTest::newRow("rate, group of one") << "vat"
                                            << "1 5" << false
                                            << "Persentage: digits can only be grouped by three, as in 1 234 567,5." << 27.0;
        QTest::newRow("days, whole") << "days"
                                     << "30" << false << "" << 30.0;
        QTest::newRow("days, comma") << "days"
                                     << "1,5" << false << "Prompt: only whole numbers can be typed." << 8.0;
        QTest::newRow("days, point") << "days"
                                     << "2.5" << false << "Prompt: only whole numbers can be typed." << 8.0;
        QTest::newRow("days, garbage pasted") << "days"
                                              << "abc" << true << "Prompt: only digits can be typed." << 8.0;
        QTest::newRow("days, letter inside") << "days"
                                             << "12a3" << false << "Prompt: only digits can be typed." << 8.0;
        // Typing stops at 365, although validation() lets a stored 400 pass. New input is held to
        // the range while old records remain savable.
        QTest::newRow("days, too many") << "days"
                                        << "400" << false << "Prompt: at most 365 can be typed." << 8.0;
        QTest::newRow("days, negative") << "days"
                                        << "-3" << false << "Prompt: negative numbers cannot be typed." << 8.0;
        // Pasting an empty text stands for clearing the field. Empty is not taken as 0: the record
        // keeps its 8 days and the user is asked for a number.
        QTest::newRow("days, emptied at the OK") << "days"
                                                 << "" << true << "Prompt: type a number." << 8.0;
    }
    void typedNumbersKeptOrRefused()
    {
        QFETCH(QString, editor);
        QFETCH(QString, keys);
        QFETCH(bool, paste);
        QFETCH(QString, refusal);
        QFETCH(double, stored);
        MessageRecorder messages;
        // Both records and both models are declared before the dialog, so they outlive whichever
        // dialog uses them. The rate 27 and the 8 days are the values a refused input must leave
        // in place.
        Vat vat(1, QStringLiteral("Áfa"), 0, 27);
        VatItemTableModel vatModel(&vat);
        PaymentMethod method(1, QStringLiteral("Átutalás"), 8, 1);
        PaymentMethodItemTableModel methodModel(&method);
        std::unique_ptr<AbstractItemEditorDlg> dialog;
        if (editor == QLatin1String("vat")) {
            dialog = std::make_unique<VatItemEditorDlg>();
            dialog->setModel(&vatModel);
            // The view does not take ownership of its delegate, so the dialog is made its parent
            // and deletes it. The test sets the delegate itself because no list window opens this
            // dialog.
            dialog->tviewItemEditor->setItemDelegate(new VatItemEditorDelegate(dialog.get()));
        } else {
            dialog = std::make_unique<PaymentMethodItemEditorDlg>();
            dialog->setModel(&methodModel);
            dialog->tviewItemEditor->setItemDelegate(new PaymentMethodItemEditorDelegate(dialog.get()));
        }
        dialog->show();
        // Row 1 is the percentage in the VAT model and the number of days in the payment method
        // model, so one call serves both kinds of editor.
        const TypedAtOk typed = typeIntoRowAndOk(dialog.get(), 1, keys, paste);
        // Every key stays where it was typed.
        QCOMPARE(typed.typed.shown, keys);
        // A refused input must leave the dialog open, with the same reason in the message and in
        // the line under the table. Both are compared with the one expected text, so they cannot
        // drift apart.
        QCOMPARE(typed.accepted, refusal.isEmpty());
        QCOMPARE(messages.all(), refusal);
        QCOMPARE(typed.underTable, refusal);
        // The cell holds the text for the user to type on; closing the window would drop it, so
        // the window asks first.
        QCOMPARE(typed.reopened, refusal.isEmpty() ? QString() : keys);
        if (!refusal.isEmpty())
            QVERIFY(dialog->hasUnsavedWork());
        // The days are widened to double so that both editors can share one column of expected
        // numbers.
        QCOMPARE(editor == QLatin1String("vat") ? vat.percentage() : double(method.deadlineDays()), stored);
    }

    // The number editors: Hungarian decimals; a value beyond the range shown clamped but kept.
    void numberEditors()
    {
        // Two decimals turn 27.125 into "27,13" on screen. Writing back without an edit must keep
        // 27.125, since otherwise merely opening the field would change the rate.
        Vat vat(1, QStringLiteral("v"), 0, 27.125);
        VatItemTableModel vatModel(&vat);
        VatItemEditorDelegate vatDelegate;
        QWidget parent;
        std::unique_ptr<QWidget> editor(vatDelegate.createEditor(&parent, QStyleOptionViewItem(), vatModel.index(1, 0)));
        auto* percent = qobject_cast<QDoubleSpinBox*>(editor.get());
        QVERIFY(percent);
        vatDelegate.setEditorData(percent, vatModel.index(1, 0));
        QCOMPARE(percent->text(), QStringLiteral("27,13"));
        vatDelegate.setModelData(percent, &vatModel, vatModel.index(1, 0));
        QCOMPARE(vat.percentage(), 27.125);
        // Changes the text in the spin box's inner line edit, as a user would, so setModelData now
        // has an edit to store. The comma must be read as the decimal sign.
        percent->findChild<QLineEdit*>()->setText(QStringLiteral("18,5"));
        vatDelegate.setModelData(percent, &vatModel, vatModel.index(1, 0));
        QCOMPARE(vat.percentage(), 18.5);

        // 500 is above the spin box's maximum, so the widget can hold at most 365. An untouched
        // editor must leave the 500 in the record, and only the explicit 30 replaces it.
        PaymentMethod method(1, QStringLiteral("p"), 500, 1);
        PaymentMethodItemTableModel methodModel(&method);
        PaymentMethodItemEditorDelegate methodDelegate;
        std::unique_ptr<QWidget> daysEditor(
            methodDelegate.createEditor(&parent, QStyleOptionViewItem(), methodModel.index(1, 0)));
        auto* days = qobject_cast<QSpinBox*>(daysEditor.get());
        QVERIFY(days);
        QCOMPARE(days->maximum(), 365);
        methodDelegate.setEditorData(days, methodModel.index(1, 0));
        methodDelegate.setModelData(days, &methodModel, methodModel.index(1, 0));
        QCOMPARE(method.deadlineDays(), 500);
        days->setValue(30);
        methodDelegate.setModelData(days, &methodModel, methodModel.index(1, 0));
        QCOMPARE(method.deadlineDays(), 30);

        // Only formats still offered are in the combo box; the partner system's only where its
        // settings are.
        const QList<int> ownFormats{1005, 1006, 1105, 1206, 1207, 1208, 2002, 2003, 2012,
                                    2013, 2101, 2102, 2111, 2112, 2211, 2212, 3001};
        const QList<int> partnerSystemFormats{10001, 10002, 10003, 10004, 10101, 10201, 10202, 10203, 10204, 10205, 10206};
        QTemporaryDir home;
        QSettings ini(home.filePath(QStringLiteral("tallowbridge.ini")), QSettings::IniFormat);
        TB::settings.iniSettings = &ini;
        // The run without the setting has to come first, because the key stays in the ini file
        // once written. Each run creates a new editor, so the choice is read from the settings as
        // they then are.
        for (const bool configured : {false, true}) {
            if (configured)
                ini.setValue(QStringLiteral("VEXO/DBType"), QStringLiteral("QSQLITE"));
            std::unique_ptr<QWidget> formatEditor(
                methodDelegate.createEditor(&parent, QStyleOptionViewItem(), methodModel.index(2, 0)));
            auto* combo = qobject_cast<QComboBox*>(formatEditor.get());
            QVERIFY(combo);
            QList<int> offered;
            for (int i = 0; i < combo->count(); ++i)
                offered << combo->itemData(i).toInt();
            QCOMPARE(offered, configured ? ownFormats + partnerSystemFormats : ownFormats);
        }
        // The settings object outlives this function while ini does not, so its pointer must not
        // go on referring to the local object.
        TB::settings.iniSettings = nullptr;
    }

    // New records: a storage is a storage, a group type starts in the first group by name,
    // a payment method with the first format still offered (the current invoice layout).
    void newRecordsInTheWindows()
    {
        if (!MasterData::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // "Körte" is inserted before "Alma", so the first group by name is not the first one
        // stored. A window that took the lowest id would fail.
        for (const char* name : {"Körte", "Alma"})
            QVERIFY(MasterData::exec(QStringLiteral("INSERT INTO TCSOPORTOK (FNEV, FFUNKCIO) VALUES (?, 0)"),
                                     {QString::fromUtf8(name)}));
        const int alma = MasterData::idOf(QStringLiteral("TCSOPORTOK"), QStringLiteral("FNEV"), QStringLiteral("Alma"));
        GroupTypeItemListDlg types;
        types.newItem();
        QCOMPARE(static_cast<GroupType*>(types.currentItem())->groupId(), alma);
        QCOMPARE(types.windowTitle(), QStringLiteral("Grouptype list"));
        PaymentMethodItemListDlg methods;
        methods.newItem();
        // currentItem hands out the general item type, so the cast must match the window it came
        // from. newItem only prepares the record in memory, and nothing is saved here.
        QCOMPARE(static_cast<PaymentMethod*>(methods.currentItem())->documentFormat(), 1005);
        StorageItemListDlg storages;
        storages.newItem();
        QCOMPARE(static_cast<Storage*>(storages.currentItem())->type(), 1);

        // With no group left to start from, a new type gets -1, the value that validation answers
        // with "You should select a group!".
        QVERIFY(MasterData::exec(QStringLiteral("DELETE FROM TCSOPORTOK")));
        GroupTypeItemListDlg withoutGroups;
        withoutGroups.newItem();
        QCOMPARE(static_cast<GroupType*>(withoutGroups.currentItem())->groupId(), -1);
    }

    // A rate saved in the VAT window reaches the process-wide list; a deleted one stays there
    // until the next reload.
    void vatWindowKeepsTheProcessListCurrent()
    {
        if (!MasterData::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // The list belongs to the process and may still hold rates from an earlier test. Reloading
        // it from this test's database gives the empty starting point checked next.
        QVERIFY(reloadVatList());
        QCOMPARE(vatListSnapshot()->size(), 0);
        MessageRecorder messages;
        VatItemListDlg window;
        window.show();
        QSignalSpy added(&window, &AbstractItemListDlg::itemAdded);
        {
            // The exemption is set under Qt::UserRole because the model refuses it under the edit
            // role. The surrounding block removes the driver before the delete, whose question is
            // answered through messages instead.
            ModalDriver editor([](AbstractItemEditorDlg* dialog) {
                setField(dialog, 0, QStringLiteral("Áfa 5 - kedvezményes kulcs könyvre és napilapra"));
                setField(dialog, 1, 5.0);
                setField(dialog, 2, 1000, Qt::UserRole);
                pressOk(dialog);
            });
            QTest::mouseClick(window.btnNew, Qt::LeftButton);
        }
        QCOMPARE(added.size(), 1);
        // The snapshot is fetched anew each time, so it shows the saved rate without another call
        // of reloadVatList.
        QCOMPARE(vatListSnapshot()->size(), 1);
        QCOMPARE(vatListSnapshot()->first().exemption(), 1000);
        QCOMPARE(column(*window.tviewItemList->model(), 1), QStringList{QStringLiteral("5,00")});
        // The added record is shown whole, not cut to the width the empty list had.
        const QString name = window.tviewItemList->model()->index(0, 0).data().toString();
        // The name is long on purpose, so a column still sized for the empty list would be too
        // narrow. Strictly greater leaves some room beyond the bare text.
        QVERIFY(window.tviewItemList->columnWidth(0) > window.tviewItemList->fontMetrics().horizontalAdvance(name));

        clickRow(window, 0);
        // The question comes up inside the click on Delete, so its answer has to be queued
        // beforehand.
        messages.answers << Button::Yes;
        QTest::mouseClick(window.btnDelete, Qt::LeftButton);
        // The row is gone from the table while the process-wide list still counts one rate. The
        // window also forgets its row, since -1 means that none is selected.
        QCOMPARE(MasterData::rows(QStringLiteral("SELECT FNEV FROM TAFATIPUSOK")), QStringList());
        QCOMPARE(vatListSnapshot()->size(), 1);
        QCOMPARE(window.selectedRow(), -1);
    }

    // Who may change what: New, Edit and Delete and the editor's OK follow the rights.
    void rights_data()
    {
        QTest::addColumn<WindowMaker>("open");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("editable");
        // The makers are declared as WindowMaker and not with auto, because a test data row only
        // accepts values of exactly its column's type, and a bare lambda has a type of its own.
        const WindowMaker storages = [] { return new StorageItemListDlg(); };
        const WindowMaker vat = [] { return new VatItemListDlg(); };
        const WindowMaker countries = [] { return new CountryItemListDlg(); };
        QTest::newRow("storages: Storage") << storages << "Storage" << true;
        QTest::newRow("storages: Maintenance") << storages << "Maintenance" << true;
        QTest::newRow("storages: neither") << storages << "DocumentsQuery" << false;
        // The same right differs by window: "Maintenance" opens storages and countries for changes
        // but not VAT rates, and with "Documents" it is the other way round for VAT rates and
        // countries.
        QTest::newRow("vat: Documents") << vat << "Documents" << true;
        QTest::newRow("vat: Maintenance") << vat << "Maintenance" << false;
        QTest::newRow("countries: Maintenance") << countries << "Maintenance" << true;
        QTest::newRow("countries: Documents") << countries << "Documents" << false;
    }
    void rights()
    {
        QFETCH(WindowMaker, open);
        QFETCH(QString, rights);
        QFETCH(bool, editable);
        if (!MasterData::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // All three tables get a row whichever window is tested, so row 0 exists to be clicked.
        // The inserts come before actAs, and the window after it, because the buttons are checked
        // as soon as it is built.
        QVERIFY(MasterData::exec(QStringLiteral("INSERT INTO TKOLTSEGHELYEK (FNEV, FTIPUS) VALUES ('r', 1)")));
        QVERIFY(MasterData::exec(QStringLiteral("INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG) VALUES ('r', 5, 0)")));
        QVERIFY(MasterData::exec(QStringLiteral("INSERT INTO TORSZAGOK (FNEV, FKOD) VALUES ('r', 'RR')")));
        MasterData::actAs(QStringLiteral("anna"), rights);
        std::unique_ptr<AbstractItemListDlg> window(open());
        QCOMPARE(window->btnNew->isEnabled(), editable);
        QCOMPARE(window->btnDelete->isEnabled(), editable);
        window->show();
        clickRow(*window, 0);
        // A double click opens the record also without the right; OK is then disabled.
        ModalDriver editor([](AbstractItemEditorDlg* dialog) { dialog->reject(); });
        QTest::mouseDClick(window->tviewItemList->viewport(), Qt::LeftButton, {},
                           window->tviewItemList->visualRect(window->tviewItemList->model()->index(0, 0)).center());
        // The driver noted the state of OK while the dialog was open, with one entry for each
        // dialog. Comparing with a list of one entry also proves that the double click opened
        // exactly one editor.
        QCOMPARE(editor.okEnabled, QList<bool>{editable});
    }

    // A sort or a refresh may put another record under the remembered row: it is forgotten,
    // so Edit opens nothing until the next click.
    void rowForgottenOnSortAndRefresh()
    {
        if (!MasterData::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // Two countries are needed, so that a sort or a refresh could really put a different
        // record under row 1.
        for (const char* name : {"a", "b"})
            QVERIFY(
                MasterData::exec(QStringLiteral("INSERT INTO TORSZAGOK (FNEV, FKOD) VALUES (?, 'XX')"), {QLatin1String(name)}));
        CountryItemListDlg window;
        window.show();
        clickRow(window, 1);
        QCOMPARE(window.selectedRow(), 1);
        QHeaderView* header = window.tviewItemList->horizontalHeader();
        // The click lands in the first header section, five pixels in from its left edge and at
        // half its height, which makes the window sort by that column.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
        QCOMPARE(window.selectedRow(), -1);
        // The sort has already cleared the selection, so a row must be chosen again before the
        // refresh can be seen to clear it.
        clickRow(window, 1);
        window.listModel()->refresh();
        QCOMPARE(window.selectedRow(), -1);
        // No editor should open, but if one did, the driver would close it and the test would fail
        // on the count instead of waiting for a user.
        ModalDriver editor([](AbstractItemEditorDlg* dialog) { dialog->reject(); });
        QTest::mouseClick(window.btnEdit, Qt::LeftButton);
        QCOMPARE(editor.shown, 0);
    }

    // The Hungarian translation reaches the titles, captions and messages of every family.
    void hungarianTexts_data()
    {
        // One row for each record type. The caption is that of the last column, a different word
        // from the window title, so captions are checked apart from titles.
        QTest::addColumn<WindowMaker>("open");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("lastCaption");
        QTest::newRow("vat") << WindowMaker([] { return new VatItemListDlg(); }) << "Áfakulcsok"
                             << "Adómentesség jelölése";
        QTest::newRow("groups") << WindowMaker([] { return new GroupItemListDlg(); }) << "Csoportok"
                                << "Funkció";
        QTest::newRow("types") << WindowMaker([] { return new GroupTypeItemListDlg(); }) << "Típusok"
                               << "Csoport";
        QTest::newRow("storages") << WindowMaker([] { return new StorageItemListDlg(); }) << "Raktárak és költséghelyek"
                                  << "Típus";
        QTest::newRow("payment") << WindowMaker([] { return new PaymentMethodItemListDlg(); }) << "Fizetési módok"
                                 << "Számlaformátum";
        QTest::newRow("countries") << WindowMaker([] { return new CountryItemListDlg(); }) << "Országok"
                                   << "Kód";
        QTest::newRow("currencies") << WindowMaker([] { return new CurrencyItemListDlg(); }) << "Pénznemek"
                                    << "Kód";
    }
    void hungarianTexts()
    {
        QFETCH(WindowMaker, open);
        QFETCH(QString, title);
        QFETCH(QString, lastCaption);
        if (!MasterData::useDatabase(QStringLiteral("QSQLITE")))
            return;
        QTranslator translator;
        QVERIFY(translator.load(TestPaths::runtimeDir() + QStringLiteral("/tallowbridge_hu.qm")));
        // Must come before the window is built, because texts are looked up in the installed
        // translators at the moment they are requested.
        QCoreApplication::installTranslator(&translator);
        std::unique_ptr<AbstractItemListDlg> window(open());
        const QAbstractItemModel* model = window->tviewItemList->model();
        const QString caption = model->headerData(model->columnCount() - 1, Qt::Horizontal).toString();
        // Both messages are fetched while the translator is still installed, and the comparisons
        // wait until it has been removed. The country lacks only its code, while the default Vat
        // has no name, so each brings out a different message.
        const QString message =
            validationOf<CountryItemEditorDlg, CountryItemTableModel>(Country(-1, QStringLiteral("c"), QString()));
        const QString empty = validationOf<VatItemEditorDlg, VatItemTableModel>(Vat());
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(window->windowTitle(), title);
        QCOMPARE(caption, lastCaption);
        QCOMPARE(message, QStringLiteral("Érvénytelen kód (2 karakter)!"));
        QCOMPARE(empty, QStringLiteral("A név nem lehet üres!"));
    }

    // Every master data action of the main window opens its list window.
    void mainWindowActions()
    {
        if (!MasterData::useDatabase(QStringLiteral("QSQLITE")))
            return;
        ScratchHome home;
        QSettings ini(home.path() + QStringLiteral("/test.ini"), QSettings::IniFormat);
        // The application's settings point to a file in the scratch directory, so the main window
        // does not read or write the settings of whoever runs the test.
        settings.iniSettings = &ini;
        MasterData::actAs(QStringLiteral("anna"), QStringLiteral("DocumentsMaintenance"));
        {
            // The block destroys the main window, which was given a pointer to ini, before the
            // settings pointer is cleared below.
            MainWindows window(&ini);
            // Triggering a disabled action does nothing, so the rights set above and this call
            // must come before the loop, which also checks that each action is enabled.
            window.enableLoginActions(true);
            auto* workspace = window.findChild<ImgWorkspace*>();
            QVERIFY(workspace);
            const QList<QPair<QAction*, QString>> actions{{window.actionVATKeys, QStringLiteral("Vat list")},
                                                          {window.actionGroups, QStringLiteral("Group list")},
                                                          {window.actionTypes, QStringLiteral("Grouptype list")},
                                                          {window.actionStorages, QStringLiteral("Storage list")},
                                                          {window.actionPayment_Methods, QStringLiteral("Payment Method List")},
                                                          {window.actionCountries, QStringLiteral("Country list")},
                                                          {window.actionCurrencies, QStringLiteral("Currency list")}};
            for (const auto& [action, title] : actions) {
                QVERIFY2(action->isEnabled(), qPrintable(action->objectName()));
                action->trigger();
                // In creation order the last entry is the window just opened, whichever one is
                // active. The check for an empty list protects last(), which needs at least one
                // element.
                const QList<QMdiSubWindow*> open = workspace->subWindowList(QMdiArea::CreationOrder);
                QVERIFY2(!open.isEmpty(), qPrintable(title));
                QCOMPARE(open.last()->windowTitle(), title);
            }
            // Each action must have added a window of its own. Triggering the VAT action again
            // leaves the count unchanged, so an open list is reused and not opened twice.
            QCOMPARE(workspace->subWindowList().size(), actions.size());
            window.actionVATKeys->trigger();
            QCOMPARE(workspace->subWindowList().size(), actions.size());
        }
        settings.iniSettings = nullptr;
    }
};

// The include of the .moc file after this is needed because the Q_OBJECT class is defined in a
// .cpp file. The code moc generates must see the whole class, so it can only come after it.
TB_REGISTER_TEST(MasterDataWindowsTest)
#include "tst_MasterDataWindows.moc"
