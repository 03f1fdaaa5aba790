/*
 * Drives the item window as a user would, through its widgets, slots and item delegates, and
 * compares what lands in the database with what was typed. A test first selects a database, then
 * writes the partners, groups and VAT rates an article refers to, and only then builds the window,
 * whose choice boxes read those rows. Rows are read back with plain SQL, so a mistake in the
 * window's own loading cannot hide one in its saving. The tests share the global connection, the
 * clock and file-dialog seams, the acting user and the message recorder's queued answers, so what
 * one test sets must be put back before the next.
 */
#include "TestPaths.h"
#include "TestRegistry.h"

#include "ItemsFixture.h"
#include "NumberTyping.h"
#include "TB/app/ImgWorkspace.h"
#include "TB/app/MainWindows.h"
#include "TB/document/DocumentItemList.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/TableChanges.h"
#include "TB/items/TrunkPropertyValueListTableModel.h"
#include "TB/items/gui/TrunkItemEditorDlg.h"
#include "TB/items/gui/TrunkPropertyListDlg.h"
#include "TB/items/gui/TrunkSearchWidget.h"
#include "TB/listframework/gui/StaleRecord.h"
#include "TB/masterdata/StarterMasterData.h"
#include "TB/masterdata/gui/VatWindows.h"
#include "TB/partners/gui/PartnerItemListDlg.h"

#include <QBuffer>
#include <QGraphicsScene>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using TB::Trunk;
using TB::TrunkItemEditorDlg;
using TB::TrunkProperty;

namespace {
// The references of the articles: partners, a group of each function, their types, VAT rates.
struct References
{
    // Row ids, not box positions: the tests pass them to findData to select an entry and compare
    // them with currentData afterwards. The 0 defaults are overwritten by makeReferences.
    int supplier = 0, producer = 0, buyer = 0, goods = 0, services = 0, drills = 0, repairs = 0, vat27 = 0, vat5 = 0;
};

// Writes its rows into the database in use, so it has to run after the database is selected and
// before a window is built. Rows added later would not be in the boxes the window filled.
References makeReferences()
{
    References r;
    // The second argument is the partner's type: 1 is a supplier, 2 a buyer and 0 both. The
    // supplier box offers types 0 and 1, so of these three partners it lists two and leaves out
    // the buyer; several tests count on that 2.
    r.supplier = Items::partner(QStringLiteral("Szállító Kft"), 1);
    r.producer = Items::partner(QStringLiteral("Gyártó Zrt"), 0);
    r.buyer = Items::partner(QStringLiteral("Vevő Bt"), 2);
    // The second argument is the group's function: 0 for goods, 1 for services. It decides whether
    // the window shows cboMediatedService, which appears for the services group and is hidden for
    // goods.
    r.goods = Items::group(QStringLiteral("Áruk"), 0);
    r.services = Items::group(QStringLiteral("Szolgáltatások"), 1);
    // A type carries the id of its group, so the groups have to be written first. With one type
    // for each group, choosing a group leaves a single entry in the type box, which the group test
    // relies on.
    r.drills = Items::groupType(QStringLiteral("Fúrók"), r.goods);
    r.repairs = Items::groupType(QStringLiteral("Javítás"), r.services);
    r.vat27 = Items::vat(QStringLiteral("27%"), 27.0);
    r.vat5 = Items::vat(QStringLiteral("5%"), 5.0);
    return r;
}

// Fills a form that passes every check.
void fillValidForm(TrunkItemEditorDlg& window, const References& r, const QString& code)
{
    // QLineEdit::setText does not emit editingFinished, so setting the code here neither loads an
    // article nor starts a new one. Tests that want that call typeStorageCode or the slot itself.
    window.edStorageCode->setText(code);
    // The suffix keeps the order code different from the storage code. That lets a test tell a
    // stored order code, such as ELSO-R, from one the window filled in from the storage code,
    // ELSO.
    window.edOrderCode->setText(code + QStringLiteral("-R"));
    window.edName->setText(QStringLiteral("Fúrógép"));
    window.cboSupplier->setCurrentIndex(window.cboSupplier->findData(r.supplier));
    window.cboProducer->setCurrentIndex(window.cboProducer->findData(r.producer));
    // The group goes before its type because the type box lists only the types of the chosen
    // group. In the other order findData could return -1 for the drills and leave no type
    // selected.
    window.cboGroup->setCurrentIndex(window.cboGroup->findData(r.goods));
    window.cboGroupType->setCurrentIndex(window.cboGroupType->findData(r.drills));
    window.cboVAT->setCurrentIndex(window.cboVAT->findData(r.vat27));
    // These numbers are repeated as expected values elsewhere: 100, 150.5, 3 and 2 are the
    // "before" values in typedNumbersKeptOrRefused_data, and 150.5 also comes back in the save and
    // search tests. Change them together.
    window.edNetPrice->setText(QStringLiteral("100"));
    window.edTotal->setText(QStringLiteral("150,5"));
    window.edAcquisitionTime->setText(QStringLiteral("3"));
    window.edUnit->setText(QStringLiteral("db"));
    window.edMinimumStock->setText(QStringLiteral("2"));
    window.edCustomsCode->setText(QStringLiteral("8467"));
    window.edDescription->setPlainText(QStringLiteral("Leírás"));
}

// Does what leaving the code field does: an article stored under the code is loaded into the form,
// and a code without one starts a new article. The slot is called directly because setText alone
// does not trigger it.
void typeStorageCode(TrunkItemEditorDlg& window, const QString& code)
{
    window.edStorageCode->setText(code);
    window.editingFinishedStorageCode();
}

QString columnsOf(const QString& code)
{
    // Returns the edited columns as one text, so that a single comparison shows a change in any of
    // them. FUSER is left out because a save is expected to change it, and FIMAGE because pictures
    // are compared as bytes. The code is bound, not written into the statement.
    return Items::rows(QStringLiteral("SELECT FRAKTKOD, FRENDKOD, FNEV, FBESZALLITO, FGYARTO, FCSOPTIP, FAFATIPUS, FDEFBESZAR, "
                                      "FDEFELADAR, FMINKESZLET, FBESZIDO, FEGYSEG, FITJ, FLEIRAS, FKOZVSZOLGALTATAS FROM TTORZS "
                                      "WHERE FRAKTKOD = ?"),
                       {code})
        .join(QLatin1Char('\n'));
}

// Encodes a small green picture in memory and returns the file's bytes. The tests compare these
// bytes with what the window holds or stores, so a picture that was decoded and encoded again on
// the way would show up as a difference.
QByteArray picture(const char* format)
{
    QImage image(40, 30, QImage::Format_RGB888);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}
}

// The item window: filling, checking, saving and deleting an article, its picture, its
// property values, its search tab and its use as the article picker.
class ItemWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Needed for the itemSelect signal: QSignalSpy keeps its arguments as QVariant, and
        // searchAndPick takes the Trunk back out with value<Trunk>().
        qRegisterMetaType<TB::Trunk>();
        // Fills the global name tables once for the whole run, before a translator is installed,
        // so they hold the English texts. hungarianTexts refills the property types and has to
        // restore them.
        TB::initPropertyTypeNames();
        TB::initGroupFunctionNames();
        TB::initPartnerTypeNames();
    }
    void init()
    {
        // Runs before every data row as well as every test. With the clock fixed, the time stamped
        // by a save is known in advance, and searchAndPick can compare the shown modification time
        // to the second.
        TB::setSeam(&TB::Seams::clock, [] { return Items::stampTime(); });
        // The user set here is the "anna" that the tests look for in FUSER after a save.
        Items::actAs(QStringLiteral("anna"), QStringLiteral("Maintenance"));
    }
    void cleanup()
    {
        // QtTest calls cleanup after a failed test too, so the seams and the user are put back
        // even when a QCOMPARE left the test early.
        TB::resetSeam(&TB::Seams::clock);
        Items::actAs(QString(), QString());
        // Only pictureFromFile sets this seam, with a lambda holding a reference to one of its
        // local variables. Once that test has returned the reference is dead, so the lambda must
        // not stay installed.
        TB::resetSeam(&TB::Seams::openFile);
    }

    // An article opened and saved without edits keeps every stored value, also those the form
    // cannot show as they are stored.
    void savingWithoutEditsChangesNothing_data() { addDriverRows(); }
    void savingWithoutEditsChangesNothing()
    {
        QFETCH(QString, driver);
        // The database comes first because everything after it writes to or reads from the
        // connection. On false the row ends here, before any reference is written.
        if (!Items::useDatabase(driver))
            return;
        const References r = makeReferences();
        const int deletedPartner = Items::partner(QStringLiteral("Megszűnt Kft"), 1);
        const int weight = Items::property(QStringLiteral("Súly"), 3);
        const int retired = Items::property(QStringLiteral("Régi"), 0);
        // 305 characters, while the form's own check accepts at most 255. The article was stored
        // like this and is not edited, so the save has to take it, and the distinct ending would
        // reveal a cut.
        const QString longDescription = QString(300, QLatin1Char('x')) + QStringLiteral(" vége");
        // Most of these values are ones the form would alter or refuse if they were typed: spaces
        // at the end of the order code and name and in front of the unit, 500 days where 365 is
        // the most, a minimum stock of 2.5 in a field for whole numbers, and 7 as the mediated
        // service value. A save that read every field back from the form would change them.
        QVERIFY(Items::exec(
            QStringLiteral("INSERT INTO TTORZS (FRAKTKOD, FRENDKOD, FNEV, FBESZALLITO, FGYARTO, FCSOPTIP, FAFATIPUS, "
                           "FDEFBESZAR, FDEFELADAR, FMINKESZLET, FBESZIDO, FEGYSEG, FITJ, FLEIRAS, FIMAGE, FIDO, FUSER, "
                           "FKOZVSZOLGALTATAS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("OLD-1"), QStringLiteral("old-order "), QStringLiteral("Régi név "), deletedPartner, r.producer,
             r.repairs, r.vat5, 0.125, 1234567.891, 2.5, 500, QStringLiteral(" db"), QStringLiteral("9999"), longDescription,
             picture("PNG"), Items::stampTime().addDays(-9), QStringLiteral("old"), 7}));
        const QString insertValue =
            QStringLiteral("INSERT INTO TTULAJERTEK (FRAKTKOD, FTULAJDONSAG, FSTRING, FDOUBLE) VALUES (?, ?, ?, ?)");
        // A number property is stored twice, as text in FSTRING and as a number in FDOUBLE. Five
        // decimals show whether the value editor rounds it.
        QVERIFY(Items::exec(insertValue, {QStringLiteral("OLD-1"), weight, QStringLiteral("1.23456"), 1.23456}));
        // Here FDOUBLE is NULL and has to stay so; a save that rewrote the row from its text could
        // turn it into 0.
        QVERIFY(Items::exec(insertValue, {QStringLiteral("OLD-1"), retired, QStringLiteral("kept"), QVariant()}));
        // The supplier was deleted later: the article stays editable.
        QVERIFY(Items::exec(QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"), {deletedPartner}));
        // The snapshots are taken after the last direct change to the tables and before the window
        // exists, so any difference found later was made by the window.
        const QString before = columnsOf(QStringLiteral("OLD-1"));
        const QStringList valuesBefore =
            Items::rows(QStringLiteral("SELECT FTULAJDONSAG, FSTRING, FDOUBLE FROM TTULAJERTEK ORDER BY FTULAJDONSAG"));
        const QByteArray pictureBefore = Items::value(QStringLiteral("SELECT FIMAGE FROM TTORZS")).toByteArray();

        MessageRecorder messages;
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        typeStorageCode(window, QStringLiteral("OLD-1"));
        // Every decimal the price carries.
        QCOMPARE(window.edTotal->text(), QStringLiteral("1234567,891"));
        // With no partner row left to supply a name, the box shows the id as text and keeps it
        // chosen. Without such an entry nothing would be selected, and the save could not write
        // the same supplier back.
        QCOMPARE(window.cboSupplier->currentText(), QString::number(deletedPartner));
        // The article's type, repairs, belongs to the services group, so the box is shown.
        // isHidden is asked rather than isVisible because the window itself was never shown, and
        // isVisible would be false for all its children.
        QVERIFY(!window.cboMediatedService->isHidden());
        // Opening a value's editor and leaving it writes nothing.
        QAbstractItemModel* values = window.tvProperties->model();
        QCOMPARE(values->rowCount(), 2);
        QWidget* editor =
            window.tvProperties->itemDelegate()->createEditor(window.tvProperties, QStyleOptionViewItem(), values->index(1, 0));
        // The delegate is called by hand in the order a view uses: create the editor, fill it,
        // write it back. Skipping the fill would write an empty editor's value over the stored
        // one, which is not the case meant here.
        window.tvProperties->itemDelegate()->setEditorData(editor, values->index(1, 0));
        window.tvProperties->itemDelegate()->setModelData(editor, values, values->index(1, 0));
        delete editor;
        window.onBtnSave();
        QVERIFY2(messages.contains(QStringLiteral("Saved successfully")), qPrintable(messages.all()));

        // Compares the fifteen columns of columnsOf as one text with the snapshot taken before the
        // window opened.
        QCOMPARE(columnsOf(QStringLiteral("OLD-1")), before);
        QCOMPARE(Items::rows(QStringLiteral("SELECT FTULAJDONSAG, FSTRING, FDOUBLE FROM TTULAJERTEK ORDER BY FTULAJDONSAG")),
                 valuesBefore);
        QCOMPARE(Items::value(QStringLiteral("SELECT FIMAGE FROM TTORZS")).toByteArray(), pictureBefore);
        // The user changes from "old" to "anna", which proves that the save really wrote the row.
        // Otherwise the comparisons above would also pass if nothing had been saved.
        QCOMPARE(Items::value(QStringLiteral("SELECT FUSER FROM TTORZS")).toString(), QStringLiteral("anna"));
    }

    void typedPricesAreStoredExactly_data()
    {
        // "typed" goes into both price fields, "stored" is the number expected in both columns,
        // and "shown" is the text of the sales price once the article is loaded again.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("shown");
        // A price is shown with at least two decimals, so 0,1 comes back as 0,10; further decimals
        // appear only when the price has them, as 1,005 does.
        QTest::newRow("tenth") << QStringLiteral("0,1") << 0.1 << QStringLiteral("0,10");
        QTest::newRow("six digits") << QStringLiteral("123456,78") << 123456.78 << QStringLiteral("123456,78");
        QTest::newRow("seven digits") << QStringLiteral("1234567,89") << 1234567.89 << QStringLiteral("1234567,89");
        QTest::newRow("largest") << QStringLiteral("999999999,99") << 999999999.99 << QStringLiteral("999999999,99");
        // Spaces between groups of three are accepted while typing but are not part of the number,
        // and the loaded price is shown without them.
        QTest::newRow("grouped") << QStringLiteral("1 234 567,89") << 1234567.89 << QStringLiteral("1234567,89");
        // Kept as typed, up to the ten decimals a line's unit price carries.
        QTest::newRow("third decimal kept") << QStringLiteral("1,005") << 1.005 << QStringLiteral("1,005");
        QTest::newRow("ten decimals, point") << QStringLiteral("0.1234567891") << 0.1234567891 << QStringLiteral("0,1234567891");
    }
    void typedPricesAreStoredExactly()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QFETCH(QString, shown);
        if (!Items::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const References r = makeReferences();
        MessageRecorder messages;
        {
            // The block destroys the first window before the second is built, so the text compared
            // below can only come from the database.
            TrunkItemEditorDlg window(&TB::mainDbConnection);
            fillValidForm(window, r, QStringLiteral("PRICE"));
            window.edNetPrice->setText(typed);
            window.edTotal->setText(typed);
            window.onBtnSave();
            QVERIFY2(messages.contains(QStringLiteral("Saved successfully")), qPrintable(messages.all()));
        }
        QCOMPARE(Items::value(QStringLiteral("SELECT FDEFBESZAR FROM TTORZS")).toDouble(), stored);
        QCOMPARE(Items::value(QStringLiteral("SELECT FDEFELADAR FROM TTORZS")).toDouble(), stored);
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        typeStorageCode(window, QStringLiteral("PRICE"));
        QCOMPARE(window.edTotal->text(), shown);
        // Retyped as shown, the price reads back the same.
        window.edTotal->setText(QStringLiteral(" ") + shown);
        window.onBtnSave();
        QCOMPARE(Items::value(QStringLiteral("SELECT FDEFELADAR FROM TTORZS")).toDouble(), stored);
    }

    // Each number field of the item window as the user types into it key by key: a decimal comma
    // or point, more decimals than it keeps, what is no number, a number too large, a minus sign
    // where none is taken. The number typed is stored exactly; a text that is no number stays in
    // the field as typed, marked with the sentence beside it, and the save refuses it, naming the
    // field, leaving the stored value as it was.
    void typedNumbersKeptOrRefused_data()
    {
        // "field" is both the widget's object name and the key to its column. An empty "refusal"
        // means the number is accepted. "stored" is the database value after the save: the typed
        // number if accepted, otherwise the one fillValidForm had stored before.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("stored");
        // Added only to the refusals about too many decimals and too large a price, the two limits
        // that come from the invoice data. Refusals of wrong characters, grouping or a minus sign
        // go without it.
        const QString priceWhy = QStringLiteral(
            " An item's price becomes the unit price of invoice lines, which the tax authority's invoice data takes with at "
            "most 10 decimals and 12 digits before the decimal point.");
        // The groups are separated by no-break spaces (U+00A0), as in the window's message.
        // Ordinary spaces look the same here but would make the comparison fail.
        const QString largest = QStringLiteral("999\u00A0999\u00A0999\u00A0999,99");
        const struct
        {
            // The "before" values have to match what fillValidForm types, 100 and 150,5, since a
            // refused row expects exactly these in the database.
            const char* field;
            const char* caption;
            double before;
        } prices[] = {{"edNetPrice", "Purchasing price", 100}, {"edTotal", "Nettó eladási ár", 150.5}};
        for (const auto& price : prices) {
            const QString caption = QString::fromUtf8(price.caption);
            const QString digits = caption + ": only digits and one decimal comma or point can be typed.";
            // The return type is written out because a lambda would otherwise deduce a plain
            // QTestData and try to copy it, which Qt forbids; the values must go into the row that
            // newRow created. The field's name in the tag keeps the rows of the two prices apart.
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(price.field, name)));
            };
            row("comma") << price.field << "0,123456789" << false << "" << 0.123456789;
            row("point") << price.field << "0.123456789" << false << "" << 0.123456789;
            // The space is followed by exactly three digits, so "12 345,5" is read as 12345.5.
            // Compare "1 5" below, where a single digit follows and the text is refused rather
            // than read as 15.
            row("groups of three") << price.field << "12 345,5" << false << "" << 12345.5;
            row("eleventh decimal") << price.field << "1,12345678912" << false
                                    << caption + ": at most 10 decimals can be typed." + priceWhy << price.before;
            // The text holds letters as well as a minus sign, and the expected sentence is the one
            // about digits, so the wrong characters are reported ahead of the negative number.
            row("garbage pasted") << price.field << "abc-5e3" << true << digits << price.before;
            row("exponent") << price.field << "1e5" << false << digits << price.before;
            row("letter inside") << price.field << "12a3" << false << digits << price.before;
            row("group of one") << price.field << "1 5" << false
                                << caption + ": digits can only be grouped by three, as in 1 234 567,5." << price.before;
            // Sixteen digits, against the twelve allowed before the decimal comma.
            row("too large pasted") << price.field << "1000000000000000" << true
                                    << caption + ": at most " + largest + " can be typed." + priceWhy << price.before;
            row("negative") << price.field << "-5" << false << caption + ": negative numbers cannot be typed." << price.before;
        }
        // Each field has its own upper limit and a sample above it: 400 days against 365, and
        // 10000000 pieces against 9 999 999, which is just one more. "before" again repeats
        // fillValidForm's 3 and 2.
        const struct
        {
            const char* field;
            const char* caption;
            const char* largest;
            const char* tooLarge;
            double before;
        } wholes[] = {{"edAcquisitionTime", "Acquisition time (day)", "365", "400", 3},
                      {"edMinimumStock", "Minimum stock", "9\u00A0999\u00A0999", "10000000", 2}};
        for (const auto& whole : wholes) {
            const QString caption = QString::fromUtf8(whole.caption);
            const auto row = [&](const char* name) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(whole.field, name)));
            };
            row("whole") << whole.field << "12" << false << "" << 12.0;
            // Comma and point get the same refusal: 1,5 is neither rounded to 2 nor cut to 1, and
            // the stored 3 or 2 stays.
            row("comma") << whole.field << "1,5" << false << caption + ": only whole numbers can be typed." << whole.before;
            row("point") << whole.field << "2.5" << false << caption + ": only whole numbers can be typed." << whole.before;
            row("garbage pasted") << whole.field << "abc" << true << caption + ": only digits can be typed." << whole.before;
            row("too large") << whole.field << whole.tooLarge << false
                             << caption + ": at most " + QString::fromUtf8(whole.largest) + " can be typed." << whole.before;
            row("negative") << whole.field << "-1" << false << caption + ": negative numbers cannot be typed." << whole.before;
        }
    }
    void typedNumbersKeptOrRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(bool, paste);
        if (!Items::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const References r = makeReferences();
        MessageRecorder messages;
        {
            // Saves a complete valid article first. A refused row below then has a stored value to
            // leave alone, and an accepted one shows that the typed number replaced it.
            TrunkItemEditorDlg window(&TB::mainDbConnection);
            fillValidForm(window, r, QStringLiteral("NUM"));
            window.onBtnSave();
            QVERIFY2(messages.contains(QStringLiteral("Saved successfully")), qPrintable(messages.all()));
        }
        // The last branch stands for edMinimumStock without naming it. A further field added to
        // the data rows needs a branch of its own, or its value would be looked up in FMINKESZLET.
        const QString column = field == QLatin1String("edNetPrice")          ? QStringLiteral("FDEFBESZAR")
                               : field == QLatin1String("edTotal")           ? QStringLiteral("FDEFELADAR")
                               : field == QLatin1String("edAcquisitionTime") ? QStringLiteral("FBESZIDO")
                                                                             : QStringLiteral("FMINKESZLET");
        const QString before = columnsOf(QStringLiteral("NUM"));
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        // The window is shown because the keys are sent to a field that has to take the focus and
        // lose it again, and Qt gives no focus to a widget that is not visible.
        window.show();
        typeStorageCode(window, QStringLiteral("NUM"));
        auto* edit = window.findChild<QLineEdit*>(field);
        QVERIFY(edit);
        // The field is left after typing, as when the user moves on. The result holds the text
        // then in the field and the sentence shown beside it.
        const TypedInto typed = typeInto(edit, keys, paste, Then::Leave);
        QFETCH(QString, refusal);
        // Every key stays where it was typed; a text that is no number says why beside the field.
        QCOMPARE(typed.shown, keys);
        QCOMPARE(typed.refusal, refusal);
        // Drops the "Saved successfully" of the first window; without this the check below would
        // find it even when the second save was refused.
        messages.messages.clear();
        window.onBtnSave();
        // The save takes the number typed, or refuses naming the field.
        QCOMPARE(messages.contains(QStringLiteral("Saved successfully")), refusal.isEmpty());
        // Any text contains the empty string, so the second condition keeps an accepted row, with
        // its empty refusal, from counting as a match.
        QCOMPARE(messages.contains(refusal) && !refusal.isEmpty(), !refusal.isEmpty());
        QCOMPARE(edit->text(), keys);
        QFETCH(double, stored);
        // A column name cannot be bound as a value, so it is put into the statement; it comes from
        // the fixed list above, not from the typed text.
        QCOMPARE(Items::value(QStringLiteral("SELECT %1 FROM TTORZS").arg(column)).toDouble(), stored);
        // A refusal has to leave the whole article as it was, not just the column of the field at
        // fault.
        if (!refusal.isEmpty())
            QCOMPARE(columnsOf(QStringLiteral("NUM")), before);
    }

    // The sales price typed with nine decimals is stored as typed on every kind of database, and
    // a delivery note of 50 of the item comes to 50 times it: 6,17, not 50 times 0,12.
    void deliveryNoteTakesTheTypedPrice_data() { addDriverRows(); }
    void deliveryNoteTakesTheTypedPrice()
    {
        QFETCH(QString, driver);
        if (!Items::useDatabase(driver))
            return;
        const References r = makeReferences();
        MessageRecorder messages;
        {
            TrunkItemEditorDlg window(&TB::mainDbConnection);
            window.show();
            fillValidForm(window, r, QStringLiteral("MECSES"));
            // Typed key by key rather than set, so the number passes through the same input
            // handling as a user's typing before it is stored.
            typeInto(window.edTotal, QStringLiteral("0,123456789"));
            // The most a double column keeps: fifteen digits, ten of them decimals.
            typeInto(window.edNetPrice, QStringLiteral("12345.1234567891"));
            window.onBtnSave();
            QVERIFY2(messages.contains(QStringLiteral("Saved successfully")), qPrintable(messages.all()));
        }
        QCOMPARE(Items::value(QStringLiteral("SELECT FDEFELADAR FROM TTORZS")).toDouble(), 0.123456789);
        QCOMPARE(Items::value(QStringLiteral("SELECT FDEFBESZAR FROM TTORZS")).toDouble(), 12345.1234567891);
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        typeStorageCode(window, QStringLiteral("MECSES"));
        QCOMPARE(window.edTotal->text(), QStringLiteral("0,123456789"));
        QCOMPARE(window.edNetPrice->text(), QStringLiteral("12345,1234567891"));

        TB::DocumentItemList lines;
        // The grid works on the list it is given, so the line has to exist before row 0 can be
        // edited, and the results can be read from the list as well as from the grid.
        lines.append(TB::DocumentItem());
        TB::DocumentItemListTableModel grid(&lines, &TB::mainDbConnection, true);
        // Setting the code is what brings the article's price into the line: no price is set in
        // this test, yet the line carries 0.123456789 afterwards.
        QVERIFY(grid.setData(grid.index(0, TB::DocumentItemListTableModel::ItemCode), QStringLiteral("MECSES")));
        QVERIFY(grid.setData(grid.index(0, TB::DocumentItemListTableModel::Amount), 50.0));
        QCOMPARE(lines.at(0).price(), 0.123456789);
        // 50 × 0.123456789 is 6.17283945, which rounds to 6.17. Had the price been rounded to 0.12
        // first, the amount would be 6.00, so rounding may only happen on the product.
        QCOMPARE(lines.at(0).netAmount(), 6.17);
        QCOMPARE(grid.data(grid.index(0, TB::DocumentItemListTableModel::ItemTotal)).toString(), QStringLiteral("6,17"));
        // The unit price is shown with all its decimals although the total next to it has two;
        // shown as 0,12 it would not explain the 6,17.
        QCOMPARE(grid.data(grid.index(0, TB::DocumentItemListTableModel::NetItemPrice)).toString(),
                 QStringLiteral("0,123456789"));
    }

    void checks_data()
    {
        // "field" is the object name of the one widget to spoil in an otherwise valid form, and
        // "value" what to put there: a text, or an index for a choice box. "message" is the
        // complete expected error, empty if the form is to pass.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        // Spaces alone count as empty, so a code of two spaces gets the same message as no code.
        QTest::newRow("1 storage code") << "edStorageCode" << QVariant(QStringLiteral("  ")) << "Storage code can not be empty!";
        // One character above the limit of 50. The name row uses 201 against 200 and the
        // description row 256 against 255 in the same way.
        QTest::newRow("1 storage code length")
            << "edStorageCode" << QVariant(QString(51, QLatin1Char('K'))) << "Storage code can be at most 50 characters long!";
        QTest::newRow("2 order code") << "edOrderCode" << QVariant(QString()) << "Order code can not be empty!";
        QTest::newRow("3 name") << "edName" << QVariant(QStringLiteral(" ")) << "Name can not be empty!";
        QTest::newRow("3 name length") << "edName" << QVariant(QString(201, QLatin1Char('n')))
                                       << "Name can be at most 200 characters long!";
        // Index -1 is Qt's "nothing selected" for a choice box.
        QTest::newRow("4 supplier") << "cboSupplier" << QVariant(-1) << "Please, select from Supplier list!";
        QTest::newRow("5 producer") << "cboProducer" << QVariant(-1) << "Please, select from Producer list!";
        // Without a group there is no group type either: both are named at once.
        QTest::newRow("6 group") << "cboGroup" << QVariant(-1)
                                 << "Please, select from Group list!\nPlease, select from Group type list!";
        QTest::newRow("7 group type") << "cboGroupType" << QVariant(-1) << "Please, select from Group type list!";
        QTest::newRow("8 VAT") << "cboVAT" << QVariant(-1) << "Please, select from VAT list!";
        // Numbers name the field and say why (the validator refuses such a text as it is typed).
        QTest::newRow("9 net price") << "edNetPrice" << QVariant(QStringLiteral("12.5.3"))
                                     << "Purchasing price: only digits and one decimal comma or point can be typed.";
        QTest::newRow("10 total") << "edTotal" << QVariant(QStringLiteral("abc"))
                                  << "Nettó eladási ár: only digits and one decimal comma or point can be typed.";
        // An empty number field has a sentence of its own, "type a number.", instead of being
        // taken as 0.
        QTest::newRow("11 acquisition") << "edAcquisitionTime" << QVariant(QString()) << "Acquisition time (day): type a number.";
        QTest::newRow("12 unit") << "edUnit" << QVariant(QString()) << "Unit can not be empty!";
        QTest::newRow("13 minimum stock") << "edMinimumStock" << QVariant(QStringLiteral("2,5"))
                                          << "Minimum stock: only whole numbers can be typed.";
        QTest::newRow("14 customs code") << "edCustomsCode" << QVariant(QString()) << "Customs Code can not be empty!";
        QTest::newRow("15 description") << "edDescription" << QVariant(QString(256, QLatin1Char('d')))
                                        << "The description is too long (max. 255)!";
        // The empty field name spoils nothing. The row proves that fillValidForm really passes,
        // without which the other rows could fail for a reason of their own.
        QTest::newRow("all valid") << "" << QVariant() << "";
    }
    void checks()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        if (!Items::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const References r = makeReferences();
        MessageRecorder messages;
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        window.show();
        fillValidForm(window, r, QStringLiteral("CHECK"));
        // Looked up by object name. For the "all valid" row the pointer is null; qobject_cast
        // passes null through, so none of the branches below applies and the form stays as filled.
        QWidget* broken = field.isEmpty() ? nullptr : window.findChild<QWidget*>(field);
        // The widget's class decides how the value is put in. setText is not held back by a line
        // edit's validator, so texts that could not be typed still reach the check made at the
        // save.
        if (auto* edit = qobject_cast<QLineEdit*>(broken))
            edit->setText(value.toString());
        else if (auto* combo = qobject_cast<QComboBox*>(broken))
            combo->setCurrentIndex(value.toInt());
        else if (auto* text = qobject_cast<QTextEdit*>(broken))
            text->setPlainText(value.toString());
        QString error;
        // The return value and the error text have to agree: true goes with an empty error. The
        // whole text is compared, so a second, unexpected complaint would fail the row as well.
        QCOMPARE(window.validate(error), message.isEmpty());
        QCOMPARE(error, message);
        // The check also moves the focus to the field at fault. focusWidget gives the child that
        // last received it even if the test window is not the active one on the desktop.
        if (broken)
            QCOMPARE(window.focusWidget(), broken);

        // The save makes the same check by itself. An invalid form must store no article and raise
        // exactly one box, also when two fields are named at once, as in the group row.
        window.onBtnSave();
        const int stored = Items::value(QStringLiteral("SELECT COUNT(*) FROM TTORZS")).toInt();
        QCOMPARE(stored, message.isEmpty() ? 1 : 0);
        if (!message.isEmpty()) {
            QCOMPARE(messages.messages.size(), 1);
            QCOMPARE(messages.messages.first().title, QStringLiteral("Invalid field"));
        }
    }

    void newSavedAndDeleted()
    {
        if (!Items::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const References r = makeReferences();
        MessageRecorder messages;
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        // The first New asks nothing; every later one asks.
        window.onBtnNew();
        QVERIFY(messages.messages.isEmpty());
        QCOMPARE(window.edUnit->text(), QString());
        QCOMPARE(window.edUnit->placeholderText(), QStringLiteral("DB"));
        QCOMPARE(window.edMinimumStock->text(), QStringLiteral("0"));
        QCOMPARE(window.edTotal->text(), QStringLiteral("0,00"));
        // Queues the answer to the next question. No has to leave the form as it is, including the
        // name typed just above.
        messages.answers << TB::Button::No;
        window.edName->setText(QStringLiteral("kept"));
        window.onBtnNew();
        QCOMPARE(messages.messages.last().title, QStringLiteral("You have unsaved changes!"));
        QCOMPARE(window.edName->text(), QStringLiteral("kept"));

        // A code without an article starts a new one with what the form shows.
        fillValidForm(window, r, QStringLiteral("NEW-1"));
        // Emptied so that the next call has something to fill: finishing the storage code copies
        // it into an empty order code, which therefore becomes NEW-1 and not NEW-1-R.
        window.edOrderCode->clear();
        window.editingFinishedStorageCode();
        QCOMPARE(window.edOrderCode->text(), QStringLiteral("NEW-1"));
        window.onBtnSave();
        // The loaded form values arrive in one row: the order code filled in by the window, the
        // ids of the chosen supplier and type, the price 150,5 as 150.5, and the acting user.
        QCOMPARE(
            Items::rows(QStringLiteral("SELECT FRAKTKOD, FRENDKOD, FNEV, FBESZALLITO, FCSOPTIP, FDEFELADAR, FUSER FROM TTORZS")),
            QStringList{QStringLiteral("NEW-1|NEW-1|Fúrógép|%1|%2|150.5|anna").arg(r.supplier).arg(r.drills)});

        messages.messages.clear();
        // Deleting asks first. With No the article stays; the question is the only message so far,
        // which is why first() is read.
        messages.answers << TB::Button::No;
        window.onBtnDelete();
        QCOMPARE(Items::value(QStringLiteral("SELECT COUNT(*) FROM TTORZS")).toInt(), 1);
        QCOMPARE(messages.messages.first().text, QStringLiteral("Do you really want to delete NEW-1 (Fúrógép)?"));
        messages.answers << TB::Button::Yes;
        window.onBtnDelete();
        QCOMPARE(Items::value(QStringLiteral("SELECT COUNT(*) FROM TTORZS")).toInt(), 0);
        QCOMPARE(messages.messages.last().text, QStringLiteral("Deleted successfully"));
        // The form still shows it; deleting again finds nothing.
        QCOMPARE(window.edStorageCode->text(), QStringLiteral("NEW-1"));
        // The question comes before the lookup, so an answer is needed even though the article is
        // already gone. The last message is then the warning, not the question.
        messages.answers << TB::Button::Yes;
        window.onBtnDelete();
        QCOMPARE(messages.messages.last().text, QStringLiteral("This code not exists in the database: NEW-1"));
        // Nothing failed: there is nothing to delete.
        QCOMPARE(messages.messages.last().kind, TB::MessageKind::Warning);
    }

    // "New" offers the usual unit without typing it into the field: what the user types there is
    // the unit (not added to the offered one), and a field left empty saves the offered one,
    // which the field shows once saved.
    void newItemUnit_data()
    {
        // The characters of "keys" are sent one at a time, and \b stands for the Backspace key. In
        // "typed and erased" the m is removed again, so the field ends up empty and the offered DB
        // is stored.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");
        QTest::newRow("left empty") << ""
                                    << "DB";
        QTest::newRow("typed") << "óra"
                               << "óra";
        QTest::newRow("typed and erased") << "m\b"
                                          << "DB";
    }
    void newItemUnit()
    {
        QFETCH(QString, keys);
        QFETCH(QString, stored);
        if (!Items::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const References r = makeReferences();
        MessageRecorder messages;
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        window.show();
        // No article has this code yet, so a new one is started. It is saved with the unit kg and
        // serves to show later that the second article did not overwrite it or take over its unit.
        typeStorageCode(window, QStringLiteral("OLD-1"));
        fillValidForm(window, r, QStringLiteral("OLD-1"));
        window.edUnit->setText(QStringLiteral("kg"));
        window.onBtnSave();
        // The form was just saved and not touched since, so New asks nothing and no answer has to
        // be queued.
        window.onBtnNew();
        QCOMPARE(window.edUnit->text(), QString());
        QCOMPARE(window.edUnit->placeholderText(), QStringLiteral("DB"));
        fillValidForm(window, r, QStringLiteral("NEW-2"));
        // fillValidForm also types a unit, db. Clearing it brings back the state New left behind:
        // an empty field showing the offered DB only as a placeholder.
        window.edUnit->clear();
        // Clicked at its end and typed, as anyone does.
        QTest::mouseClick(window.edUnit, Qt::LeftButton, {}, QPoint(window.edUnit->width() - 3, window.edUnit->height() / 2));
        for (const QChar key : keys) {
            if (key == QLatin1Char('\b'))
                QTest::keyClick(window.edUnit, Qt::Key_Backspace);
            else // the text of the key: an accented letter has no key of its own here
                QTest::sendKeyEvent(QTest::Click, window.edUnit, Qt::Key_unknown, QString(key), Qt::NoModifier);
        }
        window.onBtnSave();
        QCOMPARE(messages.messages.last().text, QStringLiteral("Saved successfully"));
        const QString unitOf = QStringLiteral("SELECT FEGYSEG FROM TTORZS WHERE FRAKTKOD = ?");
        QCOMPARE(Items::value(unitOf, {QStringLiteral("NEW-2")}).toString(), stored);
        QCOMPARE(Items::value(unitOf, {QStringLiteral("OLD-1")}).toString(), QStringLiteral("kg"));
        QCOMPARE(window.edUnit->text(), stored);
        // Once saved, the unit is real text in the field, so the placeholder has to go; erasing
        // the unit of a stored article would otherwise look as if DB were still offered.
        QVERIFY(window.edUnit->placeholderText().isEmpty());
    }

    // An article changed or deleted elsewhere after it was opened: the save is refused with a
    // warning titled so, not with the box of a failure.
    void saveRefusedByChangeElsewhere_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("deleted");
        // Both cases run on every driver, because noticing that a row was changed or deleted
        // depends on what the database reports.
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(" changed"))) << driver << false;
            QTest::newRow(qPrintable(driver + QStringLiteral(" deleted"))) << driver << true;
        }
    }
    void saveRefusedByChangeElsewhere()
    {
        QFETCH(QString, driver);
        QFETCH(bool, deleted);
        if (!Items::useDatabase(driver))
            return;
        const References r = makeReferences();
        MessageRecorder messages;
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        fillValidForm(window, r, QStringLiteral("CHG-1"));
        window.onBtnSave();
        // Typing the code after the save loads the article, so the window holds the stored state
        // that the statement below then overtakes.
        typeStorageCode(window, QStringLiteral("CHG-1"));
        QCOMPARE(window.edName->text(), QStringLiteral("Fúrógép"));
        // The UPDATE acts as the other workstation: a new name, another user and FVALTOZAT one
        // higher. COALESCE counts a NULL as 0, giving 1; without it NULL + 1 would stay NULL and
        // the counter would not move.
        QVERIFY(deleted ? Items::exec(QStringLiteral("DELETE FROM TTORZS WHERE FRAKTKOD = ?"), {QStringLiteral("CHG-1")})
                        : Items::exec(QStringLiteral("UPDATE TTORZS SET FNEV = ?, FUSER = ?, FVALTOZAT = COALESCE(FVALTOZAT, 0) "
                                                     "+ 1 WHERE FRAKTKOD = ?"),
                                      {QStringLiteral("Ütvefúró"), QStringLiteral("bea"), QStringLiteral("CHG-1")}));
        messages.messages.clear();
        // Gives the window something of its own to save, so that the other user's change and this
        // one really collide.
        window.edDescription->setPlainText(QStringLiteral("Új leírás"));
        window.onBtnSave();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
        // The title depends on what happened elsewhere, so a deleted article must not be reported
        // as a changed one.
        QCOMPARE(messages.messages.first().title, TB::staleTitle(deleted ? TB::StaleRecord::Deleted : TB::StaleRecord::Changed));
        // For a deleted article the count has to stay 0: the save must not bring it back by
        // inserting it again.
        QCOMPARE(Items::value(QStringLiteral("SELECT COUNT(*) FROM TTORZS")).toInt(), deleted ? 0 : 1);
        // After the refusal the form shows the name stored elsewhere, so the user goes on from the
        // current state instead of running into the same refusal again.
        if (!deleted)
            QCOMPARE(window.edName->text(), QStringLiteral("Ütvefúró"));
    }

    void intermediatedServiceFollowsTheGroup()
    {
        if (!Items::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const References r = makeReferences();
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        // Only the group is changed here; the type box and cboMediatedService have to follow by
        // themselves. The services group has a single type, so the list has one entry and it is
        // chosen at once.
        window.cboGroup->setCurrentIndex(window.cboGroup->findData(r.services));
        QVERIFY(!window.cboMediatedService->isHidden());
        QCOMPARE(window.cboGroupType->currentData().toInt(), r.repairs);
        QCOMPARE(window.cboGroupType->count(), 1);
        window.cboGroup->setCurrentIndex(window.cboGroup->findData(r.goods));
        QVERIFY(window.cboMediatedService->isHidden());
        QCOMPARE(window.cboGroupType->currentData().toInt(), r.drills);
        // Only suppliers and partners of both kinds are offered.
        QCOMPARE(window.cboSupplier->count(), 2);
        // findData returns -1 for a value that is not in the box: the buyer is not offered at all,
        // rather than offered and refused later.
        QCOMPARE(window.cboSupplier->findData(r.buyer), -1);
    }

    void pictureFromFile()
    {
        if (!Items::useDatabase(QStringLiteral("QSQLITE")))
            return;
        QTemporaryDir dir;
        const QString image = dir.filePath(QStringLiteral("kep.jpg"));
        // Named .png but filled with plain text, so the window has to judge the content and not
        // the extension.
        const QString notImage = dir.filePath(QStringLiteral("szoveg.png"));
        const QByteArray jpeg = picture("JPG");
        {
            // The two files go out of scope at the end of the block, which closes them and writes
            // out their buffers. The window would otherwise read files that might still be empty.
            QFile file(image);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(jpeg);
            QFile text(notImage);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("plain text, not a picture");
        }
        MessageRecorder messages;
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        QString chosen = image;
        // Replaces the file dialog. The lambda holds a reference to "chosen", so assigning a new
        // path to it decides what the next click on Load is given.
        TB::setSeam(&TB::Seams::openFile, [&chosen](QWidget*, const QString&, const QString&) { return chosen; });
        window.onBtnLoad();
        // The item keeps the file's bytes as they are, still JPEG, and the scene shows a single
        // picture.
        QCOMPARE(window.currentItem().image(), jpeg);
        QCOMPARE(window.gvImage->scene()->items().size(), 1);
        chosen = notImage;
        window.onBtnLoad();
        // A file that is refused leaves the picture loaded before in place.
        QCOMPARE(window.currentItem().image(), jpeg);
        QVERIFY(messages.contains(QStringLiteral("is not a picture")));
        chosen = dir.filePath(QStringLiteral("missing.png"));
        window.onBtnLoad();
        QVERIFY(messages.contains(QStringLiteral("could not be read")));
        // An empty path is what a cancelled dialog returns. Nothing is loaded and the current
        // picture stays.
        chosen.clear();
        window.onBtnLoad();
        QCOMPARE(window.currentItem().image(), jpeg);
        // Clearing has to empty both places, the bytes in the item and the picture in the scene;
        // with only one done, the view and the next save would disagree.
        window.onBtnClear();
        QVERIFY(window.currentItem().image().isEmpty());
        QVERIFY(window.gvImage->scene()->items().isEmpty());
    }

    void propertyValueCleared()
    {
        if (!Items::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const References r = makeReferences();
        // The property is created before the window, which then lists it as its only value row.
        // Type 2 is a whole number, hence the spin box expected below.
        const int count = Items::property(QStringLiteral("Darab"), 2);
        MessageRecorder messages;
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        fillValidForm(window, r, QStringLiteral("VAL"));
        QAbstractItemModel* values = window.tvProperties->model();
        QAbstractItemDelegate* delegate = window.tvProperties->itemDelegate();
        QWidget* editor = delegate->createEditor(window.tvProperties, QStyleOptionViewItem(), values->index(0, 0));
        auto* spin = qobject_cast<QSpinBox*>(editor);
        QVERIFY(spin);
        // Integers are not cut to a small range.
        spin->setValue(123456);
        delegate->setModelData(editor, values, values->index(0, 0));
        delete editor;
        window.onBtnSave();
        // The value is written as text and as number, together with the user who saved it.
        QCOMPARE(Items::rows(QStringLiteral("SELECT FTULAJDONSAG, FSTRING, FDOUBLE, FUSER FROM TTULAJERTEK")),
                 QStringList{QStringLiteral("%1|123456|123456|anna").arg(count)});

        window.show();
        // visualRect only gives a usable position for a view that is laid out and visible, so the
        // window is shown and the tab with the property values is brought to the front first.
        window.twSpec->setCurrentIndex(0);
        const QRect cell = window.tvProperties->visualRect(values->index(0, 0));
        // The action carries a vertical position in the view, and the slot works out from it which
        // row to clear. The middle of the cell stays clear of the borders to the neighbouring
        // rows.
        window.actionClearPropertyValue->setData(cell.center().y());
        window.onClearPropertyValue();
        // The entry stays in the list with an invalid value; only the following save removes its
        // row from the table, instead of leaving one without a value.
        QVERIFY(!window.currentItem().propertyValues().entries().first().value().isValid());
        window.onBtnSave();
        QCOMPARE(Items::value(QStringLiteral("SELECT COUNT(*) FROM TTULAJERTEK")).toInt(), 0);
    }

    // A number property's value as the user types it key by key: a decimal comma or point, more
    // decimals than kept, what is no number, a number too large for a double to hold. The value is
    // the number typed; a text that is no number stays as typed, changes nothing and refuses the
    // save, so that the value before is not saved as if chosen.
    void propertyNumbersKeptOrRefused_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("stored"); // FSTRING after the save; empty: nothing saved
        // Held as plain int because the data column is declared as int, and the type of a value
        // streamed into a row has to match its column exactly.
        const int number = TrunkProperty::Double, whole = TrunkProperty::Integer;
        const QString digits =
            QStringLiteral("Súly: only digits, a minus sign in front and one decimal comma or point can be typed.");
        QTest::newRow("number, comma") << number << "2,5" << false << ""
                                       << "2.5";
        QTest::newRow("number, point") << number << "0.1234567891" << false << ""
                                       << "0.1234567891";
        QTest::newRow("number, eleventh decimal")
            << number << "0,12345678912" << false << "Súly: at most 10 decimals can be typed."
            << "";
        QTest::newRow("number, garbage pasted") << number << "abc" << true << digits << "";
        QTest::newRow("number, exponent") << number << "1e5" << false << digits << "";
        // One digit more than the largest number taken, which has fifteen. A double can no longer
        // tell all neighbouring numbers of sixteen digits apart.
        QTest::newRow("number, sixteen digits pasted")
            << number << "1234567890123456" << true
            << "Súly: a number from -999\u00A0999\u00A0999\u00A0999\u00A0999 to 999\u00A0999\u00A0999\u00A0999\u00A0999 can be "
               "typed."
            << "";
        // Unlike a price, a property may be negative. The text stored in FSTRING uses a point
        // although a comma was typed.
        QTest::newRow("number, negative taken") << number << "-2,5" << false << ""
                                                << "-2.5";
        // A minus sign is allowed in front, so no single character is wrong here. The text as a
        // whole is still no number and gets a sentence of its own.
        QTest::newRow("number, minus alone at the save") << number << "-" << false << "Súly: \"-\" is not a number."
                                                         << "";
        QTest::newRow("whole, point") << whole << "1.5" << false << "Súly: only whole numbers can be typed."
                                      << "";
        QTest::newRow("whole, garbage") << whole << "abc" << false << "Súly: only digits and a minus sign in front can be typed."
                                        << "";
        QTest::newRow("whole, negative taken") << whole << "-12" << false << ""
                                               << "-12";
    }
    void propertyNumbersKeptOrRefused()
    {
        QFETCH(int, type);
        QFETCH(QString, keys);
        QFETCH(bool, paste);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        if (!Items::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const References r = makeReferences();
        Items::property(QStringLiteral("Súly"), type);
        MessageRecorder messages;
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        window.show();
        fillValidForm(window, r, QStringLiteral("VAL"));
        QAbstractItemModel* values = window.tvProperties->model();
        QAbstractItemDelegate* delegate = window.tvProperties->itemDelegate();
        // Owned by the unique_ptr although it also has the viewport as parent. Being declared
        // after the window, it is destroyed first and removes itself from the parent; the other
        // way round the window would delete it and the pointer would delete it again.
        std::unique_ptr<QWidget> editor(
            delegate->createEditor(window.tvProperties->viewport(), QStyleOptionViewItem(), values->index(0, 0)));
        editor->show();
        delegate->setEditorData(editor.get(), values->index(0, 0));
        const TypedInto typed = typeInto(editor.get(), keys, paste, Then::Leave);
        // Every key of a text that is no number stays where it was typed.
        if (!refusal.isEmpty())
            QCOMPARE(typed.shown, keys);
        QCOMPARE(typed.refusal, refusal);
        // Hands the editor's content to the model even when it is no number. The refusal has to be
        // kept there, since the editor is not what the save looks at.
        delegate->setModelData(editor.get(), values, values->index(0, 0));
        // Said under the values while it stands, and by the save, which it refuses.
        QCOMPARE(TB::shownRefusal(window.tvProperties), refusal);
        window.onBtnSave();
        const bool refused = !refusal.isEmpty();
        // The second condition does the same as in the number test of the form: an empty refusal
        // is contained in any text and must not count.
        QCOMPARE(messages.all().contains(refusal) && refused, refused);
        // One property value that is refused holds back the whole article, so TTORZS stays empty
        // too.
        QCOMPARE(Items::value(QStringLiteral("SELECT COUNT(*) FROM TTORZS")).toInt(), refused ? 0 : 1);
        QCOMPARE(Items::rows(QStringLiteral("SELECT FSTRING FROM TTULAJERTEK")),
                 stored.isEmpty() ? QStringList() : QStringList{stored});
    }

    // New asks only when the form shows something else than what was filled in or saved; what
    // is typed after New goes into the new article, never into the one before.
    void newAsksOnlyAboutChanges_data()
    {
        // "after" names what is done to the form between the save and New, and "asked" tells
        // whether New has to ask about unsaved changes.
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("asked");
        QTest::newRow("just saved") << "saved" << false;
        QTest::newRow("loaded again") << "loaded" << false;
        // The empty order code is filled in with the storage code as the article is loaded.
        QTest::newRow("loaded, without an order code") << "loaded without order code" << false;
        QTest::newRow("typed after the save") << "typed" << true;
    }
    void newAsksOnlyAboutChanges()
    {
        QFETCH(QString, after);
        QFETCH(bool, asked);
        if (!Items::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const References r = makeReferences();
        MessageRecorder messages;
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        fillValidForm(window, r, QStringLiteral("ELSO"));
        window.onBtnSave();
        QVERIFY2(messages.contains(QStringLiteral("Saved successfully")), qPrintable(messages.all()));
        // Removed directly in the table, since the form does not accept an empty order code.
        // Loading then fills in ELSO, which the window did by itself and which must not count as a
        // change by the user.
        if (after == QLatin1String("loaded without order code"))
            QVERIFY(Items::exec(QStringLiteral("UPDATE TTORZS SET FRENDKOD = NULL")));
        if (after.startsWith(QLatin1String("loaded"))) {
            typeStorageCode(window, QStringLiteral("ELSO"));
            QCOMPARE(window.edOrderCode->text(),
                     after == QLatin1String("loaded") ? QStringLiteral("ELSO-R") : QStringLiteral("ELSO"));
        } else if (after == QLatin1String("typed"))
            window.edName->setText(QStringLiteral("Más név"));
        messages.messages.clear();
        // Queued for all rows but used only where the question appears. Yes lets New go on and
        // empty the form, so the steps below are the same for each row.
        messages.answers << TB::Button::Yes;
        window.onBtnNew();
        QCOMPARE(messages.messages.size(), asked ? 1 : 0);
        QVERIFY(window.edStorageCode->text().isEmpty());
        fillValidForm(window, r, QStringLiteral("MASODIK"));
        window.onBtnSave();
        // Two rows prove that the second save inserted an article. Had the window still held on to
        // the first one, MASODIK would have replaced ELSO.
        QCOMPARE(Items::rows(QStringLiteral("SELECT FRAKTKOD FROM TTORZS ORDER BY FRAKTKOD")),
                 (QStringList{QStringLiteral("ELSO"), QStringLiteral("MASODIK")}));
    }

    void searchAndPick()
    {
        if (!Items::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const References r = makeReferences();
        Items::property(QStringLiteral("Szín"), 1);
        MessageRecorder messages;
        {
            TrunkItemEditorDlg window(&TB::mainDbConnection);
            // The codes are the first four letters in capitals and the length of the name: KÖRT5,
            // ALMA4 and ALMA7. The length keeps the two alma articles apart.
            for (const QString& name : {QStringLiteral("Körte"), QStringLiteral("alma"), QStringLiteral("Alma fa")}) {
                window.onBtnNew();
                fillValidForm(window, r, name.left(4).toUpper() + QString::number(name.size()));
                window.edName->setText(name);
                window.onBtnSave();
            }
        }
        TrunkItemEditorDlg window(&TB::mainDbConnection, nullptr, Qt::Dialog);
        // Select is off when the window is opened from the main menu, as mainWindowActions shows;
        // here it is turned on by hand to use the window as a picker.
        window.btnSelect->setEnabled(true);
        TB::TrunkSearchWidget* panel = window.searchPanel();
        // Seven fixed conditions in rows 0 to 6, and one more row for the text property created
        // above, which is searched by how its value begins.
        QCOMPARE(panel->twProperties->rowCount(), 8);
        QCOMPARE(panel->twProperties->item(7, 0)->text(), QStringLiteral("Szín (begin like)"));

        // Typing into the name row ticks it.
        QAbstractItemDelegate* delegate = panel->twProperties->itemDelegateForColumn(1);
        const QModelIndex nameCell = panel->twProperties->model()->index(TB::TrunkSearchWidget::NameRow, 1);
        QWidget* editor = delegate->createEditor(panel->twProperties, QStyleOptionViewItem(), nameCell);
        // Typed in capitals while the names are "alma" and "Alma fa"; both have to be found, so
        // the search ignores case.
        qobject_cast<QLineEdit*>(editor)->setText(QStringLiteral("ALMA"));
        delegate->setModelData(editor, panel->twProperties->model(), nameCell);
        delete editor;
        QCOMPARE(panel->twProperties->item(TB::TrunkSearchWidget::NameRow, 0)->checkState(), Qt::Checked);

        // Choosing a supplier ticks its row and describes the partner.
        const QModelIndex supplierCell = panel->twProperties->model()->index(TB::TrunkSearchWidget::SupplierRow, 1);
        editor = delegate->createEditor(panel->twProperties, QStyleOptionViewItem(), supplierCell);
        auto* combo = qobject_cast<QComboBox*>(editor);
        // The same two partners as in the form's supplier box; the buyer is not offered here
        // either.
        QCOMPARE(combo->count(), 2);
        combo->setCurrentIndex(combo->findData(r.supplier));
        delegate->setModelData(editor, panel->twProperties->model(), supplierCell);
        delete editor;
        QCOMPARE(panel->twProperties->item(TB::TrunkSearchWidget::SupplierRow, 0)->checkState(), Qt::Checked);
        QCOMPARE(panel->twProperties->item(TB::TrunkSearchWidget::SupplierRow, 1)->text(), QStringLiteral("Szállító Kft"));

        // The statement holds no typed value; its values are bound.
        const QString statement = window.buildSearchQuery();
        QVERIFY(!statement.contains(QLatin1String("ALMA")));
        QSqlQuery query(Items::db());
        QVERIFY(query.prepare(statement));
        window.bindSearchValues(query);
        QVERIFY(query.exec());
        int found = 0;
        while (query.next())
            ++found;
        QCOMPARE(found, 2);

        panel->onClickRefresh();
        QCOMPARE(panel->twResult->rowCount(), 2);
        QCOMPARE(panel->twResult->columnCount(), 16);
        QCOMPARE(panel->twResult->item(0, 2)->text(), QStringLiteral("alma"));
        QCOMPARE(panel->twResult->item(1, 2)->text(), QStringLiteral("Alma fa"));
        QCOMPARE(panel->twResult->item(0, 9)->text(), QStringLiteral("150,50"));
        // The fixed clock makes the time of the save known, so the shown text can be compared in
        // full.
        QCOMPARE(panel->twResult->item(0, TB::TrunkSearchQuery::Modified)->text(),
                 Items::stampTime().toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss")));
        QCOMPARE(panel->twResult->item(0, 15)->text(), QStringLiteral("anna"));
        QCOMPARE(panel->twResult->horizontalHeaderItem(15)->text(), QStringLiteral("Modified by"));

        // Clearing the value unticks the row.
        panel->twProperties->item(TB::TrunkSearchWidget::NameRow, 1)->setText(QString());
        QCOMPARE(panel->twProperties->item(TB::TrunkSearchWidget::NameRow, 0)->checkState(), Qt::Unchecked);
        panel->onClickRefresh();
        // The supplier's row is still ticked, and all three articles have that supplier, so
        // dropping the name condition brings back Körte as the third.
        QCOMPARE(panel->twResult->rowCount(), 3);

        // Select with no article shown takes the selected result row.
        QSignalSpy picked(&window, &TrunkItemEditorDlg::itemSelect);
        // The results are ordered by name, alma, Alma fa, Körte, so the last row is the pear. This
        // second window has loaded no article, which is why Select turns to the results.
        panel->twResult->selectRow(2);
        window.onBtnSelect();
        QCOMPARE(picked.size(), 1);
        const Trunk chosen = picked.first().first().value<Trunk>();
        QCOMPARE(chosen.getName(), QStringLiteral("Körte"));
        QCOMPARE(chosen.salesPrice(), 150.5);
        // The three saves in the first window alone account for three messages.
        QVERIFY(messages.messages.size() >= 3);
    }

    // A number bound of the item search typed key by key: a number is searched; a text that is
    // no number stays in its cell, says why under the conditions, and the search refuses it
    // rather than search the bound before.
    void searchBoundTypedAsNumber_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("refusal");
        const QString digits =
            QStringLiteral("Súly (>=): only digits, a minus sign in front and one decimal comma or point can be typed.");
        QTest::newRow("comma") << "2,5"
                               << "";
        QTest::newRow("exponent") << "1e5" << digits;
        QTest::newRow("letter inside") << "12a3" << digits;
        QTest::newRow("minus alone") << "-"
                                     << "Súly (>=): \"-\" is not a number.";
    }
    void searchBoundTypedAsNumber()
    {
        QFETCH(QString, keys);
        QFETCH(QString, refusal);
        if (!Items::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const References r = makeReferences();
        Items::property(QStringLiteral("Súly"), TrunkProperty::Double);
        MessageRecorder messages;
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        window.show();
        fillValidForm(window, r, QStringLiteral("SULY"));
        window.onBtnSave();
        messages.messages.clear();
        TB::TrunkSearchWidget* panel = window.searchPanel();
        QTableWidget* grid = panel->twProperties;
        // FixedRows is the number of built-in conditions and therefore the row of the first
        // property condition. The lower bound of Súly is the first of them, as the caption checked
        // next confirms.
        const QModelIndex lower = grid->model()->index(TB::TrunkSearchWidget::FixedRows, 1);
        QCOMPARE(grid->item(lower.row(), 0)->text(), QStringLiteral("Súly (>=)"));
        grid->setCurrentIndex(lower);
        // Opens the cell's editor through the view, as a double click would, so that leaving the
        // cell also goes the usual way. indexWidget then gives the open editor.
        grid->edit(lower);
        QWidget* editor = grid->indexWidget(lower);
        QVERIFY(editor);
        const TypedInto typed = typeInto(editor, keys, false, Then::Leave);
        QCOMPARE(typed.refusal, refusal);
        // Moving to another cell makes the view write the editor back and close it. From here on
        // the refusal has to be known to the panel, as the editor is gone.
        grid->setCurrentIndex(grid->model()->index(0, 1));
        QCOMPARE(panel->refusal(), refusal);
        QCOMPARE(TB::shownRefusal(grid), refusal);
        panel->onClickRefresh();
        // With an accepted bound both sides are empty: the search must not show any message, even
        // though the one article has no weight and is not found.
        QCOMPARE(messages.all(), refusal);
        if (refusal.isEmpty()) {
            // The cell shows the number with two decimals, and typing a bound ticks its condition.
            QCOMPARE(grid->item(lower.row(), 1)->text(), QStringLiteral("2,50"));
            QCOMPARE(grid->item(lower.row(), 0)->checkState(), Qt::Checked);
            return;
        }
        // Opened again, the bound shows what was typed.
        grid->setCurrentIndex(lower);
        grid->edit(lower);
        QWidget* again = grid->indexWidget(lower);
        QVERIFY(again);
        QCOMPARE(TB::typedTextOf(again), keys);
    }

    void pickersOpenInTheWorkspace()
    {
        if (!Items::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const References r = makeReferences();
        QMdiArea workspace;
        // Created with new because the workspace takes over the window added to it and deletes it
        // together with itself; an object on the stack would be deleted twice.
        auto* window = new TrunkItemEditorDlg(&TB::mainDbConnection, nullptr, Qt::SubWindow);
        window->workspace = &workspace;
        workspace.addSubWindow(window);
        // Starts from the 5% rate, so that the 27% found at the end can only have come from the
        // picker.
        window->cboVAT->setCurrentIndex(window->cboVAT->findData(r.vat5));
        window->onClickVAT();
        QCOMPARE(workspace.subWindowList().size(), 2);
        auto* picker = qobject_cast<TB::VatItemListDlg*>(workspace.subWindowList().at(1));
        QVERIFY(picker);
        // Only the ending in brackets, which names the window that asked, is fixed here. The part
        // before it is taken from the title itself, so the test does not depend on the picker's
        // own name.
        QCOMPARE(picker->windowTitle(), picker->windowTitle().section(QLatin1Char('['), 0, 0) + QStringLiteral("[Trunk items]"));
        QVERIFY(picker->btnSelect->isEnabled());
        // A second click brings the open picker forward.
        window->onClickVAT();
        QCOMPARE(workspace.subWindowList().size(), 2);

        // A rate with nothing but its id is enough to find the row, since the list compares ids.
        // The position is not assumed, because it depends on how the list is sorted.
        const int row = picker->listModel()->rowOf(TB::Vat(r.vat27, QString(), 0, 0.0));
        picker->onSelectTableItem(picker->listModel()->index(row, 0));
        picker->onSelectItem();
        QCOMPARE(window->cboVAT->currentData().toInt(), r.vat27);
    }

    // On a new database a first article needs only its own fields and a supplier: the group, the
    // group type and the general VAT rate are ready. A buyer picked as supplier is refused with
    // the reason, the list staying open to change it; a supplier is taken.
    void firstItemOnANewDatabase_data() { addDriverRows(); }
    void firstItemOnANewDatabase()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Current);
        // A QSqlDatabase is a handle, so this copy uses the same connection as the window.
        const QSqlDatabase database = *TB::mainDbConnection.database();
        QString error;
        QVERIFY2(TB::setUpNewDatabase(*TB::mainDbConnection.database(), error), qPrintable(error));
        // Saves a partner the way the program does, not with plain SQL, and returns its id, or -1
        // with the reason left in "error".
        const auto newPartner = [&](const QString& name, int type) {
            TB::Partner partner;
            partner.setName(name);
            partner.setType(type);
            return partner.saveToDB(database, QStringLiteral("anna"), error) ? partner.getId() : -1;
        };
        const int buyer = newPartner(QStringLiteral("Vevő Bt"), TB::Partner::Buyer);
        const int supplier = newPartner(QStringLiteral("Szállító Kft"), TB::Partner::Supplier);
        QVERIFY2(buyer > 0 && supplier > 0, qPrintable(error));

        MessageRecorder messages;
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        // The window was built on the starter data alone and has already chosen the group, its
        // type and the 27% rate; nothing in this test selects them.
        QCOMPARE(window.cboGroup->currentText(), QStringLiteral("Általános"));
        QCOMPARE(window.cboGroupType->currentText(), QStringLiteral("Általános"));
        QCOMPARE(window.cboVAT->currentText(), QStringLiteral("27%"));

        window.cboSupplier->setCurrentIndex(-1);
        window.onClickSupplier();
        // No workspace is set, so the picker is found as a child of the window. QPointer turns
        // null if the picker is deleted, which lets the check after the refusal tell an open
        // picker from one that closed.
        QPointer<TB::PartnerItemListDlg> picker = window.findChild<TB::PartnerItemListDlg*>();
        QVERIFY(picker);
        const auto pick = [&picker](int id) {
            TB::Partner wanted;
            wanted.setId(id);
            const int row = picker->listModel()->rowOf(wanted);
            // A partner not listed gives false, so the QVERIFY around the call fails there instead
            // of selecting an invalid row.
            if (row < 0)
                return false;
            picker->onSelectTableItem(picker->listModel()->index(row, 0));
            picker->onSelectItem();
            return true;
        };
        QVERIFY(pick(buyer));
        QVERIFY2(messages.contains(QStringLiteral("Vevő Bt is of the type \"Buyer\", so it cannot be the supplier.")),
                 qPrintable(messages.all()));
        QVERIFY(messages.messages.last().kind == TB::MessageKind::Warning);
        QVERIFY(picker && !picker->isHidden());
        // The refused buyer must not reach the box, which still has nothing chosen.
        QCOMPARE(window.cboSupplier->currentIndex(), -1);
        QVERIFY(pick(supplier));
        QCOMPARE(window.cboSupplier->currentData().toInt(), supplier);

        // Starts a new article under this code. The order code and the acquisition time are not
        // typed in this test although neither may be empty, so the window has to supply them.
        typeStorageCode(window, QStringLiteral("ELSO"));
        window.edName->setText(QStringLiteral("Első cikk"));
        window.edUnit->setText(QStringLiteral("db"));
        window.edCustomsCode->setText(QStringLiteral("8467"));
        window.cboProducer->setCurrentIndex(window.cboProducer->findData(supplier));
        window.onBtnSave();
        QVERIFY2(messages.contains(QStringLiteral("Saved successfully")), qPrintable(messages.all()));
        QSqlQuery stored(database);
        // The joins show that the stored article refers to existing rows of the starter data, not
        // just that the boxes displayed the right names.
        QVERIFY(stored.exec(QStringLiteral("SELECT T.FNEV, A.FAFA FROM TTORZS S JOIN TTIPUSOK T ON S.FCSOPTIP = T.FAZONOSITO "
                                           "JOIN TAFATIPUSOK A ON S.FAFATIPUS = A.FAZONOSITO WHERE S.FRAKTKOD = 'ELSO'")));
        QVERIFY(stored.next());
        QCOMPARE(stored.value(0).toString(), QStringLiteral("Általános"));
        QCOMPARE(stored.value(1).toDouble(), 27.0);
    }

    // The supplier and producer boxes of an open window follow what happens to the partners
    // here or on another workstation, as the other choice boxes do: a buyer that became a
    // supplier shows its name instead of its number, a supplier renamed its new name, one deleted
    // its number; what was chosen stays chosen.
    void partnerBoxesFollowChanges_data()
    {
        // An empty name in the last two columns means that the box is to show the partner's id.
        // The id is not known yet when the rows are built, so the test fills it in.
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("supplierShown");
        QTest::addColumn<QString>("producerShown");
        for (const QString& driver : TestDatabase::drivers()) {
            const auto row = [&driver](const char* change, const char* supplier, const char* producer) {
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(change)))
                    << driver << QString::fromLatin1(change) << QString::fromUtf8(supplier) << QString::fromUtf8(producer);
            };
            row("buyer became a supplier", "Szállító Kft", "Vevő Bt");
            row("supplier renamed", "Szállító Zrt", "");
            row("supplier deleted", "", "");
        }
    }
    void partnerBoxesFollowChanges()
    {
        QFETCH(QString, driver);
        QFETCH(QString, change);
        QFETCH(QString, supplierShown);
        QFETCH(QString, producerShown);
        if (!Items::useDatabase(driver))
            return;
        const References r = makeReferences();
        // Stored with a buyer as its producer (a buyer's type changed since): shown by its number.
        QVERIFY(Items::exec(
            QStringLiteral("INSERT INTO TTORZS (FRAKTKOD, FNEV, FBESZALLITO, FGYARTO, FCSOPTIP, FAFATIPUS, "
                           "FEGYSEG) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {QStringLiteral("FUR-1"), QStringLiteral("Fúró"), r.supplier, r.buyer, r.drills, r.vat27, QStringLiteral("db")}));
        TB::TableChanges::instance().forget();
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        typeStorageCode(window, QStringLiteral("FUR-1"));
        QCOMPARE(window.cboSupplier->currentText(), QStringLiteral("Szállító Kft"));
        QCOMPARE(window.cboProducer->currentText(), QString::number(r.buyer));
        // check is called once before the change and once after it. The boxes have to follow on
        // the second call, with the window open all along and nothing loaded again.
        TB::TableChanges::instance().check();
        // The keys repeat the texts of the data rows. A row without its counterpart here would get
        // an empty statement from value(), and the QVERIFY on it is there to notice.
        const QHash<QString, QPair<QString, QVariantList>> changes{
            {QStringLiteral("buyer became a supplier"),
             {QStringLiteral("UPDATE TPARTNEREK SET FTIPUS = 1 WHERE FAZONOSITO = ?"), {r.buyer}}},
            {QStringLiteral("supplier renamed"),
             {QStringLiteral("UPDATE TPARTNEREK SET FNEV = ? WHERE FAZONOSITO = ?"),
              {QStringLiteral("Szállító Zrt"), r.supplier}}},
            {QStringLiteral("supplier deleted"), {QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"), {r.supplier}}}};
        QVERIFY(Items::exec(changes.value(change).first, changes.value(change).second));
        TB::TableChanges::instance().check();
        QCOMPARE(window.cboSupplier->currentText(), supplierShown.isEmpty() ? QString::number(r.supplier) : supplierShown);
        QCOMPARE(window.cboProducer->currentText(), producerShown.isEmpty() ? QString::number(r.buyer) : producerShown);
        // Whatever text the boxes show by now, the chosen ids are the ones the article was loaded
        // with, so a save would not move it to another partner.
        QCOMPARE(window.cboSupplier->currentData().toInt(), r.supplier);
        QCOMPARE(window.cboProducer->currentData().toInt(), r.buyer);
    }

    // The VAT box follows the rates changed on another workstation; a rate deleted while the form
    // holds it shows its number, stays chosen, and the save is refused naming it, storing nothing.
    void vatBoxFollowsChanges_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("deleted");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(" renamed"))) << driver << false;
            QTest::newRow(qPrintable(driver + QStringLiteral(" deleted"))) << driver << true;
        }
    }
    void vatBoxFollowsChanges()
    {
        QFETCH(QString, driver);
        QFETCH(bool, deleted);
        if (!Items::useDatabase(driver))
            return;
        const References r = makeReferences();
        TB::TableChanges::instance().forget();
        MessageRecorder messages;
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        fillValidForm(window, r, QStringLiteral("GY-18"));
        // fillValidForm chose the 27% rate; this one is changed to 5%, the rate the statement
        // below renames or deletes.
        window.cboVAT->setCurrentIndex(window.cboVAT->findData(r.vat5));
        TB::TableChanges::instance().check();
        QVERIFY(Items::exec(deleted ? QStringLiteral("DELETE FROM TAFATIPUSOK WHERE FAZONOSITO = ?")
                                    : QStringLiteral("UPDATE TAFATIPUSOK SET FNEV = '5 %' WHERE FAZONOSITO = ?"),
                            {r.vat5}));
        TB::TableChanges::instance().check();
        QCOMPARE(window.cboVAT->currentText(), deleted ? QString::number(r.vat5) : QStringLiteral("5 %"));
        QCOMPARE(window.cboVAT->currentData().toInt(), r.vat5);
        // Refreshing the box must not lose the other rates: the user needs one of them to replace
        // the deleted rate.
        QCOMPARE(window.cboVAT->findData(r.vat27) >= 0, true);
        window.onBtnSave();
        if (!deleted) {
            QVERIFY2(messages.contains(QStringLiteral("Saved successfully")), qPrintable(messages.all()));
            return;
        }
        QCOMPARE(messages.messages.size(), 1);
        // The item is named by what stands in the form's name field, as it has not been stored
        // yet.
        QCOMPARE(messages.messages.first().text,
                 QStringLiteral("The VAT rate chosen for the item \"Fúrógép\" was deleted on another workstation, so the item "
                                "was not saved. Choose another VAT rate."));
        QCOMPARE(Items::value(QStringLiteral("SELECT COUNT(*) FROM TTORZS")).toInt(), 0);
    }

    // The picker's Select with no article chosen hands nothing over: a line it was opened for
    // keeps what it holds.
    void selectWithoutArticleIsRefused()
    {
        if (!Items::useDatabase(QStringLiteral("QSQLITE")))
            return;
        MessageRecorder messages;
        TrunkItemEditorDlg window(&TB::mainDbConnection);
        QSignalSpy picked(&window, &TrunkItemEditorDlg::itemSelect);
        // Called on a window that has loaded nothing and has no result row selected. The slot is
        // called directly, so it has to refuse by itself and cannot rely on the button's state.
        window.btnSelect->setEnabled(true);
        window.onBtnSelect();
        QCOMPARE(picked.count(), 0);
        QVERIFY2(messages.contains(QStringLiteral("Choose an article first")), qPrintable(messages.all()));
    }

    void hungarianTexts()
    {
        if (!Items::useDatabase(QStringLiteral("QSQLITE")))
            return;
        QTranslator translator;
        QVERIFY(translator.load(TestPaths::runtimeDir() + QStringLiteral("/tallowbridge_hu.qm")));
        // Installed before the windows are built, because they take their texts while being
        // constructed.
        QCoreApplication::installTranslator(&translator);
        // The name table is global and was filled in English by initTestCase. It is filled again
        // in Hungarian, copied and put back before anything is compared, so a failed comparison
        // cannot leave Hungarian names to the tests that follow.
        const QMap<int, QString> englishTypes = TB::propertyTypeNames;
        TB::propertyTypeNames.clear();
        TB::initPropertyTypeNames();
        const QMap<int, QString> types = TB::propertyTypeNames;
        TB::propertyTypeNames = englishTypes;
        QString title, caption, message, searchCaption;
        {
            TrunkItemEditorDlg window(&TB::mainDbConnection);
            title = window.windowTitle();
            caption = window.lblSupplier->text();
            window.edStorageCode->clear();
            window.validate(message);
            searchCaption = window.searchPanel()->twProperties->item(0, 0)->text();
        }
        TB::TrunkPropertyListDlg properties;
        const QString propertiesTitle = properties.windowTitle();
        // All texts have been collected by now. QCOMPARE leaves the function when it fails, so the
        // translator is removed before the first comparison.
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(title, QStringLiteral("Cikktörzs"));
        // Required fields are marked; every missing one is named, the storage code first.
        QCOMPARE(caption, QStringLiteral("Szállító *"));
        // The form is empty, so further messages follow; only the first line and its line break
        // are compared.
        QVERIFY2(message.startsWith(QStringLiteral("A raktári kód nem lehet üres!\n")), qPrintable(message));
        QCOMPARE(searchCaption, QStringLiteral("Raktári kód (így kezdődik)"));
        QCOMPARE(propertiesTitle, QStringLiteral("Különleges tulajdonságok"));
        // QMap returns its values in the order of the keys, so this also fixes which number stands
        // for which type.
        QCOMPARE(types.values(),
                 (QStringList{QStringLiteral("Nincs megadva"), QStringLiteral("Szöveg"), QStringLiteral("Egész szám"),
                              QStringLiteral("Tört szám"), QStringLiteral("Dátum"), QStringLiteral("Időpont")}));
    }

    // The main window's actions open the item window, with the workspace for its pickers, and
    // the list of the property definitions.
    void mainWindowActions()
    {
        if (!Items::useDatabase(QStringLiteral("QSQLITE")))
            return;
        ScratchHome home;
        // The settings file lies in a scratch folder, so the main window neither reads nor changes
        // the settings of whoever runs the tests.
        QSettings ini(home.path() + QStringLiteral("/test.ini"), QSettings::IniFormat);
        // A global pointer to a local object. The inner block destroys the main window while the
        // settings still exist, and the pointer is cleared at the end, before "ini" goes away.
        TB::settings.iniSettings = &ini;
        {
            TB::MainWindows window(&ini);
            window.enableLoginActions(true);
            auto* workspace = window.findChild<TB::ImgWorkspace*>();
            QVERIFY(workspace);
            QVERIFY(window.actionItems->isEnabled());
            QVERIFY(window.actionSpecial_properties->isEnabled());
            window.actionItems->trigger();
            auto* items = qobject_cast<TrunkItemEditorDlg*>(workspace->subWindowList().last());
            QVERIFY(items);
            QCOMPARE(items->workspace, static_cast<QMdiArea*>(workspace));
            // Opened from the menu there is no one to hand an article to, so Select is off.
            QVERIFY(!items->btnSelect->isEnabled());
            window.actionSpecial_properties->trigger();
            QCOMPARE(workspace->subWindowList().last()->windowTitle(), QStringLiteral("Trunk Property List"));
            // The item window is already open, so the action brings it forward. The workspace
            // still holds two windows, the items and the property list, not three.
            window.actionItems->trigger();
            QCOMPARE(workspace->subWindowList().size(), 2);
        }
        TB::settings.iniSettings = nullptr;
    }
};
// The class carries Q_OBJECT but is declared in a .cpp, so its meta-object code has to be included
// at the end of this same source; without that include the test would not link.
TB_REGISTER_TEST(ItemWindowTest)

#include "tst_ItemWindow.moc"
