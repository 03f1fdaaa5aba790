/*
 * Saves invoices through the document model into a test database, exports them with
 * TaxOfficeExport and compares the XML with what was issued. The fixture in Docs provides the
 * company, the database and the current day, which matters because numbers are given in the order
 * of saving and no document is dated ahead of that day. Most tests go from a saved invoice through
 * exportValidYear() to a map of texts by element path, and need xmllint for it. The others check
 * which invoices are selected and that a failed export leaves the earlier file untouched.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "AuditTestSupport.h"
#include "DocumentFixture.h"
#include "TB/audit/TaxOfficeExport.h"
#include "TB/document/DocumentTotals.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/Issuer.h"
#include "TB/numbers/DecimalText.h"
#include "TB/numbers/Money.h"
#include "TB/reporting/NAVOnlineInvoiceXML.h"

#include <QTemporaryDir>
#include <QtTest>
#include <functional>

using namespace AuditFiles;
using TB::TaxOfficeExport;

using Texts = QMap<QString, QString>;
// The alias is needed here: the comma between the template arguments would otherwise split the
// macro's argument in two.
Q_DECLARE_METATYPE(Texts)
using Edit = std::function<void(TB::Document&)>;
// Lets a data row carry a function that changes the invoice before it is saved, see
// unusualTexts().
Q_DECLARE_METATYPE(Edit)

namespace {

// An invoice of the fixture issued on the day, its parties with complete addresses.
TB::Document invoiceOn(const QDate& day, int format = 1005)
{
    // The dates hang on the day of issue: for 2024-03-05 the fulfilment is 2024-03-04 and the
    // payment is due on 2024-03-13, the values that invoiceMapping() expects.
    TB::Document invoice = Docs::invoice(2);
    invoice.setIssueDate(day);
    invoice.setFulfilmentDate(day.addDays(-1));
    invoice.setPaymentDueDate(day.addDays(8));
    invoice.setFormatId(format);
    // A reference into the invoice, so the assignments below change the document itself. The town
    // and the tax number stay as the fixture set them.
    TB::DocumentParty& customer = invoice.customer();
    customer.publicPlaceName = QStringLiteral("Piac");
    customer.publicPlaceType = QStringLiteral("tér");
    customer.houseNumber = QStringLiteral("2");
    customer.building = QStringLiteral("B");
    customer.floor = QStringLiteral("3");
    customer.door = QStringLiteral("12");
    customer.bankAccount = QStringLiteral("22222222-33333333");
    // The first line is 3 x 1000; with 10 percent off it comes to 2700 net, or 900 a piece. Tests
    // that need plain amounts replace the lines.
    TB::DocumentItem& candle = invoice.items()[0];
    candle.setStatisticalCode(QStringLiteral("3406"));
    candle.setDiscountPercent(10);
    // Two remarks, which the export joins to the name as "Gyertya (piros || illatos & <nagy>)".
    // The & and the angle brackets show whether texts are escaped in the XML.
    candle.remarkLines() << QStringLiteral("piros") << QStringLiteral("illatos & <nagy>");
    return invoice;
}

// Saved on its day at the latest: no document is issued ahead of today.
TB::Document savedInvoiceOn(const QDate& day, int format = 1005)
{
    // The day is moved forward when the invoice is later than today and is left alone otherwise.
    // Saving in ascending order of dates thus drags the current day along, while a test that sets
    // a late day first can save earlier invoices after it.
    TB::Document invoice = invoiceOn(day, format);
    if (day > TB::currentDateTime().date())
        Docs::setToday(day);
    // The document that was saved is also the one returned, so a test can hand it on, for example
    // to be cancelled.
    Docs::save(invoice);
    return invoice;
}

// Keeps the order of the selection, so that comparing the result with a list checks the order as
// well.
QStringList numbers(const QList<TaxOfficeExport::SelectedInvoice>& invoices)
{
    QStringList result;
    for (const auto& invoice : invoices)
        result << invoice.number;
    return result;
}

// Exports the invoices of the year by number into a fresh file; its element texts.
QMap<QString, QStringList> exportYear(const QString& path, QString& error)
{
    // The year is fixed: the callers issue their invoices in 2024 and stay below number 100. A
    // failed export gives an empty map, and the reason is left in error.
    TaxOfficeExport exporter;
    exporter.setNumbers(2024, QStringLiteral("1"), QStringLiteral("99"));
    int exported = 0;
    if (!exporter.exportToFile(Docs::db(), path, exported, error))
        return {};
    return elementTexts(readFile(path));
}

// exportYear, which must succeed and write a file that passes the structural check.
void exportValidYear(const QString& path, QMap<QString, QStringList>& texts)
{
    // The result comes back through a parameter because QVERIFY2 needs a function that returns
    // nothing. A failure in here ends this helper alone, so callers ask QTest::currentTestFailed()
    // before they go on.
    QString error;
    texts = exportYear(path, error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Runs xmllint, hence the callers skip their test beforehand when it is not installed.
    const auto [valid, messages] = validate(path);
    QVERIFY2(valid, qPrintable(messages));
}

} // namespace

// Tests of the audit export, from the choice of invoices to the content of the file. Each row
// starts with a company set up afresh and its own database, so the numbering begins at SZ
// 2024/00001 and expected numbers can be written out in full.
class AuditExportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before each row. The settings changed here are the program's global ones,
    // so they must follow setUpCompany() and be undone by cleanup().
    void init()
    {
        Docs::setUpCompany();
        // The seller's complete address, as the invoices take it from the company.
        TB::settings.setCountry(QStringLiteral("Magyarország"));
        // Expected again as kozadoszam in the file.
        TB::settings.taxNumberEU = QStringLiteral("HU12345678");
    }
    // Runs after failed and skipped rows too, so global settings changed by one row do not reach
    // the next.
    void cleanup() { Docs::tearDown(); }

    // Provides the driver column: the selection is a database query, so it is tried on the
    // different drivers.
    void selection_data() { addDriverRows(); }
    // The numbered invoices of the range, every subtype, in the order of their rows; nothing of
    // the days around it, no unnumbered save and no other kind of document.
    void selection()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;

        // Entered afterwards, on the first of April.
        Docs::setToday(QDate(2024, 4, 1));
        // The first number, 00001, goes to the last day of February; it must be missing from the
        // March selections.
        savedInvoiceOn(QDate(2024, 2, 29));
        // Number 00002, on the first day of the month: the lower bound belongs to the range.
        savedInvoiceOn(QDate(2024, 3, 1));
        // A delivery note dated within March. It is saved like the invoices, yet no case expects
        // it in its selection.
        TB::Document note = Docs::ofKind(TB::Document::BusinessDocument, TB::Document::DeliveryNote);
        note.setIssueDate(QDate(2024, 3, 10));
        note.setFormatId(2002);
        QVERIFY(Docs::save(note));
        // A pattern is another kind of document, also dated within the range and also left out.
        TB::Document pattern = Docs::ofKind(TB::Document::Pattern, TB::Document::Normal);
        pattern.setIssueDate(QDate(2024, 3, 10));
        QVERIFY(Docs::save(pattern));
        // An invoice put aside to be continued. It lies in March but carries a negative serial
        // number, so it has not been issued and must not be selected.
        TB::Document toContinue = invoiceOn(QDate(2024, 3, 12));
        QVERIFY(Docs::save(toContinue, true));
        QVERIFY(toContinue.serialNumber() < 0);
        // Number 00003, which is cancelled further down. It stays in the selection beside its
        // storno.
        TB::Document cancelled = savedInvoiceOn(QDate(2024, 3, 15));
        TB::Document headerOnly = invoiceOn(QDate(2024, 3, 16));
        QString error;
        // Saved with other options than Docs::save() uses, which leaves the serial number at 0. An
        // invoice without a number is left out although its date fits.
        QVERIFY2(TB::Issuer::save(headerOnly, {false, true, false}, Docs::db(), error), qPrintable(error));
        QCOMPARE(headerOnly.serialNumber(), 0);
        // Numbers 00004 and 00005, on either side of the month's end.
        savedInvoiceOn(QDate(2024, 3, 31));
        savedInvoiceOn(QDate(2024, 4, 1));
        // The day is set back before the cancelling, so the storno is dated 2024-03-20. It gets
        // number 00006, the last one, but belongs to March: the month gives 2, 3, 4 and 6, and the
        // range from 31 March to 1 April gives 4 and 5.
        Docs::setToday(QDate(2024, 3, 20));
        QString stornoNumber;
        int stornoId = 0;
        QVERIFY2(TB::Issuer::cancel(cancelled, Docs::db(), stornoNumber, stornoId, error), qPrintable(error));
        QCOMPARE(stornoNumber, QStringLiteral("SZ 2024/00006")); // as printed

        // One selection and its outcome. The flag byDate decides whether the two days or the year
        // with its two numbers are used; the other fields stay empty. An expected error goes with
        // an empty list.
        struct Case
        {
            const char* name;
            bool byDate;
            QDate first;
            QDate last;
            int year;
            QString firstNumber;
            QString lastNumber;
            QStringList expected;
            QString error;
        };
        // The same answer for letters, an empty field and a decimal number. Blanks around a number
        // are accepted, as the case with " 5 " shows.
        const QString wholeNumbers = QStringLiteral("The invoice numbers must be whole numbers.");
        const QList<Case> cases{
            {"month, first and last day in",
             true,
             {2024, 3, 1},
             {2024, 3, 31},
             0,
             {},
             {},
             {"SZ 2024/00002", "SZ 2024/00003", "SZ 2024/00004", "SZ 2024/00006"},
             {}},
            {"one day", true, {2024, 3, 1}, {2024, 3, 1}, 0, {}, {}, {"SZ 2024/00002"}, {}},
            {"across a month end", true, {2024, 3, 31}, {2024, 4, 1}, 0, {}, {}, {"SZ 2024/00004", "SZ 2024/00005"}, {}},
            {"days without invoices", true, {2024, 4, 2}, {2024, 4, 30}, 0, {}, {}, {}, {}},
            {"numbers", false, {}, {}, 2024, "2", "4", {"SZ 2024/00002", "SZ 2024/00003", "SZ 2024/00004"}, {}},
            {"numbers with blanks around", false, {}, {}, 2024, " 5 ", "6", {"SZ 2024/00005", "SZ 2024/00006"}, {}},
            {"another year", false, {}, {}, 2023, "1", "9", {}, {}},
            {"letters", false, {}, {}, 2024, "abc", "4", {}, wholeNumbers},
            {"empty number", false, {}, {}, 2024, "1", "", {}, wholeNumbers},
            {"decimal number", false, {}, {}, 2024, "1.5", "4", {}, wholeNumbers},
            {"first above last",
             false,
             {},
             {},
             2024,
             "4",
             "2",
             {},
             QStringLiteral("The first invoice number is greater than the last one.")},
        };
        for (const Case& c : cases) {
            // A new exporter for each case, so that no period or number range is left over from
            // the one before.
            TaxOfficeExport exporter;
            if (c.byDate)
                exporter.setPeriod(c.first, c.last);
            else
                exporter.setNumbers(c.year, c.firstNumber, c.lastNumber);
            QList<TaxOfficeExport::SelectedInvoice> selected;
            QString selectError;
            // Finding nothing is a success here: days without invoices give an empty list and no
            // error. It is exportToFile() that refuses an empty range, see
            // failedRunWritesNothing().
            const bool selectedOk = exporter.selectInvoices(Docs::db(), selected, selectError);
            QVERIFY2(selectedOk == c.error.isEmpty(), c.name);
            QVERIFY2(selectError == c.error, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), selectError)));
            // The case's name is put into the message, since the loop runs within one test row and
            // Qt Test would not say which case failed.
            QVERIFY2(numbers(selected) == c.expected,
                     qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), numbers(selected).join(QLatin1Char(',')))));
        }
    }

    // The same two invoices are chosen in two ways. By date the header repeats the days asked for,
    // 1 to 31 March; by number it takes the issue dates of the first and the last invoice, 4 and
    // 30 March.
    void exportedPeriod_data()
    {
        QTest::addColumn<bool>("byDate");
        QTest::addColumn<Texts>("expected");
        QTest::newRow("dates: the period asked for")
            << true << Texts{{"export_datuma", "2024-04-02"},      {"export_szla_db", "2"},
                             {"kezdo_ido", "2024-03-01"},          {"zaro_ido", "2024-03-31"},
                             {"kezdo_szla_szam", "SZ 2024/00002"}, {"zaro_szla_szam", "SZ 2024/00003"}};
        QTest::newRow("numbers: the first and last invoice")
            << false << Texts{{"export_datuma", "2024-04-02"},      {"export_szla_db", "2"},
                              {"kezdo_ido", "2024-03-04"},          {"zaro_ido", "2024-03-30"},
                              {"kezdo_szla_szam", "SZ 2024/00002"}, {"zaro_szla_szam", "SZ 2024/00003"}};
    }
    // The period and numbers of the file's header; the file passes the structural check.
    void exportedPeriod()
    {
        if (!haveXmllint())
            QSKIP("xmllint is not installed");
        QFETCH(bool, byDate);
        QFETCH(Texts, expected);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // Saved in order of their dates, so they become numbers 1 to 3. The one of February lies
        // outside both selections and shows that the count of 2 is not simply the number of rows.
        for (const QDate& day : {QDate(2024, 2, 20), QDate(2024, 3, 4), QDate(2024, 3, 30)})
            savedInvoiceOn(day);
        // A day later than the last invoice, so that the date of the export can be told from the
        // dates of the period.
        Docs::setToday(QDate(2024, 4, 2));

        TaxOfficeExport exporter;
        if (byDate)
            exporter.setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
        else
            exporter.setNumbers(2024, QStringLiteral("2"), QStringLiteral("3"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("audit.xml"));
        int exported = 0;
        QString error;
        QVERIFY2(exporter.exportToFile(Docs::db(), path, exported, error), qPrintable(error));
        QCOMPARE(exported, 2);
        const auto [valid, messages] = validate(path);
        QVERIFY2(valid, qPrintable(messages));
        const QMap<QString, QStringList> texts = elementTexts(readFile(path));
        // The whole list is compared, so a header element must occur exactly once with this value.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(texts.value(it.key()), QStringList{it.value()});
        // The chosen invoices themselves, in the order of their numbers.
        QCOMPARE(texts.value(QStringLiteral("szamla/fejlec/szlasorszam")),
                 (QStringList{QStringLiteral("SZ 2024/00002"), QStringLiteral("SZ 2024/00003")}));
    }

    // Each row sets the company's options and a format, and lists the texts expected and the
    // elements that must be missing. What the rows share stands in one map, which a row extends or
    // overrides.
    void invoiceMapping_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("taxPolicy");
        QTest::addColumn<bool>("cashAccounting");
        QTest::addColumn<bool>("singleEntrepreneur");
        QTest::addColumn<Texts>("expected");
        QTest::addColumn<QStringList>("absent");

        // Lines: 3 x 1000 less 10 % and 2 x 125.50, both at 27 %: net 2951.00, VAT 796.77.
        const Texts common{
            {"szamla/fejlec/szlasorszam", "SZ 2024/00001"},
            {"szamla/fejlec/szlatipus", "1"},
            {"szamla/fejlec/szladatum", "2024-03-05"},
            {"szamla/fejlec/teljdatum", "2024-03-04"},
            {"szamla/szamlakibocsato/adoszam", "12345678-2-41"},
            {"szamla/szamlakibocsato/kozadoszam", "HU12345678"},
            {"szamla/szamlakibocsato/nev", "Faggyú Kft."},
            {"szamla/szamlakibocsato/cim/iranyitoszam", "1111"},
            {"szamla/szamlakibocsato/cim/telepules", "Budapest (Magyarország)"},
            {"szamla/szamlakibocsato/cim/kozterulet_neve", "Fő"},
            {"szamla/szamlakibocsato/cim/kozterulet_jellege", "utca"},
            {"szamla/szamlakibocsato/cim/hazszam", "1"},
            {"szamla/vevo/adoszam", "87654321-1-09"},
            {"szamla/vevo/nev", "Alfa Kft."},
            {"szamla/vevo/cim/telepules", "Debrecen ()"},
            {"szamla/vevo/cim/epulet", "B"},
            {"szamla/vevo/cim/szint", "3"},
            {"szamla/vevo/cim/ajto", "12"},
            {"szamla/termek_szolgaltatas_tetelek/termeknev", "Gyertya (piros || illatos & <nagy>)"},
            {"szamla/termek_szolgaltatas_tetelek/besorszam", "3406"},
            {"szamla/termek_szolgaltatas_tetelek/menny", "3.00"},
            {"szamla/termek_szolgaltatas_tetelek/mertekegys", "db"},
            {"szamla/termek_szolgaltatas_tetelek/kozv_szolgaltatas", "0"},
            {"szamla/termek_szolgaltatas_tetelek/nettoar", "2700.00"},
            {"szamla/termek_szolgaltatas_tetelek/nettoegysar", "900.00"},
            {"szamla/termek_szolgaltatas_tetelek/adokulcs", "27.00"},
            {"szamla/termek_szolgaltatas_tetelek/adoertek", "729.00"},
            {"szamla/termek_szolgaltatas_tetelek/bruttoar", "3429.00"},
            {"szamla/termek_szolgaltatas_tetelek/arengedm", "10.00"},
            {"szamla/termek_szolgaltatas_tetelek/vkistag", "0.00"},
            {"szamla/nem_kotelezo/fiz_hatarido", "2024-03-13"},
            {"szamla/nem_kotelezo/fiz_mod", "Készpénz"},
            {"szamla/nem_kotelezo/penznem", "Ft"},
            {"szamla/nem_kotelezo/szla_forma", "papír alapon továbbított számla"},
            {"szamla/nem_kotelezo/kibocsato_bankszla", "11111111-22222222-33333333"},
            {"szamla/nem_kotelezo/befogado_bankszla", "22222222-33333333"},
            {"szamla/osszesites/afarovat/nettoar", "2951.00"},
        };
        // The rate's row as the invoice's totals give it: in whole forints where the format rounds.
        const Texts wholeRow{{"szamla/osszesites/afarovat/adokulcs", "27.00"},
                             {"szamla/osszesites/afarovat/adoertek", "797.00"},
                             {"szamla/osszesites/afarovat/bruttoar", "3748.00"}};
        // Elements that none of the rows may produce. One of them, the number of the original
        // invoice, does appear for a storno, which storno() checks.
        const QStringList neverWritten{"szamla/kepviselo/nev", "szamla/modosito_szla/eredeti_sorszam",
                                       "szamla/gyujto_szla/gyujtocsopo_ossz", "szamla/termek_szolgaltatas_tetelek/vellenertek",
                                       "szamla/osszesites/vegosszeg/afa_tartalom"};
        // Inserting a map replaces the values of keys that exist, so a later part wins over the
        // common one: the seller's name becomes "Faggyú Gyula" for the entrepreneur, and the rate
        // 27.00 becomes 0.00 under reverse charge.
        const auto with = [&common](std::initializer_list<Texts> parts) {
            Texts texts = common;
            for (const Texts& part : parts)
                texts.insert(part);
            return texts;
        };
        // The flag is written as 0 when the seller is no single entrepreneur, while the name and
        // registration elements are left out altogether.
        const Texts notSingle{{"szamla/szamlakibocsato/egyeni_vallalkozo", "0"}};
        const QStringList singleData{"szamla/szamlakibocsato/ev_neve", "szamla/szamlakibocsato/ev_nyilv_tart_szam"};
        // Both clauses, for rows where neither applies. A row with one of them lists the other by
        // itself.
        const QStringList clauses{"szamla/zaradekok/ford_ado", "szamla/zaradekok/penzforgelsz"};

        // The VAT of 796.77 is rounded to 797 in the rate's row and in the totals, so the gross is
        // 2951 + 797 = 3748. The line above it keeps its exact 729.00.
        QTest::newRow("small taxpayer, cash accounting, cash rounding")
            << 1006 << "KATA" << true << false
            << with({notSingle, wholeRow,
                     Texts{{"szamla/szamlakibocsato/kisadozo", "1"},
                           {"szamla/zaradekok/penzforgelsz", "1"},
                           {"szamla/osszesites/vegosszeg/nettoarossz", "2951.00"},
                           {"szamla/osszesites/vegosszeg/afaertekossz", "797.00"},
                           {"szamla/osszesites/vegosszeg/bruttoarossz", "3748.00"}}})
            << neverWritten + singleData + QStringList{"szamla/zaradekok/ford_ado"};
        // The policy is compared with its letters as they are: "kata" does not make a small
        // taxpayer, so the flag is 0. Without rounding the totals keep the fillér: 2951.00 +
        // 796.77 = 3747.77.
        QTest::newRow("policy in other letters, not rounded")
            << 1105 << "kata" << false << false
            << with({notSingle, Texts{{"szamla/szamlakibocsato/kisadozo", "0"},
                                      {"szamla/osszesites/afarovat/adokulcs", "27.00"},
                                      {"szamla/osszesites/afarovat/adoertek", "796.77"},
                                      {"szamla/osszesites/afarovat/bruttoar", "3747.77"},
                                      {"szamla/osszesites/vegosszeg/nettoarossz", "2951.00"},
                                      {"szamla/osszesites/vegosszeg/afaertekossz", "796.77"},
                                      {"szamla/osszesites/vegosszeg/bruttoarossz", "3747.77"}}})
            << neverWritten + singleData + clauses;
        // The entrepreneur's name appears twice, as the seller's name and in an element of its
        // own. This row must not list singleData among the missing elements, nor take over
        // notSingle.
        QTest::newRow("single entrepreneur") << 1005 << "DEFAULT" << false << true
                                             << with({wholeRow, Texts{{"szamla/szamlakibocsato/kisadozo", "0"},
                                                                      {"szamla/szamlakibocsato/nev", "Faggyú Gyula"},
                                                                      {"szamla/szamlakibocsato/egyeni_vallalkozo", "1"},
                                                                      {"szamla/szamlakibocsato/ev_neve", "Faggyú Gyula"},
                                                                      {"szamla/szamlakibocsato/ev_nyilv_tart_szam", "EV-123456"},
                                                                      {"szamla/osszesites/vegosszeg/bruttoarossz", "3748.00"}}})
                                             << neverWritten + clauses;
        // Starts from a copy of notSingle and is shared by the three reverse charge rows, whose
        // formats differ but whose amounts must not. With no VAT the gross equals the net, 2700.00
        // on the first line and 2951.00 in total.
        Texts reverseCharge = notSingle;
        // The buyer accounts for the VAT: none on the lines, the row and the totals.
        reverseCharge.insert(Texts{{"szamla/zaradekok/ford_ado", "1"},
                                   {"szamla/termek_szolgaltatas_tetelek/adokulcs", "0.00"},
                                   {"szamla/termek_szolgaltatas_tetelek/adoertek", "0.00"},
                                   {"szamla/termek_szolgaltatas_tetelek/bruttoar", "2700.00"},
                                   {"szamla/osszesites/afarovat/adokulcs", "0.00"},
                                   {"szamla/osszesites/afarovat/adoertek", "0.00"},
                                   {"szamla/osszesites/afarovat/bruttoar", "2951.00"},
                                   {"szamla/osszesites/vegosszeg/nettoarossz", "2951.00"},
                                   {"szamla/osszesites/vegosszeg/afaertekossz", "0.00"},
                                   {"szamla/osszesites/vegosszeg/bruttoarossz", "2951.00"}});
        QTest::newRow("reverse charge, 2019 layouts") << 1207 << "DEFAULT" << false << false << with({reverseCharge})
                                                      << neverWritten + singleData + QStringList{"szamla/zaradekok/penzforgelsz"};
        // Reverse charge and cash accounting together: both clauses are written, so neither is
        // listed as missing.
        QTest::newRow("reverse charge, older layouts, cash accounting")
            << 1203 << "DEFAULT" << true << false << with({reverseCharge, Texts{{"szamla/zaradekok/penzforgelsz", "1"}}})
            << neverWritten + singleData;
        QTest::newRow("reverse charge, partner-system layouts, not rounded")
            << 10205 << "DEFAULT" << false << false << with({reverseCharge})
            << neverWritten + singleData + QStringList{"szamla/zaradekok/penzforgelsz"};
    }
    // One invoice saved through the document model and exported: what each element holds and
    // which are left out; the file passes the structural check.
    void invoiceMapping()
    {
        if (!haveXmllint())
            QSKIP("xmllint is not installed");
        QFETCH(int, format);
        QFETCH(QString, taxPolicy);
        QFETCH(bool, cashAccounting);
        QFETCH(bool, singleEntrepreneur);
        QFETCH(Texts, expected);
        QFETCH(QStringList, absent);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // The options are set before the invoice is saved, as it takes its seller's data at that
        // moment.
        TB::settings.setTaxPolicy(taxPolicy);
        TB::settings.setCashAccounting(cashAccounting);
        TB::settings.setSingleEntrepreneur(singleEntrepreneur);
        // The entrepreneur's own name and registration, which the invoice takes as its seller's.
        if (singleEntrepreneur) {
            TB::settings.companyName = QStringLiteral("Faggyú Gyula");
            TB::settings.registrationId = QStringLiteral("EV-123456");
        }
        // The settings are also stored in the database; setting them in memory alone would not do,
        // see entrepreneurAsIssued().
        QVERIFY(storeSettings(TB::settings));
        savedInvoiceOn(QDate(2024, 3, 5), format);

        QTemporaryDir dir;
        QMap<QString, QStringList> texts;
        exportValidYear(dir.filePath(QStringLiteral("audit.xml")), texts);
        // The helper's own checks cannot end this function, so it has to stop here itself;
        // otherwise the comparisons below would add misleading failures.
        if (QTest::currentTestFailed())
            return;
        // Only the first text of each path is compared, which for the line elements means the
        // first line, the discounted candles. The message shows all texts of the path.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QVERIFY2(texts.value(it.key()).value(0) == it.value(),
                     qPrintable(it.key() + QStringLiteral(": ") + texts.value(it.key()).join(QLatin1Char('|'))));
        // An empty element would be found in the map too, so this demands that the element is not
        // written at all.
        for (const QString& path : absent)
            QVERIFY2(!texts.contains(path), qPrintable(path));
        // The second line has no remarks, and its name stands without brackets.
        QCOMPARE(texts.value(QStringLiteral("szamla/termek_szolgaltatas_tetelek/termeknev")).value(1), QStringLiteral("Kanóc"));
    }

    // Amounts are given as flat lists of texts, four for each line, in the form in which the test
    // collects them from the file.
    void storedAndReported_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("secondPrice");
        QTest::addColumn<QStringList>("totals"); // net, VAT, gross
        QTest::addColumn<QStringList>("row");    // rate, net, VAT, gross
        QTest::addColumn<QStringList>("lines");  // rate, net, VAT, gross of each line
        // VAT 810 + 67.77 that the buyer accounts for: none on the invoice.
        QTest::newRow("reverse charge, cash rounding")
            << 1207 << 251.0 << QStringList{"3251.00", "0.00", "3251.00"} << QStringList{"0.00", "3251.00", "0.00", "3251.00"}
            << QStringList{"0.00", "3000.00", "0.00", "3000.00", "0.00", "251.00", "0.00", "251.00"};
        // VAT 810 + 68.85 = 878.85, 879 in whole forints; the gross 4134, of which 4135 is payable.
        QTest::newRow("cash rounding to 5 Ft")
            << 1006 << 255.0 << QStringList{"3255.00", "879.00", "4134.00"}
            << QStringList{"27.00", "3255.00", "879.00", "4134.00"}
            << QStringList{"27.00", "3000.00", "810.00", "3810.00", "27.00", "255.00", "68.85", "323.85"};
    }
    // The file's totals, VAT rows and lines say what the stored invoice totals to and what its
    // invoice data reports.
    void storedAndReported()
    {
        if (!haveXmllint())
            QSKIP("xmllint is not installed");
        QFETCH(int, format);
        QFETCH(double, secondPrice);
        QFETCH(QStringList, totals);
        QFETCH(QStringList, row);
        QFETCH(QStringList, lines);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // The prepared lines with their discount and remarks are replaced, so that the amounts
        // follow from price and quantity alone: 3 x 1000 and one piece at the row's second price.
        TB::Document invoice = invoiceOn(QDate(2024, 3, 5), format);
        invoice.items().clear();
        invoice.items().append(Docs::line(QStringLiteral("Gyertya"), 1000, 3));
        invoice.items().append(Docs::line(QStringLiteral("Kanóc"), secondPrice, 1));
        QVERIFY(Docs::save(invoice));

        QTemporaryDir dir;
        QMap<QString, QStringList> file;
        exportValidYear(dir.filePath(QStringLiteral("audit.xml")), file);
        if (QTest::currentTestFailed())
            return;
        // Turns the columns of the file into rows: the first text of each path, then the second of
        // each, and so on. Rates 27.00 and 27.00 with nets 3000.00 and 255.00 become 27.00,
        // 3000.00, 27.00, 255.00. The number of rows comes from the first path; a path with fewer
        // texts gives empty ones, which then fail the comparison.
        const auto values = [&file](std::initializer_list<const char*> paths) {
            QList<QStringList> columns;
            for (const char* path : paths)
                columns << file.value(QStringLiteral("szamla/") + QLatin1String(path));
            QStringList texts;
            for (qsizetype i = 0; i < columns.first().size(); ++i)
                for (const QStringList& column : std::as_const(columns))
                    texts << column.value(i);
            return texts;
        };
        QCOMPARE(values({"osszesites/vegosszeg/nettoarossz", "osszesites/vegosszeg/afaertekossz",
                         "osszesites/vegosszeg/bruttoarossz"}),
                 totals);
        QCOMPARE(values({"osszesites/afarovat/adokulcs", "osszesites/afarovat/nettoar", "osszesites/afarovat/adoertek",
                         "osszesites/afarovat/bruttoar"}),
                 row);
        QCOMPARE(values({"termek_szolgaltatas_tetelek/adokulcs", "termek_szolgaltatas_tetelek/nettoar",
                         "termek_szolgaltatas_tetelek/adoertek", "termek_szolgaltatas_tetelek/bruttoar"}),
                 lines);

        // The stored invoice, loaded as every window and the sender load it.
        TB::Document stored;
        QString error;
        // Loaded from the database instead of using the document in memory, so the comparison
        // covers what was really stored.
        QVERIFY2(stored.loadFromDB(invoice.getId(), true, true, Docs::db(), error), qPrintable(error));
        const TB::DocumentTotals storedTotals = stored.totals();
        const auto amount = [](double value) { return TB::decimalText(value, 2); };
        // The numbers are brought to two decimals, the form of the expected texts, before they are
        // compared.
        QCOMPARE(totals, (QStringList{amount(storedTotals.net()), amount(storedTotals.vat()), amount(storedTotals.gross())}));

        // Its invoice data, as reported.
        QString xml;
        // A return value of 0 means success here; the XML is handed back in the third argument.
        QVERIFY2(TB::NAVOnlineInvoiceXML().doExport(QString(), stored, xml, error) == 0, qPrintable(error));
        const QMap<QString, QStringList> reported = elementTexts(xml.toUtf8());
        // Unlike values(), this goes path by path. The texts are read as numbers and written again
        // with two decimals, so that a different number of decimals in the reported data makes no
        // difference.
        const auto reportedAmounts = [&reported](std::initializer_list<const char*> paths) {
            QStringList texts;
            for (const char* path : paths)
                for (const QString& text : reported.value(QStringLiteral("invoiceMain/invoice/") + QLatin1String(path)))
                    texts << TB::decimalText(text.toDouble(), 2);
            return texts;
        };
        QCOMPARE(
            reportedAmounts({"invoiceSummary/summaryNormal/invoiceNetAmount", "invoiceSummary/summaryNormal/invoiceVatAmount",
                             "invoiceSummary/summaryGrossData/invoiceGrossAmount"}),
            totals);
        // The rate at the head of the row is dropped, as the three paths read here hold amounts
        // only.
        QCOMPARE(reportedAmounts({"invoiceSummary/summaryNormal/summaryByVatRate/vatRateNetData/vatRateNetAmount",
                                  "invoiceSummary/summaryNormal/summaryByVatRate/vatRateVatData/vatRateVatAmount",
                                  "invoiceSummary/summaryNormal/summaryByVatRate/vatRateGrossData/vatRateGrossAmount"}),
                 row.mid(1));
        // Picks the VAT out of each group of four, at positions 2 and 6: 810.00 and 68.85 in the
        // second row. The lines keep their fillér where the total is rounded to 879.
        QStringList lineAmounts;
        for (qsizetype i = 0; i < lines.size(); i += 4)
            lineAmounts << lines.at(i + 2);
        QCOMPARE(reportedAmounts({"invoiceLines/line/lineAmountsNormal/lineVatData/lineVatAmount"}), lineAmounts);
    }

    // The storno names the invoice it cancels; the cancelled invoice is exported as it was
    // issued. The storno's amounts are negative.
    void storno()
    {
        if (!haveXmllint())
            QSKIP("xmllint is not installed");
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // Becomes SZ 2024/00001; the storno takes the next number.
        TB::Document invoice = savedInvoiceOn(QDate(2024, 3, 5));
        QString error;
        QString stornoNumber;
        int stornoId = 0;
        QVERIFY2(TB::Issuer::cancel(invoice, Docs::db(), stornoNumber, stornoId, error), qPrintable(error));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("audit.xml"));
        QMap<QString, QStringList> texts;
        exportValidYear(path, texts);
        if (QTest::currentTestFailed())
            return;
        // Cancelling does not remove the first invoice from the export: both are there, in the
        // order of their numbers.
        QCOMPARE(texts.value(QStringLiteral("szamla/fejlec/szlasorszam")),
                 (QStringList{QStringLiteral("SZ 2024/00001"), QStringLiteral("SZ 2024/00002")}));
        // Type 1 for the invoice, type 4 for its storno.
        QCOMPARE(texts.value(QStringLiteral("szamla/fejlec/szlatipus")), (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
        // A list with a single text, so the cancelled invoice itself carries no reference.
        QCOMPARE(texts.value(QStringLiteral("szamla/modosito_szla/eredeti_sorszam")),
                 QStringList{QStringLiteral("SZ 2024/00001")});
        // The two lines of the invoice, then the storno's with the signs turned.
        QCOMPARE(texts.value(QStringLiteral("szamla/termek_szolgaltatas_tetelek/menny")),
                 (QStringList{QStringLiteral("3.00"), QStringLiteral("2.00"), QStringLiteral("-3.00"), QStringLiteral("-2.00")}));
        QCOMPARE(texts.value(QStringLiteral("szamla/osszesites/vegosszeg/bruttoarossz")),
                 (QStringList{QStringLiteral("3748.00"), QStringLiteral("-3748.00")}));

        // The one modification block sits in the storno, between its lines and its clauses.
        const QByteArray xml = readFile(path);
        // The map of texts does not keep the order of elements with different paths, so positions
        // are looked up in the raw bytes.
        const qsizetype storno = xml.indexOf("<szlasorszam>SZ 2024/00002</szlasorszam>");
        const qsizetype block = xml.indexOf("<modosito_szla>");
        // A text that is not found gives -1 and fails here, before the positions are compared any
        // further.
        QVERIFY(storno > 0 && block > storno);
        // The storno is the last invoice of the file, so the last line and the last clauses belong
        // to it. The block has to lie between the two.
        QVERIFY(block > xml.lastIndexOf("</termek_szolgaltatas_tetelek>") && block < xml.lastIndexOf("<zaradekok"));
    }

    // Three documents are expected: the first invoice, a second one issued after the settings
    // changed, and the storno of the first. The flags have three entries, the names and numbers
    // have one for each document issued by an entrepreneur, hence two where the second comes from
    // a company.
    void entrepreneurAsIssued_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("singleAfter");
        QTest::addColumn<QStringList>("flags");   // egyeni_vallalkozo of the first invoice, the second, the storno of the first
        QTest::addColumn<QStringList>("numbers"); // the ev_nyilv_tart_szam present, in that order
        QTest::addColumn<QStringList>("names");   // the ev_neve present
        const QString first = QStringLiteral("EV-111111"), second = QStringLiteral("EV-222222");
        const QString person = QStringLiteral("Faggyú Gyula"), company = QStringLiteral("Faggyú Kft.");
        for (const QString& driver : TestDatabase::drivers()) {
            // The second invoice has the flag 0 and no name or registration; the storno repeats
            // those of the first invoice.
            QTest::newRow(qPrintable(driver + QStringLiteral(": a company since")))
                << driver << false << QStringList{"1", "0", "1"} << QStringList{first, first} << QStringList{person, person};
            // All three come from an entrepreneur, but the second under the new name and
            // registration number. The storno still carries the old ones.
            QTest::newRow(qPrintable(driver + QStringLiteral(": registered anew")))
                << driver << true << QStringList{"1", "1", "1"} << QStringList{first, second, first}
                << QStringList{person, company, person};
        }
    }
    // The issuer block of the audit file states the single entrepreneur as each invoice was issued
    // and printed, whatever the company's settings became since; a storno as the invoice it cancels.
    void entrepreneurAsIssued()
    {
        if (!haveXmllint())
            QSKIP("xmllint is not installed");
        QFETCH(QString, driver);
        QFETCH(bool, singleAfter);
        QFETCH(QStringList, flags);
        QFETCH(QStringList, numbers);
        QFETCH(QStringList, names);
        if (!Docs::useDatabase(driver))
            return;
        // Set and stored before the first invoice is saved, whose seller is therefore registered
        // as EV-111111.
        TB::settings.setSingleEntrepreneur(true);
        TB::settings.companyName = QStringLiteral("Faggyú Gyula");
        TB::settings.registrationId = QStringLiteral("EV-111111");
        QVERIFY(storeSettings(TB::settings));
        TB::Document issued = savedInvoiceOn(QDate(2024, 3, 5));

        // Changed on another workstation: this one still holds the old settings in memory.
        TB::Settings changed = TB::settings;
        // The changes go into a copy, which is then stored. The global settings keep the old
        // values, so the second invoice can show the new ones only if the save goes by what the
        // database holds.
        changed.setSingleEntrepreneur(singleAfter);
        changed.companyName = QStringLiteral("Faggyú Kft.");
        changed.registrationId = QStringLiteral("EV-222222");
        QVERIFY(storeSettings(changed));
        savedInvoiceOn(QDate(2024, 3, 5));
        QString error;
        QString stornoNumber;
        int stornoId = 0;
        // The first invoice is cancelled after the change, so the storno has to take its seller
        // from that invoice and not from the settings now in force.
        QVERIFY2(TB::Issuer::cancel(issued, Docs::db(), stornoNumber, stornoId, error), qPrintable(error));
        // What this workstation holds does not count either.
        TB::settings.setSingleEntrepreneur(!singleAfter);
        // A number that no expected list contains: were the export to read the settings in memory,
        // it would turn up in the result.
        TB::settings.registrationId = QStringLiteral("EV-333333");

        QTemporaryDir dir;
        QMap<QString, QStringList> texts;
        exportValidYear(dir.filePath(QStringLiteral("audit.xml")), texts);
        if (QTest::currentTestFailed())
            return;
        // Confirms the order on which the three lists below rely.
        QCOMPARE(texts.value(QStringLiteral("szamla/fejlec/szlasorszam")),
                 (QStringList{"SZ 2024/00001", "SZ 2024/00002", "SZ 2024/00003"}));
        QCOMPARE(texts.value(QStringLiteral("szamla/szamlakibocsato/egyeni_vallalkozo")), flags);
        QCOMPARE(texts.value(QStringLiteral("szamla/szamlakibocsato/ev_nyilv_tart_szam")), numbers);
        QCOMPARE(texts.value(QStringLiteral("szamla/szamlakibocsato/ev_neve")), names);
    }

    // Each row either edits the invoice before it is saved or changes its stored row afterwards.
    // It expects either texts in a valid file or a refusal, and leaves the other one empty.
    void unusualTexts_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<QString>("storedChange"); // run on the saved invoice's row
        QTest::addColumn<Texts>("expected");
        QTest::addColumn<QString>("refusal");

        // A line break pasted from a word processor.
        QTest::newRow("vertical tab in the customer's name")
            << Edit([](TB::Document& invoice) { invoice.customer().name = QStringLiteral("Alfa\vKft."); }) << QString()
            << Texts{{"szamla/vevo/nev", "Alfa Kft."}} << QString();
        // An XML reader turns a bare CR LF into LF. The text comes back with its carriage return
        // only if that is written as a character reference.
        QTest::newRow("carriage return in a line name")
            << Edit([](TB::Document& invoice) { invoice.items()[1].setName(QStringLiteral("Kanóc\r\nvastag")); }) << QString()
            << Texts{{"szamla/termek_szolgaltatas_tetelek/termeknev", "Kanóc\r\nvastag"}} << QString();
        // Foreign partners and small villages often have no street name.
        QTest::newRow("customer without street") << Edit([](TB::Document& invoice) {
            // The name of the street is empty and is written as "-", while the house number is
            // kept.
            TB::DocumentParty& customer = invoice.customer();
            customer.publicPlaceName.clear();
            customer.publicPlaceType.clear();
            customer.houseNumber = QStringLiteral("12");
        }) << QString() << Texts{{"szamla/vevo/cim/kozterulet_neve", "-"}, {"szamla/vevo/cim/hazszam", "12"}}
                                                 << QString();
        // The editor asks for a unit and a name, an imported order line may have neither: the
        // invoice is issued and cannot be completed, its period is still exported.
        QTest::newRow("line without unit") << Edit([](TB::Document& invoice) { invoice.items()[1].setUnit(QString()); })
                                           << QString() << Texts{{"szamla/termek_szolgaltatas_tetelek/mertekegys", "-"}}
                                           << QString();
        // A unit of two blanks counts as missing just as an empty name does; both are written as
        // "-".
        QTest::newRow("line of blanks without name") << Edit([](TB::Document& invoice) {
            invoice.items()[1].setName(QString());
            invoice.items()[1].setUnit(QStringLiteral("  "));
        }) << QString()
                                                     << Texts{{"szamla/termek_szolgaltatas_tetelek/termeknev", "-"},
                                                              {"szamla/termek_szolgaltatas_tetelek/mertekegys", "-"}}
                                                     << QString();
        // What the save requires is refused where a stored row lacks it.
        QTest::newRow("stored without the customer's postal code")
            << Edit([](TB::Document&) {}) << QStringLiteral("UPDATE TBIZONYLATFEJ SET FVEVOIRSZ = '' WHERE FAZONOSITO = ?")
            << Texts()
            << "These invoices lack data that the audit file requires, nothing was written: "
               "SZ 2024/00002 (customer's postal code)";
    }
    // Texts as the invoice holds them: the file carries what XML 1.0 can, reads back as written,
    // and passes the structural check, or the export names the invoices and what they lack.
    void unusualTexts()
    {
        if (!haveXmllint())
            QSKIP("xmllint is not installed");
        QFETCH(Edit, edit);
        QFETCH(QString, storedChange);
        QFETCH(Texts, expected);
        QFETCH(QString, refusal);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // An ordinary invoice comes first, so that the edited one is number SZ 2024/00002 and the
        // texts of the two can be told apart.
        savedInvoiceOn(QDate(2024, 3, 4));
        TB::Document invoice = invoiceOn(QDate(2024, 3, 5));
        edit(invoice);
        // The invoice is saved here without savedInvoiceOn(), because the edit has to come between
        // building and saving, so the day must be set by hand.
        Docs::setToday(QDate(2024, 3, 5));
        QVERIFY(Docs::save(invoice));
        // Reaches a state that the save would not accept. The id is bound to the placeholder, so
        // the other invoice is left as it is.
        if (!storedChange.isEmpty())
            QVERIFY(Docs::exec(storedChange, {invoice.getId()}));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("audit.xml"));
        // A file from an earlier run lies at the target, to see whether a refused export touches
        // it.
        const QByteArray previous = QByteArrayLiteral("<szamlak>previous export</szamlak>\n");
        writeFile(path, previous);
        QString error;
        const QMap<QString, QStringList> texts = exportYear(path, error);
        if (!refusal.isEmpty()) {
            // The whole message is compared: it names the invoice and what it lacks. The complete
            // first invoice is not mentioned and not exported either.
            QCOMPARE(error, refusal);
            QCOMPARE(readFile(path), previous);
            return;
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const auto [valid, messages] = validate(path);
        QVERIFY2(valid, qPrintable(messages));
        // The second invoice is the edited one (its last line the last of the file); the first
        // keeps its complete address.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            // At least two texts are required, one from each invoice, so that a value left out for
            // one of them is noticed. The edits concern the customer or the second line, which
            // makes theirs the last text of its path.
            const QStringList written = texts.value(it.key());
            QVERIFY2(written.size() >= 2 && written.last() == it.value(),
                     qPrintable(it.key() + QStringLiteral(": ") + written.join(QLatin1Char('|'))));
        }
        // A street that is missing on one invoice must not change the address of the other.
        QCOMPARE(texts.value(QStringLiteral("szamla/vevo/cim/kozterulet_neve")).first(), QStringLiteral("Piac"));
    }

    // The messages are compared as beginnings. One that ends with a blank has to be followed by a
    // detail, such as the database's own error text.
    void failedRunWritesNothing_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown format") << "format"
                                        << "Invalid invoice format: SZ 2024/00002";
        // Fails at the first invoice already, where the unknown format is noticed at the second.
        QTest::newRow("invoice cannot be loaded") << "load"
                                                  << "Unable to load invoice SZ 2024/00001: ";
        QTest::newRow("selection fails") << "select"
                                         << "Error during SQL query: ";
        QTest::newRow("no invoice in the range") << "empty"
                                                 << "No invoice was found in the chosen range, nothing was written.";
        QTest::newRow("file cannot be written") << "write"
                                                << "Unable to write ";
    }
    // The first failure ends the run with its reason; the previous export stays as it was.
    void failedRunWritesNothing()
    {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        savedInvoiceOn(QDate(2024, 3, 5));
        // The save accepts the unknown format number; it is the export that refuses it.
        savedInvoiceOn(QDate(2024, 3, 6), failure == QLatin1String("format") ? 4711 : 1005);

        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("audit.xml"));
        const QByteArray previous = QByteArrayLiteral("<szamlak>previous export</szamlak>\n");
        writeFile(path, previous);
        TaxOfficeExport exporter;
        exporter.setNumbers(2024, QStringLiteral("1"), QStringLiteral("9"));
        // The table is renamed after the invoices are saved, so that only the loading during the
        // export misses it.
        if (failure == QLatin1String("load"))
            QVERIFY(Docs::exec(QStringLiteral("ALTER TABLE TBIZTETELMEGJEGYZ RENAME TO TBIZTETELMEGJEGYZ_GONE")));
        // The renamed column makes the selecting query fail, before an invoice is loaded.
        if (failure == QLatin1String("select"))
            QVERIFY(Docs::exec(QStringLiteral("ALTER TABLE TBIZONYLATFEJ RENAME COLUMN FSZSZAMELOTAG TO FELOTAG_GONE")));
        // The second call replaces the range set above; nothing was issued in 2025.
        if (failure == QLatin1String("empty"))
            exporter.setNumbers(2025, QStringLiteral("1"), QStringLiteral("9"));
        if (failure == QLatin1String("write")) {
            // A folder cannot be opened as a file to write to. The critical message that goes with
            // it is announced beforehand, and Qt Test fails the row if it does not arrive.
            path = dir.path();
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("^Unable to (open|write)")));
        }

        // Starts at -1, so that the 0 checked below must have been set by the export.
        int exported = -1;
        QString error;
        const bool done = exporter.exportToFile(Docs::db(), path, exported, error);
        // The table and the column get their names back before the result is checked: a failing
        // check returns at once and would leave the schema changed.
        if (failure == QLatin1String("load"))
            QVERIFY(Docs::exec(QStringLiteral("ALTER TABLE TBIZTETELMEGJEGYZ_GONE RENAME TO TBIZTETELMEGJEGYZ")));
        if (failure == QLatin1String("select"))
            QVERIFY(Docs::exec(QStringLiteral("ALTER TABLE TBIZONYLATFEJ RENAME COLUMN FELOTAG_GONE TO FSZSZAMELOTAG")));
        QVERIFY(!done);
        QCOMPARE(exported, 0);
        QVERIFY2(error.startsWith(message), qPrintable(error));
        // "Unable to write " alone would not do, something must follow the blank. A message
        // without a blank at its end, such as the one about the format, may stand as it is.
        QVERIFY2(error.size() > message.size() || !message.endsWith(QLatin1Char(' ')), qPrintable(error));
        // Read by its name in the folder and not through path, which is the folder itself in the
        // row about writing.
        QCOMPARE(readFile(dir.filePath(QStringLiteral("audit.xml"))), previous);
        // The earlier file is the only one, so the failed run has left no half-written or
        // temporary file beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("audit.xml")});
    }
};

// The moc include has to follow the class, since the generated code needs its complete definition.
TB_REGISTER_TEST(AuditExportTest)
#include "tst_AuditExport.moc"
