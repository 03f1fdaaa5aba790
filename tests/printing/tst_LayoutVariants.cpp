/*
 * Prints invoices and other documents to PDF in many layouts and checks what comes out: the
 * wording, the amounts, the page count, the place of each word and the fonts. The tests mostly
 * take one path: a document is built with Docs and Print, saved, exported or previewed into a
 * temporary folder, and the PDF is read back through PdfTools. Saving comes before printing, and
 * some tests then change the stored row by SQL to reach states that are not built through the
 * document's setters. The copy tests also go through DocumentState, which keeps the print count in
 * the database and in the document at hand.
 */
#include "TestRegistry.h"

#include "KM/PrintPreview.h"
#include "PdfTools.h"
#include "PrintFixture.h"
#include "TB/issuing/DocumentState.h"
#include "TB/printing/DocumentFormats.h"

#include <QRegularExpression>
#include <QtTest>

namespace {
// Gives back the document returned by the save, so callers have the id they need for SQL. With a
// quantity of 1 at the standard rate, the price is also the net total, and the expected amounts
// can be worked out from price and exchange rate alone.
TB::Document foreignInvoice(int formatId, double price, double exchangeRate)
{
    TB::Document document = Docs::invoice(0);
    document.setFormatId(formatId);
    document.setCurrency(QStringLiteral("EUR"));
    document.setCurrencyCode(QStringLiteral("EUR"));
    document.setExchangeRate(exchangeRate);
    document.items().append(Print::line(QStringLiteral("Gép"), price, 1, Docs::standardRateId()));
    return Print::saved(document);
}

// The count goes down on a matching text only, because && skips the decrement for other words:
// with occurrence 1 the first match is passed over and the second returned. The result points into
// the caller's list, so that list must be a named variable that outlives the pointer. Null means
// there were not enough matches.
const PdfTools::Word* findWord(const QList<PdfTools::Word>& words, const QString& text, int occurrence = 0)
{
    for (const PdfTools::Word& word : words)
        if (word.text == text && occurrence-- == 0)
            return &word;
    return nullptr;
}
}

// Qt Test runs the private slots as tests and feeds a slot from the one with the same name plus
// _data, once per row. A column's name and type must match the QFETCH that reads it.
class LayoutVariantsTest : public PrintTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void bilingualForeignCurrency_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("exchangeRate");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // Net 10 000 000 EUR and 27 % VAT at 385.5: the home amounts in 64 bits, each rounded
        // by itself and the gross their sum.
        const QStringList homeAmounts{QStringLiteral("Árfolyam/Ex.rate = 385,50 (EUR/HUF)"),
                                      QStringLiteral("(3 855 000 000 HUF)"),
                                      QStringLiteral("(1 040 850 000 HUF)"),
                                      QStringLiteral("(4 895 850 000 HUF)"),
                                      QStringLiteral("10 000 000,00 EUR"),
                                      QStringLiteral("2 700 000,00 EUR"),
                                      QStringLiteral("12 700 000,00 EUR")};
        // The net in forints, 10 000 000 × 385.5 = 3 855 000 000, is already above the 2 147 483
        // 647 a 32-bit integer holds. The heading listed as absent is one that the 01 layout in
        // the next row must have, so the row also proves that the right layout was printed.
        QTest::newRow("2019") << 1105 << 10000000.0 << 385.5
                              << homeAmounts + QStringList{QStringLiteral("Számlaösszesítő / Invoice summary:"),
                                                           QStringLiteral("Nettó / Net:"), QStringLiteral("Fiz.hat./Due date"),
                                                           QStringLiteral("Oldal/Page: 1/1.")}
                              << QStringList{QStringLiteral("Sorszám/Number")};
        // Shares the amounts with the 2019 row and differs in the labels. The absent word is the
        // number heading with one letter too many, so a misspelt heading fails here even if the
        // right one is also on the page.
        QTest::newRow("01") << 1103 << 10000000.0 << 385.5
                            << homeAmounts + QStringList{QStringLiteral("Sorszám/Number"), QStringLiteral("Fiz.hat./Prompt"),
                                                         QStringLiteral("Másolat / Copy")}
                            << QStringList{QStringLiteral("Szorszám")};
        // A rate of 1 converts nothing, so neither the rate line nor the forint amounts in
        // brackets may appear, though the currency is still the euro.
        QTest::newRow("a rate of 1") << 1105 << 10000000.0 << 1.0 << QStringList{QStringLiteral("10 000 000,00 EUR")}
                                     << QStringList{QStringLiteral("Árfolyam"), QStringLiteral("HUF)")};
        // Net 100.40 and VAT 27.11 at 2.5: 251 and 67.775 rounded one by one, the gross their sum.
        QTest::newRow("home amounts rounded one by one") << 1105 << 100.40 << 2.5
                                                         << QStringList{QStringLiteral("(251 HUF)"), QStringLiteral("(68 HUF)"),
                                                                        QStringLiteral("(319 HUF)"), QStringLiteral("127,51 EUR")}
                                                         << QStringList{QStringLiteral("(318 HUF)")};
    }

    // Looks for each part in the extracted text of one export. In the row with the rate 2.5, the
    // VAT of 67.775 becomes 68 and the gross 251 + 68 = 319; cutting it to 67 would give the 318
    // that the row lists as absent.
    void bilingualForeignCurrency()
    {
        QFETCH(int, formatId);
        QFETCH(double, price);
        QFETCH(double, exchangeRate);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        const TB::Document document = foreignInvoice(formatId, price, exchangeRate);
        QTemporaryDir dir;
        const QString pdfPath = Print::exportPdf(document, dir);
        const QString text = PdfTools::text(pdfPath);
        // The message carries the whole page text after the missing part, since a failure here is
        // mostly a matter of how the text was laid out or spaced.
        for (const QString& part : expected)
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral("\n") + text));
        for (const QString& part : absent)
            QVERIFY2(!text.contains(part), qPrintable(part));
    }

    // The rate applied is printed with the decimals it carries, up to the six of the invoice
    // data, beside the largest amounts: no word cut off or overlapping another.
    void exchangeRateDecimals_data()
    {
        // The rows cover rates with four and six decimals, and the expected text ends right after
        // the currencies, so a rate rounded to two decimals or padded with zeros does not match.
        QTest::addColumn<int>("formatId");
        QTest::addColumn<double>("exchangeRate");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bilingual 2019, 4 decimals")
            << 1105 << 389.4567 << QStringLiteral("Árfolyam/Ex.rate = 389,4567 (EUR/HUF)");
        QTest::newRow("bilingual 2019, 6 decimals")
            << 1105 << 389.456789 << QStringLiteral("Árfolyam/Ex.rate = 389,456789 (EUR/HUF)");
        QTest::newRow("bilingual 01, 6 decimals")
            << 1103 << 389.456789 << QStringLiteral("Árfolyam/Ex.rate = 389,456789 (EUR/HUF)");
        QTest::newRow("reverse charge, 6 decimals") << 1208 << 389.456789 << QStringLiteral("Árfolyam = 389,456789 (EUR/HUF)");
    }
    void exchangeRateDecimals()
    {
        QFETCH(int, formatId);
        QFETCH(double, exchangeRate);
        QFETCH(QString, expected);
        // At 389.456789 this net is worth about 38.9 billion forints, which makes the amounts in
        // brackets of the bilingual layouts eleven digits long, just where the long rate also
        // needs room.
        const TB::Document document = foreignInvoice(formatId, 99999999.99, exchangeRate);
        QTemporaryDir dir;
        const QString path = Print::exportPdf(document, dir);
        const QString text = PdfTools::text(path);
        QVERIFY2(text.contains(expected), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("99 999 999,99 EUR")));
        // Finding the text proves that the characters are in the PDF, not that they can be read.
        // The positions are checked separately, and an empty list means no word was found out of
        // place.
        const QStringList misplaced = PdfTools::misplacedWords(path);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QLatin1Char('\n'))));
    }

    // A rate of 0 stored by an old program means no rate: no line with 0, no amounts of 0.
    void storedRateOfZero()
    {
        // Saved with a real rate first and set to 0 in the table afterwards. The document in hand
        // still carries 385.5, so the test passes only if the print takes the rate from the stored
        // row.
        const TB::Document document = foreignInvoice(1105, 100, 385.5);
        // FKEDVEZMENY is the column of the document header that holds the exchange rate here,
        // whatever its name suggests.
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FKEDVEZMENY = 0 WHERE FAZONOSITO = ?"), {document.getId()}));
        QTemporaryDir dir;
        const QString text = PdfTools::text(Print::exportPdf(document, dir));
        // Shows that the invoice was really printed. Without it the two checks for absent text
        // would also pass on an empty page.
        QVERIFY(text.contains(QStringLiteral("100,00 EUR")));
        QVERIFY(!text.contains(QStringLiteral("Árfolyam")));
        QVERIFY(!text.contains(QStringLiteral("HUF)")));
    }

    // The bilingual layouts paginate as their Hungarian bases.
    void bilingualPagesAsItsBase()
    {
        // The same 31 lines go into both layouts, so a difference in the page count can only come
        // from the layout. If the bilingual labels took more height than the Hungarian ones, lines
        // could move to a further page.
        QList<TB::DocumentItem> lines;
        for (int i = 1; i <= 31; ++i)
            lines << Print::line(QStringLiteral("Cikk %1").arg(i), 10, 1, Docs::standardRateId());
        QTemporaryDir dir;
        const QString hungarian = Print::exportPdf(Print::savedInvoice(1104, lines), dir, QStringLiteral("hu"));
        const QString bilingual = Print::exportPdf(Print::savedInvoice(1105, lines), dir, QStringLiteral("en"));
        QCOMPARE(PdfTools::pageCount(hungarian), 3);
        QCOMPARE(PdfTools::pageCount(bilingual), 3);
    }

    void reverseCharge_data()
    {
        // The two lines of the test add up to 12 000 + 347.40 = 12 347.40. Whole units make that
        // 12 347 Ft, cash rounding to 5 makes it 12 345 Ft, and a euro invoice keeps 12 347,40. An
        // empty payable stands for a layout without a cash rounding line.
        QTest::addColumn<int>("formatId");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("net");
        QTest::addColumn<QString>("payable");
        QTest::addColumn<bool>("exchangeRateShown");
        QTest::newRow("2019, whole units") << 1206 << "HUF" << false << QStringLiteral("12 347 Ft") << QString() << false;
        QTest::newRow("2019, cash rounding") << 1207 << "HUF" << false << QStringLiteral("12 347 Ft")
                                             << QStringLiteral("Bruttó (12 347 Ft) kerekítve 5-re: 12 345 Ft") << false;
        QTest::newRow("2019, two decimals") << 1208 << "EUR" << false << QStringLiteral("12 347,40 EUR") << QString() << true;
        QTest::newRow("01, cash rounding") << 1202 << "HUF" << false << QStringLiteral("12 347 Ft")
                                           << QStringLiteral("Bruttó (12 347 Ft) kerekítve 5-re: 12 345 Ft") << false;
        QTest::newRow("01 of 2016, named not rounded, to 5")
            << 1205 << "HUF" << false << QStringLiteral("12 347 Ft")
            << QStringLiteral("Bruttó (12 347 Ft) kerekítve 5-re: 12 345 Ft") << false;
        // Stored before a foreign currency was kept off the rounding formats: printed with its cents.
        QTest::newRow("01, a stored euro invoice")
            << 1202 << "EUR" << true << QStringLiteral("12 347,40 EUR") << QString() << false;
    }

    // The buyer owes the VAT: no VAT column, subtotal or VAT total; the real net, rounded by the
    // format on a forint invoice, and with cash rounding the payable amount.
    void reverseCharge()
    {
        QFETCH(int, formatId);
        QFETCH(QString, currency);
        QFETCH(bool, stored);
        QFETCH(QString, net);
        QFETCH(QString, payable);
        QFETCH(bool, exchangeRateShown);
        // The printed sign and the currency code differ for the forint, Ft against HUF, while the
        // euro uses its code for both. The expected amounts are put together with the sign.
        const QString symbol = currency == QLatin1String("HUF") ? QStringLiteral("Ft") : currency;
        TB::Document document = Docs::invoice(0);
        // A stored euro invoice is saved under 1208, a format that takes two decimals, and is
        // moved to the rounding format further down. The save is thus done with a format that fits
        // the currency.
        document.setFormatId(stored ? 1208 : formatId);
        document.setCurrency(symbol);
        document.setCurrencyCode(currency);
        document.setExchangeRate(currency == QLatin1String("HUF") ? 1.0 : 2.0);
        // The two lines have different VAT rates, 27 and 5 percent, so a layout that still grouped
        // by rate would have subtotals to print and be caught by the list of absent texts.
        document.items().append(Print::line(QStringLiteral("Acél"), 12000, 1, Docs::standardRateId()));
        document.items().append(Print::line(QStringLiteral("Vas"), 347.40, 1, Print::fivePercentRateId()));
        document = Print::saved(document);
        // The format is changed in the table and then in the document at hand, so that both agree
        // whichever of them the print goes by.
        if (stored) {
            QVERIFY(Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FFORMATUM = ? WHERE FAZONOSITO = ?"),
                               {formatId, document.getId()}));
            document.setFormatId(formatId);
        }
        // Guards the data rows: a format number that is not a reverse-charge one would make the
        // checks below meaningless.
        QVERIFY(TB::DocumentFormatTable::isReverseCharge(formatId));
        QTemporaryDir dir;
        const QString pdfPath = Print::exportPdf(document, dir);
        const QString text = PdfTools::text(pdfPath);
        // Runs of blanks and line breaks become one space, so a phrase still matches when the
        // layout wraps it or sets its words in separate columns.
        const QString flat = text.simplified();
        for (const QString& part :
             {QStringLiteral("Fordított adózás! A termék értékesítése,"), QStringLiteral("Számlaösszesítő:"),
              QStringLiteral("Nettó tételár"), QStringLiteral("12 000,00 ") + symbol, QStringLiteral("Nettó: ") + net})
            QVERIFY2(flat.contains(part), qPrintable(part + QStringLiteral("\n") + text));
        // Compared in both directions: the rounding line must be there when a payable amount is
        // expected and must be missing when it is not.
        QCOMPARE(text.contains(QStringLiteral("kerekítve")), !payable.isEmpty());
        if (!payable.isEmpty())
            QVERIFY2(flat.contains(payable), qPrintable(payable + QStringLiteral("\n") + text));
        // The gross label is looked for with its colon, because the cash rounding line rightly
        // contains the same word followed by a bracket. The last text, 27,00, is the VAT rate as a
        // column would show it.
        for (const QString& part :
             {QStringLiteral("ÁFA érték"), QStringLiteral("ÁFA (%)"), QStringLiteral("Bruttó tételár"), QStringLiteral("Bruttó:"),
              QStringLiteral("%-os"), QStringLiteral("27% összesítő"), QStringLiteral("ÁFA:"), QStringLiteral("27,00")})
            QVERIFY2(!text.contains(part), qPrintable(part + QStringLiteral("\n") + text));
        // The rate of 2.0 set above appears on the two-decimal euro layout only. The euro invoice
        // moved to the rounding format prints its cents but no rate line.
        QCOMPARE(text.contains(QStringLiteral("Árfolyam = 2,00 (EUR/HUF)")), exchangeRateShown);
    }

    // Subtotal rows take no room: a reverse-charge invoice fits more lines on a page.
    void reverseChargePagination()
    {
        // Odd lines take the standard rate and even lines the 5 percent one, so the normal layout
        // has two rates to subtotal. The same eleven lines then need two pages there and one page
        // with reverse charge.
        QList<TB::DocumentItem> lines;
        for (int i = 1; i <= 11; ++i)
            lines << Print::line(QStringLiteral("Cikk %1").arg(i), 10, 1,
                                 i % 2 ? Docs::standardRateId() : Print::fivePercentRateId());
        QTemporaryDir dir;
        QCOMPARE(PdfTools::pageCount(Print::exportPdf(Print::savedInvoice(1206, lines), dir, QStringLiteral("reverse"))), 1);
        QCOMPARE(PdfTools::pageCount(Print::exportPdf(Print::savedInvoice(1005, lines), dir, QStringLiteral("normal"))), 2);
    }

    void copyLine_data()
    {
        // The printed column is the number of copies counted before the preview. In mode 0 the
        // next copy is shown: 1 printed of 2 gives copy 2, while 2 printed of 2 would be a third
        // and is called Másolat. Modes 1 and 3 name the copy themselves and pay no heed to the
        // count, as their rows show with 2 and 0 printed.
        QTest::addColumn<int>("formatId");
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("printed");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("copyLine");
        QTest::newRow("the first copy") << 1003 << 2 << 0 << 0 << QStringLiteral("1. példány a(z) 2 összpéldányból");
        QTest::newRow("the second copy") << 1003 << 2 << 1 << 0 << QStringLiteral("2. példány a(z) 2 összpéldányból");
        QTest::newRow("beyond the copies") << 1003 << 2 << 2 << 0 << QStringLiteral("Másolat");
        QTest::newRow("no copies") << 1003 << 0 << 0 << 0 << QStringLiteral("Másolat");
        QTest::newRow("the output file is the first copy")
            << 1003 << 2 << 2 << 1 << QStringLiteral("1. példány a(z) 2 összpéldányból");
        QTest::newRow("the mail attachment the third")
            << 1003 << 3 << 0 << 3 << QStringLiteral("3. példány a(z) 3 összpéldányból");
        QTest::newRow("bilingual") << 1103 << 2 << 0 << 0 << QStringLiteral("1. példány a(z) (copy of) 2 összpéldányból");
        QTest::newRow("bilingual beyond") << 2102 << 1 << 1 << 0 << QStringLiteral("Másolat / Copy");
        QTest::newRow("reverse charge") << 1201 << 1 << 0 << 0 << QStringLiteral("1. példány a(z) 1 összpéldányból");
    }

    // The 01 family numbers its copies by the print count; a 2019 layout prints none.
    void copyLine()
    {
        QFETCH(int, formatId);
        QFETCH(int, copies);
        QFETCH(int, printed);
        QFETCH(int, mode);
        QFETCH(QString, copyLine);
        TB::Document document = Docs::ofKind(TB::Document::Invoice, 0);
        // Format 2102 is the one row that is not an invoice: it belongs to a proforma invoice, so
        // the document is made anew as that kind before the format is set.
        if (formatId == 2102)
            document = Docs::ofKind(TB::Document::BusinessDocument, TB::Document::ProformaInvoice);
        document.setFormatId(formatId);
        document.setCopies(copies);
        document = Print::saved(document);
        QString error;
        // Each call counts one copy, just as printing would. The document must be saved by then,
        // because a count for a row that does not exist is refused.
        for (int i = 0; i < printed; ++i)
            QVERIFY2(TB::DocumentState::countPrinted(document, Docs::db(), error), qPrintable(error));
        QTemporaryDir dir;
        const QString text = PdfTools::text(Print::previewPdf(document, dir, mode));
        QVERIFY2(text.contains(copyLine), qPrintable(text));
        // The two wordings together must occur exactly once, so a page with both a numbered copy
        // line and Másolat fails, and so does one that repeats its line.
        QCOMPARE(text.count(QStringLiteral("összpéldányból")) + text.count(QStringLiteral("Másolat")), 1);
    }

    // A print run reported as failed takes back its own copies, not those of another
    // workstation, and the copy line counts on from there.
    void failedPrintRun()
    {
        // The count runs 0, 1, 2 with the two copies made here, then 3 with the one from the other
        // workstation. Taking back 2 leaves 1, the other workstation's copy.
        TB::Document document = Docs::ofKind(TB::Document::Invoice, 0);
        document.setFormatId(1003);
        document.setCopies(3);
        document = Print::saved(document);
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        // Copied before anything is counted, so it still believes in 0 copies when the table
        // already says 2. Its copy must be added to the stored number; writing its own 0 + 1 would
        // lose the two earlier ones.
        TB::Document elsewhere = document;
        QString error;
        QVERIFY(TB::DocumentState::countPrinted(document, Docs::db(), error));
        QVERIFY(TB::DocumentState::countPrinted(document, Docs::db(), error));
        QVERIFY(TB::DocumentState::countPrinted(elsewhere, other.db(), error));

        QVERIFY2(TB::DocumentState::withdrawPrinted(document, Docs::db(), 2, error), qPrintable(error));
        QCOMPARE(document.printedCount(), 1);
        // The table is read as well as the document, because the withdrawal has to bring both to
        // the same number.
        QCOMPARE(
            Docs::value(QStringLiteral("SELECT FNYOMTATVA FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {document.getId()}).toInt(),
            1);
        QTemporaryDir dir;
        // One copy is left as counted, so the next is number 2 of the 3 ordered.
        QVERIFY(PdfTools::text(Print::previewPdf(document, dir)).contains(QStringLiteral("2. példány a(z) 3 összpéldányból")));
        // More than counted is refused and changes nothing.
        QVERIFY(!TB::DocumentState::withdrawPrinted(document, other.db(), 2, error));
        QVERIFY(!error.isEmpty());
        // Withdrawing 2 from a count of 1 would give -1. The refusal must leave the row at 1, not
        // bring it down to 0.
        QCOMPARE(
            Docs::value(QStringLiteral("SELECT FNYOMTATVA FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {document.getId()}).toInt(),
            1);
    }

    // A copy of a document that is gone is not counted, not even in the document at hand.
    void printOfAGoneDocument()
    {
        // The document is saved and then deleted behind its own back, as if another program had
        // removed it while it was open here.
        TB::Document document = Docs::ofKind(TB::Document::Invoice, 0);
        document.setFormatId(1003);
        document.setCopies(2);
        document = Print::saved(document);
        // The items go first, since they refer to the header through FBIZONYLATFEJ.
        QVERIFY(Docs::exec(QStringLiteral("DELETE FROM TBIZONYLATTETEL WHERE FBIZONYLATFEJ = ?"), {document.getId()}));
        QVERIFY(Docs::exec(QStringLiteral("DELETE FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {document.getId()}));
        QString error;
        QVERIFY(!TB::DocumentState::countPrinted(document, Docs::db(), error));
        QVERIFY(!error.isEmpty());
        // The count in memory may rise only once the table has taken it; otherwise the document
        // would claim a copy that is recorded nowhere.
        QCOMPARE(document.printedCount(), 0);
    }

    // The 2009 layouts print the party boxes in 8 points and the rows in 6: the header makes
    // room for the boxes as printed, so the data row stays below them.
    void partyBoxesKeepTheirRoom_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::newRow("2009") << 1001;
        QTest::newRow("2012") << 1003;
        QTest::newRow("2019") << 1005;
    }

    void partyBoxesKeepTheirRoom()
    {
        QFETCH(int, formatId);
        TB::Document document = Docs::invoice(1);
        document.setFormatId(formatId);
        // A reference into the document, so the fields set through it are part of what is saved.
        // With phone, fax, e-mail, bank account and address all filled in, the customer's box has
        // many rows to make room for.
        TB::DocumentParty& customer = document.customer();
        customer.country = QStringLiteral("Magyarország");
        customer.phone = QStringLiteral("+36 1 234 5678");
        customer.fax = QStringLiteral("+36 1 234 5679");
        customer.email = QStringLiteral("alfa@example.hu");
        customer.bankAccount = QStringLiteral("12345678-12345678");
        customer.publicPlaceName = QStringLiteral("Fő");
        customer.publicPlaceType = QStringLiteral("utca");
        customer.houseNumber = QStringLiteral("1.");
        document.setOrderNumber(QStringLiteral("R-1"));
        document.setReferenceNumber(QStringLiteral("H-2"));
        document = Print::saved(document);
        QTemporaryDir dir;
        // Kept in a variable because the pointers found below refer to its elements.
        const QList<PdfTools::Word> words = PdfTools::words(Print::exportPdf(document, dir));
        const PdfTools::Word* taxNumber = findWord(words, QStringLiteral("87654321-1-09"));
        const PdfTools::Word* reference = findWord(words, QStringLiteral("H-2"));
        const PdfTools::Word* dataRow = findWord(words, QStringLiteral("Fizetési"));
        // Must come before the positions are compared: a word missing from the PDF gives a null
        // pointer, and QVERIFY leaves the test here.
        QVERIFY(taxNumber && reference && dataRow);
        // The vertical position grows down the page, so a word lies above another when its yMax is
        // not greater than the other's yMin. Touching is allowed. The chain is tax number,
        // reference number, data row, from top to bottom.
        QVERIFY2(taxNumber->yMax <= reference->yMin,
                 qPrintable(QStringLiteral("%1 > %2").arg(taxNumber->yMax).arg(reference->yMin)));
        QVERIFY2(reference->yMax <= dataRow->yMin, qPrintable(QStringLiteral("%1 > %2").arg(reference->yMax).arg(dataRow->yMin)));
    }

    // Names, addresses and remarks wrap within their columns and push what follows down, also
    // over several pages: no word leaves the page or overlaps another, and none is lost.
    void longTextsWrap_data()
    {
        // Eight formats with 1 and 8 lines each give sixteen rows. The row name carries both
        // numbers, so a failure tells the layout and the length of the invoice.
        QTest::addColumn<int>("formatId");
        QTest::addColumn<int>("lines");
        for (int id : {1001, 1003, 1005, 1103, 1105, 1201, 1203, 1206})
            for (int lines : {1, 8})
                QTest::addRow("%d, %d lines", id, lines) << id << lines;
    }
    void longTextsWrap()
    {
        QFETCH(int, formatId);
        QFETCH(int, lines);
        // The helper does the whole round for one format and number of lines and returns the
        // faults as text, an empty list meaning none. At most twenty are shown, as one bad wrap
        // can shift many words.
        const QStringList faults = Print::longTextFaults(formatId, lines);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 20).join(QLatin1Char('\n'))));
    }

    // A unit price with the ten decimals of the invoice data, as wide as one gets beside a large
    // quantity and amount, is printed whole in every family's narrowest column and clear of its
    // neighbours.
    void unitPriceDecimals_data()
    {
        QTest::addColumn<int>("formatId");
        for (int id : {1003, 1005, 1103, 1105, 1203, 1206})
            QTest::addRow("%d", id) << id;
    }
    void unitPriceDecimals()
    {
        QFETCH(int, formatId);
        QTemporaryDir dir;
        // The price has fifteen significant digits, about as many as a double can be relied on to
        // keep. Times 1000 it makes 99 999 012.3456789, printed as 99 999 012,35: the amount is
        // rounded to two decimals while the unit price is not.
        const QString path = Print::exportPdf(
            Print::savedInvoice(formatId,
                                {Print::line(QStringLiteral("Csavar"), 99999.0123456789, 1000, Docs::standardRateId())}),
            dir);
        const QString text = PdfTools::text(path).simplified();
        // Quantity, unit and price are matched as one run of text, so a digit lost at either end
        // of the price column breaks the match.
        QVERIFY2(text.contains(QStringLiteral("1 000,00 db 99 999,0123456789")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("99 999 012,35")), qPrintable(text));
        const QStringList misplaced = PdfTools::misplacedWords(path);
        QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced.join(QLatin1Char('\n'))));
    }

    // The legal note under every layout, spelt as the law has it.
    void legalText_data()
    {
        QTest::addColumn<int>("formatId");
        for (int id : {1001, 1003, 1005, 1103, 1105, 1201, 1203, 1206})
            QTest::addRow("%d", id) << id;
    }
    void legalText()
    {
        QFETCH(int, formatId);
        QTemporaryDir dir;
        // The note is longer than a line of the page, and simplified() turns its line breaks into
        // single spaces so that it can be compared as one sentence.
        const QString text =
            PdfTools::text(
                Print::exportPdf(
                    Print::savedInvoice(formatId, {Print::line(QStringLiteral("Egy"), 10, 1, Docs::standardRateId())}), dir))
                .simplified();
        QVERIFY2(text.contains(QStringLiteral("A bizonylat megfelel a 24/1995. (XI. 22.) PM rendelet követelményeinek, és a "
                                              "2007. évi CXXVII. tv. 159-169.§ formai követelményeinek és 260-262.§ "
                                              "előírásainak.")),
                 qPrintable(text));
    }

    // Two open previews of one format keep their own documents, whatever the format's painter
    // is given afterwards.
    void twoPreviewsOfOneFormat()
    {
        const TB::Document first =
            Print::savedInvoice(1005, {Print::line(QStringLiteral("Alma"), 10, 1, Docs::standardRateId())});
        const TB::Document second =
            Print::savedInvoice(1005, {Print::line(QStringLiteral("Körte"), 20, 1, Docs::standardRateId())});
        // Both previews are made from this one painter, which belongs to the format table and not
        // to the test. The next check ties index 4 to format 1005, so a reordered table fails
        // there and not with a puzzling text.
        KM::DocumentPainter* painter = TB::documentFormats.at(4).painter;
        QCOMPARE(TB::documentFormats.at(4).getId(), 1005);
        // The parameter is set before each preview is constructed, because the preview has to take
        // it over at that moment.
        painter->setParameter(first.getId());
        KM::PrintPreview firstPreview(painter);
        painter->setParameter(second.getId());
        KM::PrintPreview secondPreview(painter);
        // No document is left in the shared painter. A preview that asked it again when printing
        // would no longer find its own invoice.
        painter->setParameter(0);
        // Collects the document id of each finished job, in the order the jobs finish.
        QList<int> printed;
        for (KM::PrintPreview* preview : {&firstPreview, &secondPreview})
            connect(preview, &KM::PrintPreview::AfterPrint, this,
                    [&printed](KM::DocumentPainter* job) { printed << job->parameter().toInt(); });
        QTemporaryDir dir;
        const QString firstPath = dir.filePath(QStringLiteral("first.pdf"));
        const QString secondPath = dir.filePath(QStringLiteral("second.pdf"));

        // Printed in the reverse order of their making, so a preview that simply used the latest
        // document, or the first, would give itself away.
        QVERIFY(secondPreview.printToPdf(secondPath, 0));
        QVERIFY(firstPreview.printToPdf(firstPath, 0));

        const QString firstText = PdfTools::text(firstPath);
        const QString secondText = PdfTools::text(secondPath);
        QVERIFY(firstText.contains(first.numberText()) && firstText.contains(QStringLiteral("1. Alma")));
        QVERIFY(!firstText.contains(second.numberText()) && !firstText.contains(QStringLiteral("Körte")));
        QVERIFY(secondText.contains(second.numberText()) && secondText.contains(QStringLiteral("1. Körte")));
        QVERIFY(!secondText.contains(first.numberText()) && !secondText.contains(QStringLiteral("Alma")));
        // The ids come second then first, following the order of printing, and there is exactly
        // one signal for each job.
        QCOMPARE(printed, (QList<int>{second.getId(), first.getId()}));
    }

    // The layouts' geometry is measured in Helvetica's metrics: the PDF embeds that font.
    void fontsEmbedded()
    {
        const TB::Document document =
            Print::savedInvoice(1005, {Print::line(QStringLiteral("Egy"), 10, 1, Docs::standardRateId())});
        QTemporaryDir dir;
        const auto fonts = PdfTools::fonts(Print::exportPdf(document, dir));
        // Needed because the loop below checks nothing when the list is empty.
        QVERIFY(!fonts.isEmpty());
        bool helvetica = false;
        for (const auto& [name, embedded] : fonts) {
            QVERIFY2(embedded, qPrintable(name));
            // Nimbus Sans is a free font with the same metrics as Helvetica, so its name is taken
            // as proof that the measured widths hold. One such font is enough, but all fonts in
            // the list must be embedded.
            helvetica = helvetica || name.contains(QLatin1String("NimbusSans"));
        }
        QVERIFY(helvetica);
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the moc output has to be included after
// it.
TB_REGISTER_TEST(LayoutVariantsTest)
#include "tst_LayoutVariants.moc"
