/*
 * Prints invoices on the VX layouts to temporary PDF files and checks the text read back from
 * them. A test with a _data function takes its rows from there, with the texts the print must or
 * must not show. Apart from longTextsWrap and formatsTheBankAccount, a test builds on
 * Docs::invoice(0), sets the format, adds lines, stores the document with Print::saved and exports
 * it, through printedText or keeping the PDF for further checks. The formats are registered once,
 * in initTestCase. Two tests, statesTheExchangeRate and printsThePartnerForm, also change the
 * stored row between saving and printing.
 */
#include "TestRegistry.h"

#include "PdfTools.h"
#include "PrintFixture.h"
#include "TB/document/Document.h"
#include "VX/BaseDocumentPainterVexo.h"
#include "VX/VexoPainters.h"

#include <QtTest>

namespace {
// printsItsTexts looks for this text on a one-page invoice, signsTheLastPage on each page of a
// long one.
const QString legalText = QStringLiteral("követelményeinek és 260-262.§ előírásainak.");

// The text of a document's PDF, blanks folded; empty (the test failed) when it cannot be printed.
QString printedText(const TB::Document& document)
{
    // The directory is deleted with its contents when dir goes out of scope, so the text has to be
    // read before returning.
    QTemporaryDir dir;
    const QString path = Print::exportPdf(document, dir);
    // Folding turns line breaks into single blanks, so a fragment also matches where the print
    // wraps it. The line structure is lost by this; a test that needs it reads the PDF itself, as
    // printsThePartnerForm does.
    return path.isEmpty() ? QString() : PdfTools::text(path).simplified();
}

// Makes a stored invoice whose length is set by lines. The names count from 1 and the prices from
// 100: 80 lines run from "Tétel 1" at 100 to "Tétel 80" at 179, each with quantity 1 and the
// standard rate.
TB::Document layoutInvoiceOf(int formatId, int lines, const QDate& dueDate)
{
    TB::Document document = Docs::invoice(0);
    document.setFormatId(formatId);
    document.setPaymentDueDate(dueDate);
    for (int i = 0; i < lines; ++i)
        document.items().append(Print::line(QStringLiteral("Tétel %1").arg(i + 1), 100 + i, 1, Docs::standardRateId()));
    // Callers get the saved copy, from which signsTheLastPage takes the printed number.
    return Print::saved(document);
}
}

// The four layouts of invoices imported from the partner system, read back from their PDFs.
class VexoLayoutsTest : public PrintTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // This slot hides the one of the base class and Qt Test calls just this one, so the setup
        // of the base has to be called by hand.
        PrintTestCase::initTestCase();
        // Done before the first test function, because the format ids in the rows below have to be
        // known when a document is printed.
        VX::registerDocumentFormats();
    }

    void printsItsTexts_data()
    {
        // Qt Test runs printsItsTexts once for each row added here; the column names and types
        // must match its QFETCH calls. The absent texts keep the layouts apart: a Hungarian print
        // must not say "Invoice", and one without the reverse charge must not carry its note.
        QTest::addColumn<int>("formatId");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("Hungarian") << 10001 << QStringList{"Számla", "Kiállító", "Oldal: 1/1.", "Nettó:"}
                                   << QStringList{"Invoice", "Fordított adózás"};
        QTest::newRow("bilingual") << 10002 << QStringList{"Számla / Invoice", "Oldal/Page: 1/1.", "Kiállító/Supplier"}
                                   << QStringList{"Fordított adózás"};
        QTest::newRow("bilingual, two decimals")
            << 10101 << QStringList{"Számla / Invoice", "Oldal/Page: 1/1."} << QStringList{"Fordított adózás"};
        // With the reverse charge the two lists swap roles: the note is now expected, and the
        // caption "ÁFA érték" must be gone.
        QTest::newRow("reverse charge") << 10201 << QStringList{"Számla", "Fordított adózás", "Oldal: 1/1."}
                                        << QStringList{"Invoice", "ÁFA érték"};
        QTest::newRow("bilingual reverse charge")
            << 10202 << QStringList{"Számla / Invoice", "Fordított adózás", "Oldal/Page: 1/1."} << QStringList{"ÁFA érték"};
    }
    void printsItsTexts()
    {
        QFETCH(int, formatId);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        // Two lines fit on one page, which the expected page number 1/1 depends on.
        const QString text = printedText(layoutInvoiceOf(formatId, 2, QDate(2024, 3, 13)));
        QVERIFY(!text.isEmpty());
        // QVERIFY2 leaves the function at the first missing fragment, so the message carries the
        // whole printed text. as_const keeps the loop from detaching the list.
        for (const QString& fragment : std::as_const(expected))
            QVERIFY2(text.contains(fragment), qPrintable(fragment + QStringLiteral(" missing in: ") + text));
        for (const QString& fragment : std::as_const(absent))
            QVERIFY2(!text.contains(fragment), qPrintable(fragment));
        QVERIFY2(text.contains(legalText), qPrintable(text));
        // U+0E9C is a Lao letter and has no place in a Hungarian or English print.
        QVERIFY(!text.contains(QChar(0x0E9C)));
        // A misspelt form of the last word of legalText. The check above would still pass if it
        // stood elsewhere in the print, so it is refused separately.
        QVERIFY(!text.contains(QStringLiteral("előrásainak")));
    }

    // Many lines: every page numbered, the signatures on the last page only; the parties and the
    // data row on page 1, the number at the top of every later page, the column captions on all.
    void signsTheLastPage_data()
    {
        // The page column is a pattern: %1 takes the page and %2 the page count. The text for
        // firstPageOnly differs by row, so that between them the rows cover both the party
        // captions and the data row.
        QTest::addColumn<int>("formatId");
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("numberLabel");
        QTest::addColumn<QString>("firstPageOnly");
        QTest::addColumn<QString>("caption");
        // Qt Test stores a plain string literal as a QString, so these values fit the QString
        // columns without a conversion. A QStringList column needs its list spelt out.
        QTest::newRow("Hungarian") << 10001 << "Kiállító"
                                   << "Oldal: %1/%2."
                                   << "Számlaszám:"
                                   << "Fizetési mód"
                                   << "Tételkód - Név";
        QTest::newRow("bilingual") << 10002 << "Kiállító/Supplier"
                                   << "Oldal/Page: %1/%2."
                                   << "Sorszám/Number:"
                                   << "Szállító / Supplier:"
                                   << "Unit price";
        QTest::newRow("reverse charge") << 10201 << "Kiállító"
                                        << "Oldal: %1/%2."
                                        << "Számlaszám:"
                                        << "Vevő:"
                                        << "Nettó tételár";
        QTest::newRow("bilingual reverse charge") << 10202 << "Kiállító/Supplier"
                                                  << "Oldal/Page: %1/%2."
                                                  << "Sorszám/Number:"
                                                  << "Fizetési mód/Payment"
                                                  << "Netto price";
    }
    void signsTheLastPage()
    {
        QFETCH(int, formatId);
        QFETCH(QString, issuer);
        QFETCH(QString, page);
        QFETCH(QString, numberLabel);
        QFETCH(QString, firstPageOnly);
        QFETCH(QString, caption);
        // The number of lines has to be large enough to fill more than one page; the check on
        // pages below fails the test if a denser layout ever fits them all on one.
        const TB::Document document = layoutInvoiceOf(formatId, 80, QDate(2024, 3, 13));
        // The directory stays alive for the whole function, since the file is opened again for
        // each page.
        QTemporaryDir dir;
        const QString path = Print::exportPdf(document, dir);
        QVERIFY(!path.isEmpty());
        const int pages = PdfTools::pageCount(path);
        QVERIFY(pages > 1);
        for (int p = 1; p <= pages; ++p) {
            const QString text = PdfTools::pageText(path, p).simplified();
            // The first arg() fills %1 and the second fills %2: on page 2 of 3 the Hungarian
            // pattern becomes "Oldal: 2/3.".
            QVERIFY2(text.contains(page.arg(p).arg(pages)), qPrintable(text));
            QVERIFY(text.contains(legalText));
            // Comparing two booleans checks both directions: the issuer's signature has to be on
            // the last page and must be missing from the others.
            QCOMPARE(text.contains(issuer), p == pages);
            QCOMPARE(text.contains(firstPageOnly), p == 1);
            // Label and number are searched as one string, so neither a label without its number
            // nor the number under another caption counts. On page 1 the pair must not occur.
            QCOMPARE(text.contains(numberLabel + QLatin1Char(' ') + document.numberText()), p > 1);
            QVERIFY2(text.contains(caption), qPrintable(text));
        }
    }

    // Two 0 % rates are two subtotals, each under its own name.
    void subtotalsEachRate_data()
    {
        // The ending is what follows the name of the rate in the caption of a subtotal, with its
        // leading blank: "AAM" and " összesítő:" give "AAM összesítő:".
        QTest::addColumn<int>("formatId");
        QTest::addColumn<QString>("ending");
        QTest::newRow("Hungarian") << 10001 << " összesítő:";
        QTest::newRow("bilingual") << 10002 << " összesítő / VAT summary:";
    }
    void subtotalsEachRate()
    {
        QFETCH(int, formatId);
        QFETCH(QString, ending);
        TB::Document document = Docs::invoice(0);
        document.setFormatId(formatId);
        // The two lines have different rate records with the same percentage. Grouping by
        // percentage would merge them into one subtotal, and one of the two names checked below
        // would be missing.
        document.items().append(Print::line(QStringLiteral("Mentes"), 100, 1, Docs::exemptRateId()));
        document.items().append(Print::line(QStringLiteral("Másik"), 200, 1, Print::secondExemptRateId()));
        const QString text = printedText(Print::saved(document));
        QVERIFY(!text.isEmpty());
        QVERIFY2(text.contains(QStringLiteral("AAM") + ending), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("TAM") + ending), qPrintable(text));
    }

    // The grand total in the format's rounding: whole forints, to 5, or two decimals.
    void roundsTheGrandTotal_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<QStringList>("expected");
        // Net 1001.40 and VAT 270.38: the parts rounded, the gross their sum (then to 5).
        QTest::newRow("whole forints") << 10001 << QStringList{"Nettó: 1 001 Ft", "ÁFA: 270 Ft", "Bruttó: 1 271 Ft"};
        // The rounded parts give 1001 + 270 = 1271, and the nearest multiple of 5 is 1270.
        // Rounding the exact sum 1271.78 instead would give 1272, so the amount in brackets also
        // shows the order of the steps.
        QTest::newRow("to 5") << 10003 << QStringList{"Nettó: 1 001 Ft", "Bruttó (1 271 Ft) kerekítve 5-re: 1 270 Ft"};
        // Here nothing is lost by rounding to forints: 1001.40 + 270.38 = 1271.78.
        QTest::newRow("two decimals") << 10101
                                      << QStringList{"Nettó / Net: 1 001,40 Ft", "ÁFA / VAT: 270,38 Ft",
                                                     "Bruttó / Total: 1 271,78 Ft"};
        // Under the reverse charge the real net, and with cash rounding the payable amount.
        QTest::newRow("reverse charge to 5")
            << 10203 << QStringList{"Nettó: 1 001 Ft", "Bruttó (1 001 Ft) kerekítve 5-re: 1 000 Ft", "Fordított adózás!"};
        QTest::newRow("bilingual, whole forints")
            << 10002 << QStringList{"Nettó / Net: 1 001 Ft", "ÁFA / VAT: 270 Ft", "Bruttó / Total: 1 271 Ft"};
        QTest::newRow("bilingual, to 5") << 10004
                                         << QStringList{"Nettó / Net: 1 001 Ft",
                                                        "Bruttó (1 271 Ft) kerekítve (rounded) 5-re: 1 270 Ft"};
        // No gross is listed for the formats that do not round to 5, as without VAT it would equal
        // the net.
        QTest::newRow("reverse charge, whole forints") << 10201 << QStringList{"Nettó: 1 001 Ft", "Fordított adózás!"};
        QTest::newRow("reverse charge, two decimals") << 10205 << QStringList{"Nettó: 1 001,40 Ft"};
        // There is no VAT to add, so the gross is the rounded net, 1001, and the nearest multiple
        // of 5 is 1000.
        QTest::newRow("bilingual reverse charge to 5")
            << 10204 << QStringList{"Nettó: 1 001 Ft", "Bruttó (1 001 Ft) kerekítve 5-re: 1 000 Ft", "Fordított adózás!"};
    }
    void roundsTheGrandTotal()
    {
        QFETCH(int, formatId);
        QFETCH(QStringList, expected);
        TB::Document document = Docs::invoice(0);
        document.setFormatId(formatId);
        // The standard rate gives 27 % of 1001.40, which is 270.378 and so 270.38 to two decimals.
        // The cents of net and VAT are chosen so that rounding before and after adding differ.
        document.items().append(Print::line(QStringLiteral("Gyertya"), 1001.40, 1, Docs::standardRateId()));
        // simplified() also turns non-breaking spaces into plain ones, so "1 001" matches
        // whichever blank separates the thousands.
        const QString text = printedText(Print::saved(document));
        QVERIFY(!text.isEmpty());
        for (const QString& fragment : std::as_const(expected))
            QVERIFY2(text.contains(fragment), qPrintable(fragment + QStringLiteral(" missing in: ") + text));
    }

    // The exchange rate is printed for a foreign currency with a rate, never for forints.
    void printsTheExchangeRate_data()
    {
        // The rate column is a double, hence 1.0 for the forint: an int literal would not have the
        // type of the column.
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("printed");
        QTest::newRow("euro") << "EUR" << 391.5 << true;
        QTest::newRow("forint") << "HUF" << 1.0 << false;
    }
    void printsTheExchangeRate()
    {
        QFETCH(QString, currency);
        QFETCH(double, rate);
        QFETCH(bool, printed);
        TB::Document document = Docs::invoice(0);
        // The same format serves both rows, so the currency and its rate alone decide whether the
        // rate is printed.
        document.setFormatId(10101);
        document.setCurrency(currency);
        document.setCurrencyCode(currency);
        document.setExchangeRate(rate);
        document.items().append(Print::line(QStringLiteral("Gyertya"), 100, 1, Docs::standardRateId()));
        const QString text = printedText(Print::saved(document));
        QVERIFY(!text.isEmpty());
        // The first comparison checks the value, with a decimal comma and two decimals; the second
        // refuses the caption in the forint row with whatever number might follow it.
        QCOMPARE(text.contains(QStringLiteral("Árfolyam/Ex.rate = 391,50")), printed);
        QCOMPARE(text.contains(QStringLiteral("Árfolyam")), printed);
    }

    // Reverse charge: the exchange rate beside the caption; bilingual: on the second line with the
    // totals in the home currency, net and VAT converted and rounded one by one. Only on an
    // invoice in a foreign currency whose rate was given.
    void statesTheExchangeRate_data()
    {
        // Each row prints one line at 10.25: the VAT is 2.7675, rounded to 2.77, and the gross
        // 13.02. A storedOn of 0 means that the invoice is saved on formatId itself.
        QTest::addColumn<int>("formatId");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // A foreign currency is saved on a format with 2 decimals only; a euro invoice on a
        // rounding format is one stored before that (the format changed in the row).
        QTest::addColumn<int>("storedOn");
        QTest::newRow("reverse charge") << 10205 << "EUR" << 385.5 << QStringList{"Számlaösszesítő: Árfolyam = 385,50 (EUR/HUF)"}
                                        << QStringList{"Ex.rate"} << 0;
        QTest::newRow("bilingual reverse charge, Hungarian rows, stored before")
            << 10202 << "EUR" << 385.5 << QStringList{"Árfolyam = 385,50 (EUR/HUF)", "10,25 EUR"} << QStringList{"Ex.rate", "(4 "}
            << 10205;
        QTest::newRow("reverse charge in forints") << 10201 << "HUF" << 1.0 << QStringList{} << QStringList{"Árfolyam"} << 0;
        QTest::newRow("reverse charge without a rate") << 10205 << "EUR" << 0.0 << QStringList{} << QStringList{"Árfolyam"} << 0;
        // At 2.5 the net is 25.625, so 26 HUF, and the VAT 2.77 x 2.5 = 6.925, so 7 HUF. The gross
        // in brackets is their sum, 33 HUF.
        QTest::newRow("bilingual, home amounts")
            << 10101 << "EUR" << 2.5
            << QStringList{"Árfolyam/Ex.rate = 2,50 (EUR/HUF)", "(26 HUF) 10,25 EUR", "(7 HUF) 2,77 EUR", "(33 HUF) 13,02 EUR"}
            << QStringList{} << 0;
        // A rate of 1 is still printed for a euro invoice: the currency decides, not whether the
        // rate differs from 1. The net of 10.25 becomes 10 HUF.
        QTest::newRow("bilingual, foreign at a rate of 1, stored before")
            << 10002 << "EUR" << 1.0 << QStringList{"Árfolyam/Ex.rate = 1,00 (EUR/HUF)", "(10 HUF) 10,25 EUR"} << QStringList{}
            << 10101;
        // The totals in euro remain; "HUF)" would be the end of a home amount in brackets.
        QTest::newRow("bilingual without a rate")
            << 10101 << "EUR" << 0.0 << QStringList{"13,02 EUR"} << QStringList{"Árfolyam", "HUF)"} << 0;
        // The rate applied, with the decimals it carries (up to the six of the invoice data).
        QTest::newRow("bilingual, six decimals")
            << 10101 << "EUR" << 389.456789 << QStringList{"Árfolyam/Ex.rate = 389,456789 (EUR/HUF)"} << QStringList{} << 0;
        // Four decimals are neither cut to two nor padded to six, while 2.5 above is filled up to
        // "2,50".
        QTest::newRow("reverse charge, four decimals")
            << 10205 << "EUR" << 389.4567 << QStringList{"Árfolyam = 389,4567 (EUR/HUF)"} << QStringList{} << 0;
    }
    void statesTheExchangeRate()
    {
        QFETCH(int, formatId);
        QFETCH(QString, currency);
        QFETCH(double, rate);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        QFETCH(int, storedOn);
        TB::Document document = Docs::invoice(0);
        // The saving has to see a format that takes a foreign currency, so a row with storedOn is
        // saved on that one first and moved to formatId afterwards.
        document.setFormatId(storedOn ? storedOn : formatId);
        document.setCurrency(currency);
        document.setCurrencyCode(currency);
        // A rate of 0 is replaced by 1.0 for the saving, and the row gets the real value
        // afterwards. The object in memory keeps 1.0, so the rows without a rate rely on the
        // export reading the stored row.
        document.setExchangeRate(rate > 0 ? rate : 1.0);
        document.items().append(Print::line(QStringLiteral("Kanóc"), 10.25, 1, Docs::standardRateId()));
        document = Print::saved(document);
        // The row and the object in memory are both moved to the new format, so that the two agree
        // when the invoice is printed.
        if (storedOn) {
            QVERIFY(Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FFORMATUM = ? WHERE FAZONOSITO = ?"),
                               {formatId, document.getId()}));
            document.setFormatId(formatId);
        }
        // Saving refuses a foreign invoice without a rate; one may still be stored from before.
        if (rate <= 0)
            QVERIFY(Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FKEDVEZMENY = ? WHERE FAZONOSITO = ?"),
                               {rate, document.getId()}));
        // The PDF is kept here instead of calling printedText, because both its text and the
        // places of its words are examined.
        QTemporaryDir dir;
        const QString path = Print::exportPdf(document, dir);
        QVERIFY(!path.isEmpty());
        const QString text = PdfTools::text(path).simplified();
        // A search in the text cannot tell whether a word stands where it should, so the list of
        // misplaced words must be empty too.
        const QStringList misplaced = PdfTools::misplacedWords(path);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QLatin1Char('\n'))));
        for (const QString& fragment : std::as_const(expected))
            QVERIFY2(text.contains(fragment), qPrintable(fragment + QStringLiteral(" missing in: ") + text));
        for (const QString& fragment : std::as_const(absent))
            QVERIFY2(!text.contains(fragment), qPrintable(fragment + QStringLiteral(" in: ") + text));
    }

    // Quantities and unit prices with the decimals they carry, so that a printed line multiplies
    // out: 0.333 x 1999.9999 is 666.00, 100,000 x 0.0123456789 is 1,234.57.
    void printsQuantitiesWithTheirDecimals_data()
    {
        QTest::addColumn<int>("formatId");
        // One plain and one reverse charge format, each in Hungarian and bilingual; the row is
        // named after its id.
        for (int id : {10001, 10002, 10201, 10202})
            QTest::addRow("%d", id) << id;
    }
    void printsQuantitiesWithTheirDecimals()
    {
        QFETCH(int, formatId);
        TB::Document document = Docs::invoice(0);
        document.setFormatId(formatId);
        // Shortened to 0,33 the quantity would give 660,00 on paper beside a printed amount of
        // 666,00.
        document.items().append(Print::line(QStringLiteral("Gyertya"), 1999.9999, 0.333, Docs::standardRateId()));
        // A price converted from another currency: all ten decimals the invoice data reports.
        document.items().append(Print::line(QStringLiteral("Csavar"), 0.0123456789, 100000, Docs::standardRateId()));
        // A price cut to 0,01 would make the second line come to 1000,00. The whole quantity is
        // still printed with two decimals, "100 000,00", so two is the least and not the limit.
        const QString text = printedText(Print::saved(document));
        QVERIFY2(text.contains(QStringLiteral("0,333 db 1 999,9999")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("666,00")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("100 000,00 db 0,0123456789")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("1 234,57")), qPrintable(text));
    }

    // The parties, references and notes of the partner system's form, line by line.
    void printsThePartnerForm_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<QStringList>("lines"); // each on a line of its own (with the other column beside it)
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // " összesítő:" begins with a blank, so it is found after the name of a rate but not
        // inside "Számlaösszesítő".
        QTest::newRow("Hungarian") << 10001 << QStringList{"Bankszámla: 11111111-22222222-33333333", "SWIFT: GIBAHUHB"}
                                   << QStringList{"Alfa Kft. (Beszerzés)",
                                                  "4025 Debrecen",
                                                  "Adószám: 87654321-1-09",
                                                  "Közösségi adószám: HU12345678",
                                                  "Rendelési szám: R-1",
                                                  "A számla kiállítója \"Kisadózó\".",
                                                  "Fizetési mód Teljesítés Kiállítva Fizetési határidő Számlaszám",
                                                  "Tételkód - Név",
                                                  "[*] K-Köz - Közvetített",
                                                  " összesítő:",
                                                  "Bruttó tételár",
                                                  "[*] A számla közvetített szolgáltatást tartalmaz!",
                                                  "Köszönjük!"}
                                   << QStringList{"Cégjegyzékszám", "Invoice", "Hivatkozási szám", "Kedv.", "Sorsz."};
        QTest::newRow("bilingual")
            << 10002 << QStringList{"Bankszla./Account: 11111111-22222222-33333333", "SWIFT: GIBAHUHB"}
            << QStringList{"Szállító / Supplier:",
                           "Vevő / Customer:",
                           "Alfa Kft. (Beszerzés)",
                           "Adószám/TAX num.: 87654321-1-09",
                           "Közös. adósz./Comm. TAX num. (EU): HU12345678",
                           "Rendelési szám/Order nr.: R-1",
                           "The issuer of the invoice \"Small Taxpayer/Kisadózó\".",
                           "Fizetési mód/Payment Teljesítés/Fulfilment Kiállítva/Created Fiz.hat./Due date Sz.szám/Invoice num.",
                           "Tételkód/Item code - Név/Name",
                           "Quantity",
                           "Item total",
                           "összesítő / VAT summary:",
                           "Számlaösszesítő / Invoice summary:",
                           "[*] A számla közvetített szolgáltatást tartalmaz (mediated service)!"}
            << QStringList{"Cégj.szám", "Kedvez.", "Sorsz"};
        // "Bruttó" is absent here because 10201 does not round to 5; 10203, also a reverse charge
        // format, does print it in roundsTheGrandTotal.
        QTest::newRow("reverse charge") << 10201 << QStringList{"Bankszámla: 11111111-22222222-33333333", "SWIFT: GIBAHUHB"}
                                        << QStringList{"Rendelési szám: R-1",
                                                       "Tételkód - Név Menny. Egység Egységár Nettó tételár",
                                                       "Fizetési mód Teljesítés Kiállítva Fizetési határidő Számlaszám",
                                                       "[*] A számla közvetített szolgáltatást tartalmaz!", "Fordított adózás!"}
                                        << QStringList{" összesítő", "ÁFA (", "ÁFA érték", "Bruttó"};
        // The summary caption "Számlaösszesítő:" must be there and a subtotal of a rate must not;
        // the leading blank of " összesítő" is what tells them apart.
        QTest::newRow("bilingual reverse charge")
            << 10202 << QStringList{"Bankszla./Account: 11111111-22222222-33333333", "SWIFT: GIBAHUHB"}
            << QStringList{"Szállító / Supplier:",
                           "Rendelési szám/Order nr.: R-1",
                           "Quantity",
                           "Netto price",
                           "Fizetési mód/Payment Teljesítés/Fulfilment Kiállítva/Created Fizet.hat/Due date Sz.szám/Invoice num.",
                           "Számlaösszesítő:",
                           "[*] A számla közvetített szolgáltatást tartalmaz!",
                           "Fordított adózás!"}
            << QStringList{" összesítő", "Invoice summary", "mediated", "VAT (%)", "Item total"};
    }
    void printsThePartnerForm()
    {
        QFETCH(int, formatId);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        TB::Document document = Docs::invoice(0);
        document.setFormatId(formatId);
        // Printed in brackets after the customer's name, as in "Alfa Kft. (Beszerzés)".
        document.customer().organisationalUnit = QStringLiteral("Beszerzés");
        // The company's community tax number and registration, which its seller block carries.
        TB::settings.taxNumberEU = QStringLiteral("HU12345678");
        // The registration is filled in so that the absence of its caption in the first two rows
        // comes from the layout and not from an empty value.
        TB::settings.registrationId = QStringLiteral("X");
        // The changed settings are stored before the invoice is saved, so the database and the
        // global object agree.
        QVERIFY(storeSettings(TB::settings));
        document.setOrderNumber(QStringLiteral("R-1"));
        document.setRemark(QStringLiteral("Köszönjük!"));
        document.items().append(Print::line(QStringLiteral("Gyertya"), 100, 1, Docs::standardRateId()));
        TB::DocumentItem service = Print::line(QStringLiteral("Közvetített"), 50, 1, Docs::standardRateId());
        // The flag brings both the "[*]" before the item and the note about mediated services; the
        // first item, without the flag, gets no mark.
        service.setIntermediatedService(true);
        document.items().append(service);
        // The returned copy carries the id by which the row is updated next. The new account and
        // tax policy go into the row alone, so the print has to take them from there.
        document = Print::saved(document);
        // An account followed by its SWIFT code, as the partner system hands it over; the saving
        // takes the tax policy from the settings.
        QVERIFY(
            Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FCEGBANKSZLA = ?, FADOSZABALY = ? WHERE FAZONOSITO = ?"),
                       {QStringLiteral("11111111-22222222-33333333 SWIFT: GIBAHUHB"), QStringLiteral("KATA"), document.getId()}));
        QTemporaryDir dir;
        const QString path = Print::exportPdf(document, dir);
        QVERIFY(!path.isEmpty());
        // The raw text keeps the line breaks for the check of lines; the folded copy serves the
        // fragments, which may wrap.
        const QString layout = PdfTools::text(path);
        const QString text = layout.simplified();
        for (const QString& line : std::as_const(lines)) {
            // A printed row holds both party columns side by side, so the wanted line may be the
            // whole row, its beginning or its end. The added blank makes the match stop at a word
            // boundary; a line found in the middle of a row does not count.
            bool alone = false;
            for (const QString& printed : layout.split(QLatin1Char('\n')))
                alone = alone || printed.simplified() == line || printed.simplified().startsWith(line + QLatin1Char(' ')) ||
                        printed.simplified().endsWith(QLatin1Char(' ') + line);
            QVERIFY2(alone, qPrintable(line + QStringLiteral(" not on a line of its own in:\n") + layout));
        }
        for (const QString& fragment : std::as_const(expected))
            QVERIFY2(text.contains(fragment), qPrintable(fragment + QStringLiteral(" missing in: ") + text));
        for (const QString& fragment : std::as_const(absent))
            QVERIFY2(!text.contains(fragment), qPrintable(fragment + QStringLiteral(" in: ") + text));
    }

    // An account followed by its SWIFT code prints the code on a line of its own.
    void formatsTheBankAccount_data()
    {
        // The character before the upper-case marker, a blank or a comma, is replaced by the line
        // break; without a marker the account comes back unchanged.
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("printed");
        QTest::newRow("account alone") << "11111111-22222222"
                                       << "11111111-22222222";
        QTest::newRow("with its code") << "11111111-22222222 SWIFT: GIBAHUHB"
                                       << "11111111-22222222\nSWIFT: GIBAHUHB";
        QTest::newRow("separated by a comma") << "11111111-22222222,SWIFT GIBAHUHB"
                                              << "11111111-22222222\nSWIFT GIBAHUHB";
        // The line break comes even with no account before the code, so the result begins with an
        // empty line.
        QTest::newRow("the code alone") << "SWIFT: GIBAHUHB"
                                        << "\nSWIFT: GIBAHUHB";
        // The marker is matched with its case, so this text stays on one line.
        QTest::newRow("the marker in lower case") << "11111111 swift: GIBAHUHB"
                                                  << "11111111 swift: GIBAHUHB";
    }
    void formatsTheBankAccount()
    {
        QFETCH(QString, account);
        QFETCH(QString, printed);
        QCOMPARE(VX::BaseDocumentPainterVexo::formatBankAccount(account), printed);
    }

    // Names, addresses and remarks wrap within their columns and push what follows down, also
    // over several pages: no word leaves the page or overlaps another, and none is lost.
    void longTextsWrap_data()
    {
        // Four formats with 1 and 8 lines each make eight rows.
        QTest::addColumn<int>("formatId");
        QTest::addColumn<int>("lines");
        for (int id : {10001, 10002, 10201, 10202})
            for (int lines : {1, 8})
                QTest::addRow("%d, %d lines", id, lines) << id << lines;
    }
    void longTextsWrap()
    {
        QFETCH(int, formatId);
        QFETCH(int, lines);
        // The whole check is done by the fixture, which returns the faults as texts; an empty list
        // is a pass.
        const QStringList faults = Print::longTextFaults(formatId, lines);
        // At most the first 20 faults are shown, one per line, to keep the message readable.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(QLatin1Char('\n'))));
    }

    // A document of no known kind has its title spelt whole.
    void titlesADocumentOfNoKnownKind()
    {
        TB::Document document = Docs::invoice(0);
        document.setFormatId(10001);
        // 7 stands for a subtype without a title of its own; the general title "Bizonylat fejléc"
        // is expected in its place.
        document.setSubtype(7);
        document.items().append(Print::line(QStringLiteral("Gyertya"), 100, 1, Docs::standardRateId()));
        const QString text = printedText(Print::saved(document));
        QVERIFY(!text.isEmpty());
        QVERIFY2(text.contains(QStringLiteral("Bizonylat fejléc")), qPrintable(text));
        QVERIFY(!text.contains(QChar(0x0E9C)));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it is included
// below, where the definition is complete.
TB_REGISTER_TEST(VexoLayoutsTest)
#include "tst_VexoLayouts.moc"
