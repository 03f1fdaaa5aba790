/*
 * Checks the printed form of documents by turning them into PDF files and reading back their text,
 * word positions, page counts and images. The usual path is to build a document in memory, save it
 * to the database, export it into a temporary directory and compare what the PDF tools find there.
 * Saving has to come first, because printing loads the document again by its id. Expected texts
 * are Hungarian, with a decimal comma and a space between thousands, so a change of wording,
 * rounding or row height shows up here. Table-driven tests read their case with QFETCH, and tests
 * that depend on the global settings change them before they print.
 */
#include "TestRegistry.h"

#include "KM/PrintJob.h"
#include "PdfTools.h"
#include "PrintFixture.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/Issuer.h"
#include "TB/issuing/OutputFiles.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/printing/DocumentLayout.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QtTest>
#include <algorithm>

namespace {
// The right edges of the words of a text, grouped into columns of edges within 0.5 pt.
QList<QList<double>> rightEdgeColumns(const QList<PdfTools::Word>& words, const QString& text)
{
    // Edges from every page go into one list, so a column that continues on the next page counts
    // as one column.
    QList<double> edges;
    for (const PdfTools::Word& word : words)
        if (word.text == text)
            edges << word.xMax;
    // Sorting puts equal edges next to each other and orders the columns from left to right, which
    // lets callers take first() as the leftmost column and last() as the rightmost.
    std::sort(edges.begin(), edges.end());
    QList<QList<double>> columns;
    for (double edge : edges) {
        // The distance is measured from the first edge of the column, not from the previous edge,
        // so small steps cannot stretch a column. With edges 100.0, 100.4 and 100.8 the second
        // joins the first, but the third is 0.8 away and opens a new column. The isEmpty() test
        // must stay in front, since last() needs an element.
        if (columns.isEmpty() || edge - columns.last().first() > 0.5)
            columns.append(QList<double>());
        columns.last() << edge;
    }
    return columns;
}

int wordsOnPage(const QList<PdfTools::Word>& words, int page, const QString& text)
{
    // The whole word has to match: a caption such as "Kiállító/Supplier" read as one word is not
    // counted as "Kiállító".
    return int(
        std::count_if(words.begin(), words.end(), [&](const PdfTools::Word& w) { return w.page == page && w.text == text; }));
}

// The pages of the images in a PDF (pdfimages -list), one entry per image.
QList<int> imagePages(const QString& path)
{
    // An image used on two pages gives two entries, and a PDF without images gives an empty list.
    QList<int> pages;
    const QStringList lines =
        PdfTools::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split(QLatin1Char('\n'));
    // The first two lines of the listing are the column titles and a dashed rule. If the tool
    // prints nothing, mid(2) is empty and so is the result.
    for (const QString& line : lines.mid(2)) {
        bool ok = false;
        // The page number is the first column, padded with blanks on the left. SectionSkipEmpty
        // drops those blanks, so a line starting "   1     0 image" gives 1. The empty piece after
        // the final newline fails toInt and is skipped through ok.
        const int page = line.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).toInt(&ok);
        if (ok)
            pages << page;
    }
    return pages;
}

// Cancels the invoice by a storno: the texts of the PDFs of the cancelled invoice and of its storno,
// both loaded back; empty texts with the test failed when the storno cannot be made.
QPair<QString, QString> printCancelled(TB::Document& invoice, TB::Document& storno)
{
    QString stornoNumber;
    int stornoId = 0;
    QString error;
    // The order matters, and || stops at the first failure: cancel() fills in stornoId, which the
    // last load needs, and the invoice is loaded again so that the object holds its state after
    // the cancellation. Whichever step fails leaves its reason in error.
    if (!TB::Issuer::cancel(invoice, Docs::db(), stornoNumber, stornoId, error) ||
        !invoice.loadFromDB(invoice.getId(), true, true, Docs::db(), error) ||
        !storno.loadFromDB(stornoId, true, true, Docs::db(), error)) {
        // qFail records the failure but does not leave the calling test, so callers have to check
        // QTest::currentTestFailed() before they use the texts.
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return {};
    }
    QTemporaryDir dir;
    // Both texts are read into strings before dir goes out of scope and deletes the files. The two
    // names keep the second export from landing on the first.
    return {PdfTools::text(Print::exportPdf(invoice, dir, QStringLiteral("cancelled"))),
            PdfTools::text(Print::exportPdf(storno, dir, QStringLiteral("storno")))};
}

QList<TB::DocumentItem> cikkLines(int count, int rateId)
{
    // The number in the name equals the position in the list, so a printed "7. Cikk 7" proves both
    // the numbering and the order. With one VAT rate for the whole list the document has a single
    // subtotal block.
    QList<TB::DocumentItem> lines;
    for (int i = 1; i <= count; ++i)
        lines << Print::line(QStringLiteral("Cikk %1").arg(i), 100.0 * i, 1, rateId);
    return lines;
}
}

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the table
// of the test with the same name. QVERIFY and QCOMPARE return from the slot on failure, so cleanup
// that must happen in any case belongs in a destructor.
class Layout2019Test : public PrintTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Lines at 27 %, 27 % and 5 %, one with a remark, one an intermediated service, over two
    // pages: every part of the layout in its place.
    void twoPageInvoice()
    {
        // The special cases sit on separate lines, counted from zero: index 0 has the discount,
        // index 2 the remark and index 4 the intermediated service, which is why the mark is
        // expected as "[*] 5. Gyertya 5".
        QList<TB::DocumentItem> lines;
        for (int i = 1; i <= 12; ++i)
            lines << Print::line(QStringLiteral("Gyertya %1").arg(i), 1000.50, 2, Docs::standardRateId());
        lines[2].setRemarkLines({QStringLiteral("Illatos, kézzel öntött")});
        lines[4].setIntermediatedService(true);
        lines[0].setDiscountPercent(10);
        for (int i = 1; i <= 4; ++i)
            lines << Print::line(QStringLiteral("Kanóc %1").arg(i), 10, 3, Print::fivePercentRateId());
        TB::Document document = Docs::invoice(0);
        document.setFormatId(1005);
        document.setRemark(QStringLiteral("Köszönjük a vásárlást."));
        for (const TB::DocumentItem& item : lines)
            document.items().append(item);
        // The saved copy replaces the one built here; the export needs its id, and numberText()
        // below is read from it.
        document = Print::saved(document);
        QTemporaryDir dir;
        const QString path = Print::exportPdf(document, dir);

        QCOMPARE(PdfTools::pageCount(path), 2);
        QVERIFY2(PdfTools::pageSize(path).contains(QLatin1String("(A4)")), qPrintable(PdfTools::pageSize(path)));
        const QString page1 = PdfTools::pageText(path, 1);
        const QString page2 = PdfTools::pageText(path, 2);
        const QString number = document.numberText();
        for (const QString& expected :
             {QStringLiteral("Számla"), QStringLiteral("Szállító:"), QStringLiteral("Vevő:"), QStringLiteral("Faggyú Kft."),
              QStringLiteral("Alfa Kft."), QStringLiteral("Debrecen"), QStringLiteral("Adószám: 87654321-1-09"),
              QStringLiteral("Fizetési mód"), QStringLiteral("Fizetési határidő"), QStringLiteral("2024.03.13."), number,
              QStringLiteral("Sorsz. Név"), QStringLiteral("Bruttó tételár"), QStringLiteral("1. Gyertya 1"),
              QStringLiteral("Illatos, kézzel öntött"), QStringLiteral("[*] 5. Gyertya 5"), QStringLiteral("Oldal: 1/2.")})
            QVERIFY2(page1.contains(expected), qPrintable(expected + QStringLiteral("\n") + page1));
        // A discounted line: 2 x 1000.50 less 10 %.
        for (const QString& expected :
             {QStringLiteral("2,00"), QStringLiteral("1 000,50"), QStringLiteral("10,00"), QStringLiteral("1 800,90"),
              QStringLiteral("27,00"), QStringLiteral("486,24"), QStringLiteral("2 287,14 Ft")})
            QVERIFY2(page1.contains(expected), qPrintable(expected));
        // The two rates are captioned differently: the 27 % block is headed "27% összesítő:", the
        // 5 % block "5,00 %-os ÁFA összesítő:".
        for (const QString& expected : {QStringLiteral("27% összesítő:"), QStringLiteral("ÁFA (27,00 %):")})
            QVERIFY2(page1.contains(expected), qPrintable(expected + QStringLiteral("\n") + page1));
        for (const QString& expected :
             {QStringLiteral("Számlaszám:"), QStringLiteral("5,00 %-os ÁFA összesítő:"), QStringLiteral("ÁFA (5,00 %):"),
              QStringLiteral("Számlaösszesítő:"), QStringLiteral("[*] A számla közvetített szolgáltatást tartalmaz!"),
              QStringLiteral("Köszönjük a vásárlást."), QStringLiteral("Oldal: 2/2."),
              QStringLiteral("Készült a Qt Tallowbridge programmal")})
            QVERIFY2(page2.contains(expected), qPrintable(expected + QStringLiteral("\n") + page2));
        // 11 lines of 2 287,14 and one of 2 058,43 (net 1 800,90 + VAT 486,24 = 2 287,14 less
        // the discount): net 11 x 2001 + 1800.90 = 23 811,90, VAT 11 x 540,27 + 486,24 = 6 429,21,
        // each rate's amounts in whole forints (23 812 and 6 429); at 5 %: net 4 x 30 = 120,
        // VAT 4 x 1,50 = 6. The totals are the sums of the rates.
        QVERIFY(page1.contains(QStringLiteral("23 812,00 Ft")));
        // The subtotal amounts are rounded to whole forints but still printed with two decimals,
        // hence 6 429,00 for a VAT sum of 6 429,21. The grand total below is printed without
        // decimals.
        QVERIFY(page1.contains(QStringLiteral("6 429,00 Ft")));
        QVERIFY(page2.contains(QStringLiteral("120,00 Ft")));
        QVERIFY(page2.contains(QStringLiteral("6,00 Ft")));
        // The totals add up the rounded amounts of the two rates: net 23 812 + 120 = 23 932, VAT 6
        // 429 + 6 = 6 435, and gross 23 932 + 6 435 = 30 367.
        QVERIFY(page2.contains(QStringLiteral("23 932 Ft")));
        QVERIFY(page2.contains(QStringLiteral("6 435 Ft")));
        QVERIFY(page2.contains(QStringLiteral("30 367 Ft")));
        // The seller block is not repeated after page 1.
        QVERIFY(!page2.contains(QStringLiteral("Szállító:")));

        // Plain text does not show where something stands on the page, so the remaining checks
        // work on the words with their coordinates.
        const QList<PdfTools::Word> words = PdfTools::words(path);
        QCOMPARE(wordsOnPage(words, 1, QStringLiteral("Kiállító")), 0);
        QCOMPARE(wordsOnPage(words, 2, QStringLiteral("Kiállító")), 1);
        // Item rows and summary rows each have an amount column whose right edges line up.
        const QList<QList<double>> columns = rightEdgeColumns(words, QStringLiteral("Ft"));
        // A single amount printed out of line by more than 0.5 pt would form a third column and
        // fail here. The columns come sorted from the left, so the summary amounts are first() and
        // the item amounts last().
        QCOMPARE(columns.size(), 2);
        // Net, VAT and gross make three amounts per block: 2 x 3 for the rates and 3 for the grand
        // total give 9, lined up across both pages.
        QCOMPARE(columns.first().size(), 3 * 2 + 3); // two subtotals and the grand total
        // Twelve Gyertya lines and four Kanóc lines. Of the amounts in an item row only the gross
        // one is followed by "Ft".
        QCOMPARE(columns.last().size(), 16);         // one gross amount per item row
    }

    void pageBoundary_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        // Page 1 holds 151.9 mm of rows, later pages 214.7 mm: items 10 mm, a subtotal 20 mm,
        // the grand total 40 mm.
        QTest::newRow("9: all on page 1") << 9 << 1;
        // Ten items and the subtotal take 120 mm, and the total would end at 160 mm, past the
        // 151.9 mm of page 1. With nine items it ends at 150 mm and stays.
        QTest::newRow("10: the total moves on") << 10 << 2;
        // 130 mm of items and the 20 mm subtotal end at 150 mm, so the subtotal stays on page 1
        // and the total alone moves.
        QTest::newRow("13: the subtotal still fits") << 13 << 2;
        // The fourteen items fit, but the subtotal would end at 160 mm.
        QTest::newRow("14: the subtotal moves on") << 14 << 2;
        // Fifteen items take 150 mm, the most that page 1 can hold, and leave no room for the
        // subtotal.
        QTest::newRow("15: page 1 full of items") << 15 << 2;
        // The sixteenth item would end at 160 mm, so it opens page 2.
        QTest::newRow("16: an item moves on") << 16 << 2;
        // Page 1 takes 15 items and page 2 the other 15: 150 + 20 + 40 = 210 mm of the 214.7 mm
        // available.
        QTest::newRow("30: page 2 full") << 30 << 2;
        // Page 2 now has 16 items: 160 mm and the subtotal make 180 mm, and the total would end at
        // 220 mm, past 214.7.
        QTest::newRow("31: the total on page 3") << 31 << 3;
    }

    // Around the page boundaries every item is printed exactly once, numbered in order.
    void pageBoundary()
    {
        QFETCH(int, lines);
        QFETCH(int, pages);
        const TB::Document document = Print::savedInvoice(1005, cikkLines(lines, Docs::standardRateId()));
        QTemporaryDir dir;
        const QString path = Print::exportPdf(document, dir);

        QCOMPARE(PdfTools::pageCount(path), pages);
        const QString text = PdfTools::text(path);
        // The word boundaries keep numbers apart that contain one another: the pattern for 1
        // matches neither "11. Cikk 11" nor "1. Cikk 12". A lost item gives a count of 0, an item
        // repeated after a page break a count of 2.
        for (int i = 1; i <= lines; ++i)
            QCOMPARE(text.count(QRegularExpression(QStringLiteral("\\b%1\\. Cikk %1\\b").arg(i))), 1);
        // Counting rows with whatever number catches an extra or misnumbered row that the loop
        // above does not look for.
        QCOMPARE(text.count(QRegularExpression(QStringLiteral("\\b\\d+\\. Cikk \\d+"))), lines);
        QCOMPARE(text.count(QStringLiteral("Számlaösszesítő:")), 1);
        for (int page = 1; page <= pages; ++page)
            QVERIFY(PdfTools::pageText(path, page).contains(QStringLiteral("Oldal: %1/%2.").arg(page).arg(pages)));
    }

    // A page drawn alone (as the preview draws what is visible) numbers its items as in the
    // whole document.
    void pageDrawnAlone()
    {
        // Page 1 has room for 15 of these items, so page 2 has to start with the sixteenth.
        const TB::Document document = Print::savedInvoice(1005, cikkLines(20, Docs::standardRateId()));
        KM::PrintJob job(*TB::documentFormats.at(4).painter);
        // The painter is picked by its place in the list of formats; this check fails clearly if a
        // change to that list puts another format there.
        QCOMPARE(TB::documentFormats.at(4).getId(), 1005);
        // The painter is given the id of the document before loadDocument() runs, and the pages
        // can be laid out only once that has succeeded.
        job.painter()->setParameter(document.getId());
        QVERIFY(job.loadDocument(0));
        QTemporaryDir dir;
        // The inner block matters: at its end the painter is destroyed before the writer, which
        // finishes the PDF. Read any earlier, the file would be incomplete.
        const QString path = dir.filePath(QStringLiteral("page2.pdf"));
        {
            QPdfWriter writer(path);
            writer.setResolution(96);
            writer.setPageLayout(KM::PrintJob::defaultPageLayout());
            QPainter painter(&writer);
            // The client area comes from the layout and resolution of this writer and is set
            // before the page sizes are calculated, since its height decides where the pages
            // break.
            job.painter()->setSizeClientArea(KM::PrintJob::clientSizeOn(writer.pageLayout(), &writer));
            // This pass works out the page breaks without drawing page 1. The page count and the
            // first item number on page 2 rest on it.
            job.painter()->calculatePageSizes(&painter);
            QCOMPARE(job.painter()->getPageCount(), 2);
            job.painter()->drawPage(&painter, 2);
        }
        const QString text = PdfTools::text(path);
        QVERIFY2(text.contains(QStringLiteral("16. Cikk 16")), qPrintable(text));
        // The space at the end limits the match to item 1; without it, "11. Cikk 11" would match
        // as well.
        QVERIFY(!text.contains(QStringLiteral("1. Cikk 1 ")));
        QVERIFY(text.contains(QStringLiteral("Oldal: 2/2.")));
    }

    void totals_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<double>("vatPrice"); // a 27 % line of 1000 plus one of this price
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        // Lines of 1000 and 0.40 net give 1000,40 net and 270,11 VAT.
        QTest::newRow("rounded to 5, gross down")
            << 1006 << 0.40
            << QStringList{QStringLiteral("Bruttó (1 270 Ft) kerekítve 5-re:"), QStringLiteral("1 000 Ft"),
                           QStringLiteral("270 Ft"), QStringLiteral("1 270 Ft")}
            << QStringList{};
        // 1000 + 10.35 net = 1010,35, VAT 270 + 2,79 = 272,79: whole forints 1010 and 273.
        QTest::newRow("rounded to 5, gross up")
            << 1006 << 10.35 << QStringList{QStringLiteral("Bruttó (1 283 Ft) kerekítve 5-re:"), QStringLiteral("1 285 Ft")}
            << QStringList{};
        // Net and VAT are rounded first and then added: 1 000 + 270 = 1 270. Rounding the exact
        // gross of 1 270,51 would give 1 271 instead.
        QTest::newRow("whole forints") << 1005 << 0.40
                                       << QStringList{QStringLiteral("Bruttó:"), QStringLiteral("1 000 Ft"),
                                                      QStringLiteral("270 Ft"), QStringLiteral("1 270 Ft")}
                                       << QStringList{QStringLiteral("kerekítve")};
        // Nothing is rounded to whole forints here: 1 000,40 + 270,11 = 1 270,51.
        QTest::newRow("two decimals") << 1104 << 0.40
                                      << QStringList{QStringLiteral("1 000,40 Ft"), QStringLiteral("270,11 Ft"),
                                                     QStringLiteral("1 270,51 Ft")}
                                      << QStringList{QStringLiteral("kerekítve")};
    }

    // The grand total rounds by the format; subtotals keep their two decimals.
    void totals()
    {
        QFETCH(int, formatId);
        QFETCH(double, vatPrice);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        // Both lines have the same VAT rate, so they share one subtotal and the rounding acts on
        // their sum.
        const TB::Document document =
            Print::savedInvoice(formatId, {Print::line(QStringLiteral("Egy"), 1000, 1, Docs::standardRateId()),
                                           Print::line(QStringLiteral("Kettő"), vatPrice, 1, Docs::standardRateId())});
        QTemporaryDir dir;
        const QString text = PdfTools::text(Print::exportPdf(document, dir));
        for (const QString& part : expected)
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral("\n") + text));
        for (const QString& part : absent)
            QVERIFY2(!text.contains(part), qPrintable(part));
    }

    // Lines print group by group of the reported VAT-rate groups, each closed by its subtotal:
    // two exempt rates whose lines alternate print as two groups. The lines are numbered 1..n in
    // the order printed (as the invoice data numbers them), on the invoice, on it once cancelled
    // and on its storno.
    void subtotalPerGroup()
    {
        const int aam = Docs::exemptRateId();
        const int tam = Print::secondExemptRateId();
        TB::Document invoice = Print::savedInvoice(
            1005, {Print::line(QStringLiteral("Első"), 10, 1, aam), Print::line(QStringLiteral("Második"), 20, 1, tam),
                   Print::line(QStringLiteral("Harmadik"), 30, 1, aam), Print::line(QStringLiteral("Negyedik"), 40, 1, tam),
                   Print::line(QStringLiteral("Ötödik"), 50, 1, Docs::standardRateId())});
        QTemporaryDir dir;
        // This text has to be taken before printCancelled(), which cancels the same invoice and
        // loads it again.
        const QString issued = PdfTools::text(Print::exportPdf(invoice, dir, QStringLiteral("issued")));
        TB::Document storno;
        const auto [cancelled, reverse] = printCancelled(invoice, storno);
        // printCancelled() returns empty texts when it fails; stopping here keeps its reason as
        // the reported failure.
        QVERIFY(!QTest::currentTestFailed());

        // Highest percentage first, then each group's lines as stored.
        const QStringList order{QStringLiteral("1. Ötödik"),      QStringLiteral("2. Első"),    QStringLiteral("3. Harmadik"),
                                QStringLiteral("AAM összesítő:"), QStringLiteral("4. Második"), QStringLiteral("5. Negyedik"),
                                QStringLiteral("TAM összesítő:")};
        for (const QString& text : {issued, cancelled, reverse}) {
            // The 27 % subtotal is not in the list of expected parts, so this count is what covers
            // it.
            QCOMPARE(text.count(QStringLiteral("összesítő:")), 4); // three groups and the grand total
            for (const QString& name : {QStringLiteral("Első"), QStringLiteral("Második"), QStringLiteral("Harmadik"),
                                        QStringLiteral("Negyedik"), QStringLiteral("Ötödik")})
                QCOMPARE(text.count(name), 1);
            int position = 0;
            for (const QString& part : order) {
                // Searching from just after the previous hit makes the loop a check of order: a
                // part that stands earlier in the text is not found and fails the test.
                const int found = text.indexOf(part, position);
                QVERIFY2(found >= 0, qPrintable(part + QStringLiteral("\n") + text));
                position = found + 1;
            }
        }
    }

    void withDecimals_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 2.0 << QStringLiteral("2,00");
        QTest::newRow("one decimal") << 385.5 << QStringLiteral("385,50");
        QTest::newRow("three decimals") << 0.333 << QStringLiteral("0,333");
        // Four decimals are kept; rounding to two would turn the value into 2 000,00.
        QTest::newRow("four decimals, grouped") << 1999.9999 << QStringLiteral("1 999,9999");
        QTest::newRow("six decimals") << 389.456789 << QStringLiteral("389,456789");
        QTest::newRow("seventh decimal rounded half away") << 0.1234565 << QStringLiteral("0,123457");
        // To six decimals this is 7,000000; the zeros at the end are then cut back to the two
        // decimals that remain as a minimum.
        QTest::newRow("beyond six decimals, nothing left") << 7.0000004 << QStringLiteral("7,00");
        QTest::newRow("negative") << -0.0049 << QStringLiteral("-0,0049");
        // The minus sign has to go together with the digits, or this would print as "-0,00".
        QTest::newRow("negative that rounds to nothing") << -0.0000001 << QStringLiteral("0,00");
        // The decimals the number carries, not the binary noise of its fixed form to six decimals.
        QTest::newRow("largest amount") << 999999999999.99 << QStringLiteral("999 999 999 999,99");
        // One eighth is exact in binary, so the value has three decimals even at this size. The
        // row before is different: its nearest double written to six decimals is
        // 999999999999.989990, yet it must print as ,99.
        QTest::newRow("hundred billions, three decimals") << 99999999999.125 << QStringLiteral("99 999 999 999,125");
    }
    // Discounts and exchange rates print with the decimals they carry: at least two, at most six.
    void withDecimals()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QString printed = TB::Layout::withDecimals(value);
        // Thousands are separated by no-break spaces, while the expected texts are written with
        // plain ones.
        printed.replace(QChar(0x00A0), QLatin1Char(' '));
        QCOMPARE(printed, text);
    }

    void titles_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("captions");
        // The second caption tells invoices from other documents: "Számlaszám" on an invoice,
        // "Azonosító" on the rest. They are searched without a colon, as parts of the page text.
        const QStringList invoiceCaptions{QStringLiteral("Teljesítés"), QStringLiteral("Számlaszám")};
        const QStringList noteCaptions{QStringLiteral("Teljesítés"), QStringLiteral("Azonosító")};
        const QStringList deliveryCaptions{QStringLiteral("Megrendelve"), QStringLiteral("Szállítási határidő")};
        QTest::newRow("invoice") << 1005 << 1 << 0 << 0 << true << QStringLiteral("Számla") << invoiceCaptions;
        QTest::newRow("saved to continue") << 1005 << 1 << 0 << 0 << false << QStringLiteral("Számla - érvénytelen")
                                           << invoiceCaptions;
        // Type 2 with subtype 22 is a delivery note in format 1005 but "Proforma Számla" in format
        // 2101 below, so the title depends on the format as well as on the kind of document.
        QTest::newRow("2019 business documents print as delivery notes")
            << 1005 << 2 << 22 << 0 << true << QStringLiteral("Szállítólevél") << noteCaptions;
        // State 5 is what turns the title into its deleted form, here and in the 2101 row below.
        QTest::newRow("deleted") << 1005 << 2 << 21 << 5 << true << QStringLiteral("Törölt szállítólevél") << noteCaptions;
        QTest::newRow("pattern") << 1005 << 99 << 0 << 0 << true << QStringLiteral("Bizonylatminta") << noteCaptions;
        QTest::newRow("worksheet") << 3001 << 3 << 23 << 0 << true << QStringLiteral("Bizonylat") << noteCaptions;
        QTest::newRow("01 delivery note") << 2002 << 2 << 21 << 0 << true << QStringLiteral("Szállítólevél") << deliveryCaptions;
        QTest::newRow("01 pro forma") << 2101 << 2 << 22 << 0 << true << QStringLiteral("Proforma Számla") << noteCaptions;
        QTest::newRow("01 deleted pro forma")
            << 2101 << 2 << 22 << 5 << true << QStringLiteral("Törölt Proforma számla") << noteCaptions;
        QTest::newRow("01 prepayment request") << 2211 << 2 << 23 << 0 << true << QStringLiteral("Díjbekérő") << noteCaptions;
        QTest::newRow("bilingual") << 1105 << 1 << 0 << 0 << false << QStringLiteral("Számla / Invoice (érvénytelen/invalid)")
                                   << QStringList{QStringLiteral("Fiz.hat./Due date"), QStringLiteral("Sz.szám/Invoice num.")};
        QTest::newRow("bilingual 01 delivery note")
            << 2003 << 2 << 21 << 0 << true << QStringLiteral("Szállítólevél / Delivery note")
            << QStringList{QStringLiteral("Megrendelve/Ordered"), QStringLiteral("Azonosító/Identifier")};
    }

    // The title and the data-row captions by the kind of document and the layout.
    void titles()
    {
        QFETCH(int, formatId);
        QFETCH(int, type);
        QFETCH(int, subtype);
        QFETCH(int, state);
        QFETCH(bool, numbered);
        QFETCH(QString, title);
        QFETCH(QStringList, captions);
        TB::Document document = Docs::ofKind(type, subtype);
        document.setFormatId(formatId);
        document.setState(state);
        // An unnumbered case is saved without its final number, which gives the title its
        // "érvénytelen" mark.
        QVERIFY(Docs::save(document, !numbered));
        QTemporaryDir dir;
        // A document without its final number has no output file; the preview prints it.
        const QString text = PdfTools::text(Print::previewPdf(document, dir));
        // The title is compared as a whole line because "Számla" is also contained in "Számla -
        // érvénytelen" and would pass a contains() check. Trimming removes the blanks that come
        // from its position on the page.
        const QString firstLine = text.section(QLatin1Char('\n'), 0, 0).trimmed();
        QCOMPARE(firstLine, title);
        for (const QString& caption : captions)
            QVERIFY2(text.contains(caption), qPrintable(caption + QStringLiteral("\n") + text));
    }

    // A cancelled invoice and its storno name each other in red under the title.
    void stornoTitles()
    {
        TB::Document invoice = Print::savedInvoice(1005, {Print::line(QStringLiteral("Egy"), 1000, 1, Docs::standardRateId())});
        TB::Document storno;
        const auto [cancelled, reverse] = printCancelled(invoice, storno);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY2(cancelled.contains(QStringLiteral("Számla-Sztornózva")), qPrintable(cancelled));
        // Both numbers come from documents loaded back after the cancellation, so they are the
        // stored numbers and not values set by the test.
        QVERIFY2(cancelled.contains(QStringLiteral("Sztornószámla: ") + storno.numberText()), qPrintable(cancelled));
        QVERIFY2(reverse.contains(QStringLiteral("Sztornózott számla: ") + invoice.numberText()), qPrintable(reverse));
    }

    void partyAndRemarks_data()
    {
        QTest::addColumn<QString>("taxPolicy");
        QTest::addColumn<bool>("cashAccounting");
        QTest::addColumn<QString>("euTaxNumber");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("small taxpayer") << QStringLiteral("KATA") << false << QStringLiteral("HU12345678")
                                        << QStringList{QStringLiteral("A számla kiállítója \"Kisadózó\"."),
                                                       QStringLiteral("Közösségi adószám: HU12345678"),
                                                       QStringLiteral("Rendelési szám: R-77")}
                                        << QStringList{QStringLiteral("Pénzforgalmi")};
        // With cash accounting on, its own sentence is expected and the small taxpayer sentence
        // must be missing. A lone "H" as EU tax number leaves out the whole "Közösségi adószám"
        // entry.
        QTest::newRow("cash accounting, the policy in lower case")
            << QStringLiteral("kata") << true << QStringLiteral("H")
            << QStringList{QStringLiteral("A számla kiállítója \"Pénzforgalmi elszámolás\" szerint adózik.")}
            << QStringList{QStringLiteral("Kisadózó"), QStringLiteral("Közösségi adószám")};
    }

    void partyAndRemarks()
    {
        QFETCH(QString, taxPolicy);
        QFETCH(bool, cashAccounting);
        QFETCH(QString, euTaxNumber);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, absent);
        // The settings are changed and stored before the invoice is made, so both the saved data
        // and the printed remarks can draw on them.
        TB::settings.setTaxPolicy(taxPolicy);
        TB::settings.setCashAccounting(cashAccounting);
        QVERIFY(storeSettings(TB::settings));
        TB::Document document = Docs::invoice(1);
        document.setOrderNumber(QStringLiteral("R-77"));
        const TB::Document stored = Print::saved(document);
        // The seller's EU tax number as an old database may hold it.
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FCEGADOSZAMEU = ? WHERE FAZONOSITO = ?"),
                           {euTaxNumber, stored.getId()}));
        // The object named stored was read before the UPDATE, so the tax number expected below can
        // reach the page only from the database row.
        QTemporaryDir dir;
        const QString text = PdfTools::text(Print::exportPdf(stored, dir));
        for (const QString& part : expected)
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral("\n") + text));
        for (const QString& part : absent)
            QVERIFY2(!text.contains(part), qPrintable(part));
    }

    void electronicInvoiceNote_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<bool>("shown");
        QTest::newRow("Hungarian") << 1005 << true;
        QTest::newRow("reverse charge") << 1206 << true;
        // This layout also runs to a second page, so the note is looked for on its last page and
        // expected to be missing there.
        QTest::newRow("bilingual") << 1105 << false;
        QTest::newRow("bilingual 01") << 1103 << false;
    }

    // On the last page only, and not in the bilingual layouts.
    void electronicInvoiceNote()
    {
        QFETCH(int, formatId);
        QFETCH(bool, shown);
        TB::Document document = Docs::invoice(0);
        document.setFormatId(formatId);
        document.setElectronicInvoice(true);
        // Twenty items are enough for a second page; on a single page, the first and the last page
        // would be the same and the two checks on the note would contradict each other.
        for (const TB::DocumentItem& item : cikkLines(20, Docs::standardRateId()))
            document.items().append(item);
        document = Print::saved(document);
        QTemporaryDir dir;
        const QString path = Print::exportPdf(document, dir);
        const QString note = QStringLiteral("Ez a számla csak elektronikus formában alkalmas adóigazgatási azonosításra!");
        const int pages = PdfTools::pageCount(path);
        QVERIFY(pages >= 2);
        QVERIFY(!PdfTools::pageText(path, 1).contains(note));
        QCOMPARE(PdfTools::pageText(path, pages).contains(note), shown);
    }

    void signatureLines_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<QDate>("dueDate");
        QTest::addColumn<QString>("issuer");
        QTest::addColumn<QString>("receiver");
        // An empty receiver means that no receiver line may be printed, because payment is due
        // after the day of issue.
        QTest::newRow("2019, due later") << 1005 << QDate(2024, 3, 13) << QStringLiteral("Kiállító") << QString();
        QTest::newRow("2019, due on the day")
            << 1005 << QDate(2024, 3, 5) << QStringLiteral("Kiállító") << QStringLiteral("Átvevő");
        QTest::newRow("01, due on the day") << 1003 << QDate(2024, 3, 5) << QStringLiteral("Kiállító")
                                            << QStringLiteral("Átvevő");
        QTest::newRow("bilingual, due on the day")
            << 1105 << QDate(2024, 3, 5) << QStringLiteral("Kiállító/Supplier") << QStringLiteral("Átvevő/Recipient");
    }

    // The signature lines stand on the last page only; the receiver signs when the invoice is
    // paid on the day it is issued.
    void signatureLines()
    {
        QFETCH(int, formatId);
        QFETCH(QDate, dueDate);
        QFETCH(QString, issuer);
        QFETCH(QString, receiver);
        TB::Document document = Docs::invoice(0);
        document.setFormatId(formatId);
        document.setPaymentDueDate(dueDate);
        // With 31 items there is a page between the first and the last, so a signature repeated on
        // inner pages would be noticed.
        for (const TB::DocumentItem& item : cikkLines(31, Docs::standardRateId()))
            document.items().append(item);
        document = Print::saved(document);
        QTemporaryDir dir;
        const QString path = Print::exportPdf(document, dir);
        const int pages = PdfTools::pageCount(path);
        QVERIFY(pages >= 3);
        for (int page = 1; page <= pages; ++page) {
            const QString text = PdfTools::pageText(path, page);
            // The exact count also catches a signature line printed twice on the last page.
            QCOMPARE(text.count(issuer), page == pages ? 1 : 0);
            // The fixed word is counted, not the receiver variable: that is empty in one case, and
            // an empty string matches at every position. "Átvevő" also begins the bilingual
            // caption, so one check serves all cases.
            QCOMPARE(text.count(QStringLiteral("Átvevő")), page == pages && !receiver.isEmpty() ? 1 : 0);
            if (!receiver.isEmpty() && page == pages)
                QVERIFY2(text.contains(receiver), qPrintable(text));
        }
    }

    void logo_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("imagePages");
        // The format has no alpha channel. Transparency can be stored in a PDF as a separate mask,
        // which pdfimages lists in a row of its own and which would add a page number to the
        // result.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        QTest::newRow("no logo") << QByteArray() << QList<int>{};
        QTest::newRow("a logo") << png << QList<int>{1};
        // Bytes that cannot be decoded must leave the invoice printable, just without a picture.
        QTest::newRow("bytes that are no image") << QByteArray("no image") << QList<int>{};
    }

    // The logo stands at the top right of page 1; later pages show the number there.
    void logo()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, imagePages);
        // The logo is global, so it is cleared in a destructor, which also runs when a failed
        // check returns early from the test.
        struct Restore
        {
            ~Restore() { TB::settings.logo.clear(); }
        } restore;
        TB::settings.logo = bytes;
        const TB::Document document = Print::savedInvoice(1005, cikkLines(20, Docs::standardRateId()));
        QTemporaryDir dir;
        const QString path = Print::exportPdf(document, dir);
        QCOMPARE(PdfTools::pageCount(path), 2);
        // The fetched variable hides the function of the same name; the leading :: reaches the
        // function in the unnamed namespace.
        QCOMPARE(::imagePages(path), imagePages);
        // Page 1 also has the caption "Számlaszám", but in the data row and without a colon, so
        // the colon marks the heading used on later pages.
        QVERIFY(!PdfTools::pageText(path, 1).contains(QStringLiteral("Számlaszám:")));
        const QString page2 = PdfTools::pageText(path, 2);
        QVERIFY(page2.contains(QStringLiteral("Számlaszám:")));
        QVERIFY(page2.contains(document.numberText()));
    }

    // A failed load refuses the job with the reason; nothing of another document is printed.
    void missingDocument()
    {
        // The object keeps its id and content after its rows are deleted, so an export that
        // printed from memory would succeed and fail this test.
        TB::Document ghost = Print::savedInvoice(1005, {Print::line(QStringLiteral("Egy"), 1000, 1, Docs::standardRateId())});
        // The item rows refer to the header through FBIZONYLATFEJ and are deleted before it.
        QVERIFY(Docs::exec(QStringLiteral("DELETE FROM TBIZONYLATTETEL WHERE FBIZONYLATFEJ = ?"), {ghost.getId()}));
        QVERIFY(Docs::exec(QStringLiteral("DELETE FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {ghost.getId()}));
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("ghost.pdf"));
        QString error;
        QVERIFY(!TB::OutputFiles::exportPdf(ghost, path, 1, error));
        QCOMPARE(error, QStringLiteral("There are no document with the specified id"));
        // A refused job must not leave an empty or partial file behind.
        QVERIFY(!QFile::exists(path));
    }
};

// The class is declared in a .cpp file, so its moc file is included below it; without that, the
// meta-object through which Qt Test finds the slots would not be defined.
TB_REGISTER_TEST(Layout2019Test)
#include "tst_Layout2019.moc"
