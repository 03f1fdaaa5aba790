/*
 * Builds sample invoices for a given format id, passes each through Print::saved(), exports it as
 * PDF and looks for text fragments in what is read back. Most tests get the whole text from
 * printedText(), while the signature test keeps the file and reads it page by page. Except for the
 * last test, the cases are tables whose rows pair a format id or currency with the fragments or
 * outcome expected. The print fixture is opened once, reset before each row and closed at the end.
 */
#include "TestRegistry.h"

#include "PdfTools.h"
#include "PrintFixture.h"

#include "TB/document/Document.h"

#include <QtTest>

namespace {
// Looked for as one unbroken fragment, so a changed letter, section number or blank inside it
// fails the tests that use it.
const QString legalText = QStringLiteral("követelményeinek és 260-262.§ előírásainak.");

// The text of a document's PDF, blanks folded; empty (the test failed) when it cannot be printed.
QString printedText(const TB::Document& document)
{
    // The directory removes its files when it goes out of scope, so the text has to be read before
    // this function returns.
    QTemporaryDir dir;
    const QString path = Print::exportPdf(document, dir);
    // simplified() turns line breaks and non-breaking spaces into single plain spaces, so a
    // fragment is found even where the layout wraps it.
    return path.isEmpty() ? QString() : PdfTools::text(path).simplified();
}

// Each line has its own name and amount: two lines give "Tétel 1" at 100 and "Tétel 2" at 101,
// both at the standard rate.
TB::Document invoiceOf(int formatId, int lines, const QDate& dueDate)
{
    TB::Document document = Docs::invoice(0);
    document.setFormatId(formatId);
    document.setPaymentDueDate(dueDate);
    for (int i = 0; i < lines; ++i)
        document.items().append(Print::line(QStringLiteral("Tétel %1").arg(i + 1), 100 + i, 1, Docs::standardRateId()));
    return Print::saved(document);
}
}

// The four layouts of invoices imported from the partner system, read back from their PDFs.
class VexoLayoutsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A return here leaves only this function, so the types below are not initialised without
        // an open fixture.
        if (!Print::open())
            return;
        TB::Document::initExtraVexoTypes();
    }
    void cleanupTestCase() { Print::close(); }
    // Qt Test calls init() before every data row, not just once per test function, so no row
    // starts from the state its predecessor left.
    void init() { Print::reset(); }

    void printsItsTexts_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // "Számla" is also part of "Számla / Invoice", so only the absence of "Invoice" tells the
        // Hungarian layout from the bilingual one.
        QTest::newRow("Hungarian") << 10001 << QStringList{"Számla", "Kiállító", "Oldal: 1/1.", "Nettó:"}
                                   << QStringList{"Invoice", "Fordított adózás"};
        QTest::newRow("bilingual") << 10002 << QStringList{"Számla / Invoice", "Oldal/Page: 1/1.", "Kiállító/Supplier"}
                                   << QStringList{"Fordított adózás"};
        QTest::newRow("bilingual, two decimals") << 10101 << QStringList{"Számla / Invoice", "Oldal/Page: 1/1."}
                                                 << QStringList{"Fordított adózás"};
        // Under reverse charge the notice appears and the VAT value label must be gone; the
        // ordinary rows above check that the notice is missing.
        QTest::newRow("reverse charge") << 10201 << QStringList{"Számla", "Fordított adózás", "Oldal: 1/1."}
                                        << QStringList{"Invoice", "ÁFA érték"};
        QTest::newRow("bilingual reverse charge") << 10202 << QStringList{"Számla / Invoice", "Fordított adózás", "Oldal/Page: 1/1."}
                                                  << QStringList{"ÁFA érték"};
    }
    void printsItsTexts()
    {
        QFETCH(int, formatId);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        const QString text = printedText(invoiceOf(formatId, 2, QDate(2024, 3, 13)));
        QVERIFY(!text.isEmpty());
        for (const QString& fragment : std::as_const(expected))
            QVERIFY2(text.contains(fragment), qPrintable(fragment + QStringLiteral(" missing in: ") + text));
        for (const QString& fragment : std::as_const(absent))
            QVERIFY2(!text.contains(fragment), qPrintable(fragment));
        QVERIFY2(text.contains(legalText), qPrintable(text));
        // U+0E9C is a Lao letter and has no place in a Hungarian or English text.
        QVERIFY(!text.contains(QChar(0x0E9C)));
        // Finding the correct legal text does not rule out a second, misspelt copy elsewhere in
        // the document, hence the separate check.
        QVERIFY(!text.contains(QStringLiteral("előrásainak")));
    }

    // Many lines: every page numbered, the signatures on the last page only.
    void signsTheLastPage_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("page");
        QTest::newRow("Hungarian") << 10001 << "Kiállító" << "Oldal: %1/%2.";
        QTest::newRow("bilingual") << 10002 << "Kiállító/Supplier" << "Oldal/Page: %1/%2.";
    }
    void signsTheLastPage()
    {
        QFETCH(int, formatId);
        QFETCH(QString, issuer);
        QFETCH(QString, page);
        // Eighty lines are meant to overflow the first page.
        const TB::Document document = invoiceOf(formatId, 80, QDate(2024, 3, 13));
        QTemporaryDir dir;
        const QString path = Print::exportPdf(document, dir);
        QVERIFY(!path.isEmpty());
        const int pages = PdfTools::pageCount(path);
        // With a single page the loop below would pass without ever seeing a page that must not be
        // signed.
        QVERIFY(pages > 1);
        for (int p = 1; p <= pages; ++p) {
            const QString text = PdfTools::pageText(path, p).simplified();
            // arg() fills the lowest marker first, so "Oldal: %1/%2." on page 2 of 3 becomes
            // "Oldal: 2/%2." and then "Oldal: 2/3.".
            QVERIFY2(text.contains(page.arg(p).arg(pages)), qPrintable(text));
            QVERIFY(text.contains(legalText));
            // Works both ways: the issuer's label must be missing on the earlier pages and present
            // on the last.
            QCOMPARE(text.contains(issuer), p == pages);
        }
    }

    // Two 0 % rates are two subtotals, each under its own name.
    void subtotalsEachRate_data()
    {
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
        // Both lines carry no VAT, so subtotals grouped by percentage alone would merge them and
        // lose one of the two names checked below.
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
        QTest::newRow("whole forints") << 10001
                                       << QStringList{"Nettó: 1 001 Ft", "ÁFA: 270 Ft", "Bruttó: 1 271 Ft"};
        // The sum of the rounded parts, 1001 + 270 = 1271, is what goes to 1270. Rounding the
        // exact 1271.78 would show 1272 in the brackets instead.
        QTest::newRow("to 5") << 10003 << QStringList{"Nettó: 1 001 Ft", "Bruttó (1 271 Ft) kerekítve 5-re: 1 270 Ft"};
        // Here the parts keep their decimals: 1001.40 + 270.38 = 1271.78.
        QTest::newRow("two decimals") << 10101
                                      << QStringList{"Nettó / Net: 1 001,40 Ft", "ÁFA / VAT: 270,38 Ft",
                                                     "Bruttó / Total: 1 271,78 Ft"};
        // No VAT is added under reverse charge, so the net amount itself is rounded to 5: 1001.40
        // becomes 1000.
        QTest::newRow("reverse charge to 5") << 10203 << QStringList{"Nettó: 1 000 Ft", "Fordított adózás!"};
    }
    void roundsTheGrandTotal()
    {
        QFETCH(int, formatId);
        QFETCH(QStringList, expected);
        TB::Document document = Docs::invoice(0);
        document.setFormatId(formatId);
        document.items().append(Print::line(QStringLiteral("Gyertya"), 1001.40, 1, Docs::standardRateId()));
        const QString text = printedText(Print::saved(document));
        QVERIFY(!text.isEmpty());
        for (const QString& fragment : std::as_const(expected))
            QVERIFY2(text.contains(fragment), qPrintable(fragment + QStringLiteral(" missing in: ") + text));
    }

    // The exchange rate is printed for a foreign currency with a rate, never for forints.
    void printsTheExchangeRate_data()
    {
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
        document.setFormatId(10101);
        document.setCurrency(currency);
        document.setCurrencyCode(currency);
        document.setExchangeRate(rate);
        document.items().append(Print::line(QStringLiteral("Gyertya"), 100, 1, Docs::standardRateId()));
        const QString text = printedText(Print::saved(document));
        // The forint row expects both searches below to fail, which an empty text would also
        // satisfy; this check keeps a failed export from passing.
        QVERIFY(!text.isEmpty());
        QCOMPARE(text.contains(QStringLiteral("Árfolyam/Ex.rate = 391,50")), printed);
        // The label is searched for on its own as well, because a forint invoice showing some
        // other rate would slip past the comparison with 391,50.
        QCOMPARE(text.contains(QStringLiteral("Árfolyam")), printed);
    }

    // A document of no known kind has its title spelt whole.
    void titlesADocumentOfNoKnownKind()
    {
        TB::Document document = Docs::invoice(0);
        document.setFormatId(10001);
        // The subtype is overwritten after Docs::invoice() has made an ordinary invoice, so the
        // title has to come from the layout's fallback.
        document.setSubtype(7);
        document.items().append(Print::line(QStringLiteral("Gyertya"), 100, 1, Docs::standardRateId()));
        const QString text = printedText(Print::saved(document));
        QVERIFY(!text.isEmpty());
        QVERIFY2(text.contains(QStringLiteral("Bizonylat fejléc")), qPrintable(text));
        QVERIFY(!text.contains(QChar(0x0E9C)));
    }
};

// The class is declared with Q_OBJECT in a source file, so the moc output included below has to
// follow its definition.
TB_REGISTER_TEST(VexoLayoutsTest)
#include "tst_VexoLayouts.moc"
