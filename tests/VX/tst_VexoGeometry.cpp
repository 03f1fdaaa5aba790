/*
 * Saves documents in the test database, has the partner-system layouts paint them on a recording
 * device, and compares the recorded texts, fonts, colours, rules and positions with geometry
 * worked out independently. The helpers share one path: a format id leads to its painter
 * prototype, a print job loads the stored document and paints page by page, and the recording
 * comes back as plain lists to search. Expected distances are converted to pixels on a device of
 * the same type, so both sides of a comparison share one unit. The formats have to be registered
 * before a test looks one up. One test reads the layout's row list and row heights instead of a
 * drawing.
 */
#include "TestRegistry.h"

#include "KM/PrintJob.h"
#include "PrintFixture.h"
#include "RecordingDevice.h"
#include "TB/document/Document.h"
#include "TB/issuing/Issuer.h"
#include "TB/printing/DocumentFormats.h"
#include "VX/BaseDocumentPainterHuEngVexo.h"
#include "VX/BaseDocumentPainterVexo.h"
#include "VX/VexoPainters.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QtTest>
#include <memory>

namespace {
// Travels through the test table as an int, so the enum needs no metatype declaration.
enum Anchor { Left, Centre, Right };

// What a layout drew for a stored document on an A4 sheet, all pages.
struct Drawn
{
    QList<Recording::Text> texts;
    QList<Recording::Line> lines;
    int pages = 0;
    double width = 0; // of the client area
};

// Follows the order the results depend on: the document id is set before loading, the client size
// before the page sizes, and the page count is read after those are calculated. If loading fails,
// the failure is recorded and an empty result with 0 pages returns; qFail does not by itself leave
// the calling test, so callers still check what they got.
Drawn draw(const KM::DocumentPainter& prototype, int documentId)
{
    Drawn drawn;
    Recording::Device device;
    KM::PrintJob job(prototype);
    job.painter()->setParameter(documentId);
    if (!job.loadDocument(0)) {
        QTest::qFail(qPrintable(job.errorText()), __FILE__, __LINE__);
        return drawn;
    }
    // The client area is measured for the very device that is painted on, so drawn.width is in the
    // same pixels as the recorded positions.
    const QSizeF client = KM::PrintJob::clientSizeOn(KM::PrintJob::defaultPageLayout(), &device);
    QPainter painter(&device);
    job.painter()->setSizeClientArea(client);
    job.painter()->calculatePageSizes(&painter);
    drawn.pages = job.painter()->getPageCount();
    for (int page = 1; page <= drawn.pages; ++page) {
        // Tags what is recorded from here on with its page number; the electronic-invoice test
        // relies on it to tell the last page from the others.
        device.engine.page = page;
        // The save and restore pair keeps a pen, font or transformation set on one page from
        // carrying over to the next.
        painter.save();
        job.painter()->drawPage(&painter, page);
        painter.restore();
    }
    drawn.texts = device.engine.texts;
    drawn.lines = device.engine.lines;
    drawn.width = client.width();
    return drawn;
}

// Searches the format table by id and returns the pointer held there, not a new object; an unknown
// id gives nullptr.
const KM::DocumentPainter* prototypeOf(int formatId)
{
    // With as_const the loop iterates as over a constant, which keeps a Qt container from
    // detaching.
    for (const TB::DocumentFormat& format : std::as_const(TB::documentFormats))
        if (format.getId() == formatId)
            return format.painter;
    return nullptr;
}

// An id missing from the table is recorded as a failure and yields an empty Drawn, as a failed
// load does.
Drawn drawFormat(int formatId, int documentId)
{
    const KM::DocumentPainter* prototype = prototypeOf(formatId);
    if (!prototype) {
        QTest::qFail("no such format", __FILE__, __LINE__);
        return {};
    }
    return draw(*prototype, documentId);
}

// The first text drawn that starts with the given one (digit groups with plain blanks).
const Recording::Text* find(const Drawn& drawn, const QString& text)
{
    // Compares beginnings in drawing order, so the first match wins: "Számla" finds the title,
    // drawn first, although "Számlaszám" begins the same way. The returned pointer refers into
    // drawn.texts, so the Drawn has to be a living variable at the caller, not a temporary.
    for (const Recording::Text& item : drawn.texts) {
        QString plain = item.text;
        // Works on a copy: the no-break space and the narrow no-break space become plain blanks,
        // so an expected "1 000,00" matches whichever of them separates the digit groups, while
        // the recorded text keeps its own characters for measuring.
        plain.replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
        if (plain.startsWith(text))
            return &item;
    }
    return nullptr;
}

// The result is in pixels of the recording device, the unit of the recorded positions, and not in
// millimetres.
double mm(double millimetres)
{
    Recording::Device device;
    return KM::DocumentPainter::mmToPixel(&device, millimetres);
}

// A font's line on the sheet: its pixel size times the factor.
double lineOf(const QFont& font, double factor)
{
    // The painter is active on a recording device so that the point size is resolved at that
    // device's resolution. QFontInfo gives whole pixels: at 600 dpi, for example, 6 pt is 50 px,
    // and a factor of 1.3 makes a line of 65 px.
    Recording::Device device;
    QPainter painter(&device);
    painter.setFont(font);
    return painter.fontInfo().pixelSize() * factor;
}

// Measures the unaltered recorded text in its recorded font. The device is passed because metrics
// made without one follow the screen's resolution and would not fit the recorded positions.
double advance(const Recording::Text& text)
{
    Recording::Device device;
    return QFontMetricsF(text.font, &device).horizontalAdvance(text.text);
}

// Builds the invoice on Docs::invoice(0), appends the lines in the order given and returns the
// document as Print::saved hands it back; its id is what the drawing helpers load by.
TB::Document invoiceOf(int formatId, const QList<TB::DocumentItem>& lines)
{
    TB::Document document = Docs::invoice(0);
    document.setFormatId(formatId);
    document.setPaymentDueDate(document.issueDate());
    for (const TB::DocumentItem& line : lines)
        document.items().append(line);
    return Print::saved(document);
}
}

// Fonts and places of what the partner-system layouts draw, recorded on an A4 sheet.
class VexoGeometryTest : public PrintTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the initTestCase of the most derived class, so the base's set-up has to be
    // called by hand. The registration belongs here because the tests look their formats up by id.
    void initTestCase()
    {
        PrintTestCase::initTestCase();
        VX::registerDocumentFormats();
    }

    // x = fraction of the width + units of the column unit c + gaps of g (2 mm) + millimetres,
    // c = (width - paddings x g) / 100; the anchor is the text's left end, middle or right end.
    void placesItsTexts_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<double>("fraction");
        QTest::addColumn<double>("units");
        QTest::addColumn<int>("gaps");
        QTest::addColumn<int>("paddings");
        QTest::addColumn<double>("millimetres");
        const QString sans = QStringLiteral("Sans");
        const QString helvetica = QStringLiteral("Helvetica");
        // The defaults fit the 10-padding rows; the layouts with 8 paddings pass their own number.
        // The row name joins id and text, which tells apart rows that check the same text in two
        // formats.
        const auto row = [&](int id, const char* text, const QString& family, int points, bool bold, Anchor anchor,
                             double fraction, double units, int gaps, int paddings = 10, double millimetres = 0) {
            QTest::addRow("%d %s", id, text) << id << QString::fromUtf8(text) << family << points << bold << int(anchor)
                                             << fraction << units << gaps << paddings << millimetres;
        };
        // Both formats share the geometry, and apart from the VAT label only the wording differs;
        // hu picks the Hungarian or the bilingual text.
        for (int id : {10001, 10002}) {
            const bool hu = id == 10001;
            row(id, hu ? "Számla" : "Számla / Invoice", sans, 16, true, Left, 0, 0, 1);
            row(id, hu ? "Szállító:" : "Szállító / Supplier:", helvetica, 6, false, Left, 0, 0, 1);
            row(id, "Faggyú Kft.", helvetica, 11, true, Left, 0, 0, 1);
            row(id, hu ? "Adószám: 12345678-2-41" : "Adószám/TAX num.: 12345678-2-41", helvetica, 8, false, Left, 0, 0, 1);
            // The five captions are centred in five equal columns, so their middles lie at 0.1,
            // 0.3, 0.5, 0.7 and 0.9 of the width.
            row(id, hu ? "Fizetési mód" : "Fizetési mód/Payment", helvetica, 8, true, Centre, 0.1, 0, 0);
            row(id, hu ? "Teljesítés" : "Teljesítés/Fulfilment", helvetica, 8, true, Centre, 0.3, 0, 0);
            row(id, hu ? "Kiállítva" : "Kiállítva/Created", helvetica, 8, true, Centre, 0.5, 0, 0);
            row(id, hu ? "Fizetési határidő" : "Fiz.hat./Due date", helvetica, 8, true, Centre, 0.7, 0, 0);
            row(id, hu ? "Számlaszám" : "Sz.szám/Invoice num.", helvetica, 8, true, Centre, 0.9, 0, 0);
            row(id, hu ? "Tételkód - Név" : "Tételkód/Item code - Név/Name", helvetica, 6, false, Left, 0, 0, 1);
            // The quantity caption ends at 38 units and 3 gaps, and the unit caption starts at 38
            // units and 4 gaps, which leaves exactly one gap of 2 mm between the two columns.
            row(id, "Menny.", helvetica, 6, false, Right, 0, 38, 3);
            row(id, "Egység", helvetica, 6, false, Left, 0, 38, 4);
            row(id, "Nettó tételár", helvetica, 6, false, Right, 0, 67, 7);
            row(id, "Bruttó tételár", helvetica, 6, false, Right, 0, 99, 10);
            row(id, "K-Gye - Gyertya", helvetica, 8, false, Left, 0, 0, 1);
            row(id, "1 000,00", helvetica, 8, false, Right, 0, 55, 5);
            row(id, "27,00", helvetica, 8, false, Right, 0, 73, 8);
            // The gross amount of the test item: 2 x 1000 = 2000 net, plus 27 % VAT of 540, makes
            // 2540.
            row(id, "2 540,00 Ft", helvetica, 8, false, Right, 0, 99, 10);
            row(id, hu ? "Számlaösszesítő:" : "Számlaösszesítő / Invoice summary:", helvetica, 8, false, Left, 0, 0, 1);
            // The only position here that depends on the language: the bilingual label ends 25
            // units further left than the Hungarian one.
            row(id, hu ? "ÁFA:" : "ÁFA / VAT:", helvetica, 8, false, Right, 0, hu ? 90 : 65, 5);
            // One gap of 2 mm plus 25 mm puts the middle of this caption 27 mm from the left edge;
            // the recipient's caption mirrors it with negative values, 27 mm from the right edge.
            row(id, hu ? "Kiállító" : "Kiállító/Supplier", helvetica, 5, false, Centre, 0, 0, 1, 10, 25);
            row(id, hu ? "Átvevő" : "Átvevő/Recipient", helvetica, 5, false, Centre, 1, 0, -1, 10, -25);
            row(id, "A bizonylat megfelel", helvetica, 5, false, Left, 0, 0, 1);
            row(id, hu ? "Oldal: 1/1." : "Oldal/Page: 1/1.", helvetica, 6, false, Right, 1, 0, -1);
        }
        // Under the reverse charge the columns are laid out with 8 paddings, so the unit c is
        // wider than above; the page number hangs on the right edge alone and does not depend on
        // it.
        for (int id : {10201, 10202}) {
            const bool hu = id == 10201;
            row(id, hu ? "Fizetési határidő" : "Fizet.hat/Due date", helvetica, 8, true, Centre, 0.7, 0, 0);
            row(id, hu ? "Tételkód - Név" : "Tételkód/Item code - Név/Name", helvetica, 6, false, Left, 0, 0, 1, 8);
            row(id, "Menny.", helvetica, 6, false, Right, 0, 65, 4, 8);
            row(id, "Egységár", helvetica, 6, false, Right, 0, 85, 6, 8);
            row(id, "Nettó tételár", helvetica, 6, false, Right, 0, 100, 7, 8);
            row(id, "K-Gye - Gyertya", helvetica, 8, false, Left, 0, 0, 1, 8);
            // The row amount is net, 2 x 1000, with no VAT added. Its decimals also keep it apart
            // from the total: "2 000 Ft" is no beginning of "2 000,00 Ft", so the two expectations
            // find different texts.
            row(id, "2 000,00 Ft", helvetica, 8, false, Right, 0, 100, 7, 8);
            row(id, "Számlaösszesítő:", helvetica, 8, false, Left, 0, 0, 1, 8);
            row(id, "Nettó:", helvetica, 8, false, Right, 0, 90, 5, 8);
            row(id, "2 000 Ft", helvetica, 8, false, Right, 0, 100, 7, 8);
            row(id, "Fordított adózás!", helvetica, 8, false, Left, 0, 0, 1, 8);
            row(id, hu ? "Oldal: 1/1." : "Oldal/Page: 1/1.", helvetica, 6, false, Right, 1, 0, -1);
        }
    }
    void placesItsTexts()
    {
        QFETCH(int, formatId);
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, points);
        QFETCH(bool, bold);
        QFETCH(int, anchor);
        QFETCH(double, fraction);
        QFETCH(double, units);
        QFETCH(int, gaps);
        QFETCH(int, paddings);
        QFETCH(double, millimetres);
        const TB::Document document =
            invoiceOf(formatId, {Print::line(QStringLiteral("Gyertya"), 1000, 2, Docs::standardRateId())});
        const Drawn drawn = drawFormat(formatId, document.getId());
        // The expected "1/1." and the first-match search both assume a single sheet; a failed
        // load, which leaves 0 pages, stops here too.
        QCOMPARE(drawn.pages, 1);
        const Recording::Text* found = find(drawn, text);
        QVERIFY2(found, qPrintable(text));
        QCOMPARE(found->font.family(), family);
        QCOMPARE(found->font.pointSize(), points);
        QCOMPARE(found->font.bold(), bold);
        const double g = mm(2);
        const double c = (drawn.width - paddings * g) / 100;
        // On a client area 190 mm wide, for example, 10 paddings give c = (190 - 20) / 100 = 1.7
        // mm, so a text ending at 38 units and 3 gaps ends at 64.6 + 6 = 70.6 mm. With 8 paddings
        // c is 1.74 mm, and 100 units and 7 gaps reach 174 + 14 = 188 mm, one gap short of the
        // right edge.
        const double expected = fraction * drawn.width + units * c + gaps * g + mm(millimetres);
        const double width = advance(*found);
        // The recorded origin is the left end of the text, so half or all of the measured width is
        // added to reach the anchor that the row describes.
        const double x = anchor == Left     ? found->origin.x()
                         : anchor == Centre ? found->origin.x() + width / 2
                                            : found->origin.x() + width;
        // The tolerance is in device pixels and leaves room for rounding in the layout and in the
        // font metrics.
        QVERIFY2(qAbs(x - expected) < 2.0, qPrintable(QStringLiteral("%1 at %2, expected %3").arg(text).arg(x).arg(expected)));
    }

    // Vertical distances: the caption lines (a 6 pt line is its pixel size x 1.3), item rows 5 mm
    // high, VAT subtotals 20 mm high where they are printed and of no height under the reverse charge.
    void spacesItsLines_data()
    {
        // The expected distance is the sum of the last two columns: a fixed part in millimetres
        // and a number of caption lines. Zero for both means that the two texts stand on the same
        // line.
        QTest::addColumn<int>("formatId");
        QTest::addColumn<bool>("twoRates");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<double>("millimetres");
        QTest::addColumn<int>("captionLines");
        QTest::newRow("Hungarian captions") << 10001 << false << "Tételkód - Név"
                                            << "Menny." << 0.0 << 1;
        QTest::newRow("bilingual captions") << 10002 << false << "Tételkód/Item code"
                                            << "Menny." << 0.0 << 0;
        QTest::newRow("bilingual English captions") << 10002 << false << "Menny."
                                                    << "Quantity" << 0.0 << 1;
        QTest::newRow("reverse-charge captions") << 10201 << false << "Tételkód - Név"
                                                 << "Menny." << 0.0 << 0;
        QTest::newRow("bilingual reverse-charge captions") << 10202 << false << "Egységár"
                                                           << "Unit price" << 0.0 << 1;
        for (int id : {10001, 10002, 10201, 10202})
            QTest::addRow("%d item rows", id) << id << false << "K-Tét - Tétel 1"
                                              << "K-Tét - Tétel 2" << 5.0 << 0;
        // The item at the standard rate comes first because higher rates are printed first, then
        // its subtotal follows before the 5 % item: 5 mm of row plus 20 mm of subtotal make 25 mm.
        QTest::newRow("Hungarian subtotal") << 10001 << true << "K-Tét - Tétel 1"
                                            << "K-Tét - Tétel 2" << 25.0 << 0;
        QTest::newRow("bilingual subtotal") << 10002 << true << "K-Tét - Tétel 1"
                                            << "K-Tét - Tétel 2" << 25.0 << 0;
        // Two rates in the input still form one group here, so the second item follows directly, 5
        // mm below the first.
        QTest::newRow("reverse charge, no subtotal") << 10201 << true << "K-Tét - Tétel 1"
                                                     << "K-Tét - Tétel 2" << 5.0 << 0;
        QTest::newRow("bilingual reverse charge, no subtotal") << 10202 << true << "K-Tét - Tétel 1"
                                                               << "K-Tét - Tétel 2" << 5.0 << 0;
    }
    void spacesItsLines()
    {
        QFETCH(int, formatId);
        QFETCH(bool, twoRates);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QFETCH(double, millimetres);
        QFETCH(int, captionLines);
        // The two items differ in name and, when twoRates is set, in rate; only a change of rate
        // can put a subtotal between them.
        const TB::Document document = invoiceOf(
            formatId,
            {Print::line(QStringLiteral("Tétel 1"), 100, 1, Docs::standardRateId()),
             Print::line(QStringLiteral("Tétel 2"), 100, 1, twoRates ? Print::fivePercentRateId() : Docs::standardRateId())});
        const Drawn drawn = drawFormat(formatId, document.getId());
        const Recording::Text* first = find(drawn, upper);
        const Recording::Text* second = find(drawn, lower);
        QVERIFY2(first && second, qPrintable(upper + QStringLiteral(" / ") + lower));
        const double expected = mm(millimetres) + captionLines * lineOf(QFont(QStringLiteral("Helvetica"), 6), 1.3);
        // Signed on purpose: y grows downwards, so a lower text drawn above the upper one gives a
        // negative distance and fails wherever a positive one is expected.
        const double distance = second->origin.y() - first->origin.y();
        QVERIFY2(qAbs(distance - expected) < 1.0, qPrintable(QStringLiteral("%1, expected %2").arg(distance).arg(expected)));
    }

    // An order number of one character takes a remark line but is not printed: the data row
    // moves down by the line (and the block's gap) as for a printed one.
    void reservesRemarkLines_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<QString>("orderNumber");
        QTest::addColumn<bool>("printed");
        // Counts reserved lines, separately from whether the number is printed: "X" has 1 line and
        // printed false, "R-1" has 1 line and printed true.
        QTest::addColumn<int>("lines");
        for (int id : {10001, 10202}) {
            QTest::addRow("%d none", id) << id << "" << false << 0;
            QTest::addRow("%d one character", id) << id << "X" << false << 1;
            QTest::addRow("%d two characters", id) << id << "R-1" << true << 1;
        }
    }
    void reservesRemarkLines()
    {
        QFETCH(int, formatId);
        QFETCH(QString, orderNumber);
        QFETCH(bool, printed);
        QFETCH(int, lines);
        // The first caption of the data row serves as the marker: it stands below the remark
        // block, so its shift shows how much height the block took.
        const QString firstCaption = formatId == 10001 ? QStringLiteral("Fizetési mód") : QStringLiteral("Fizetési mód/Payment");
        const QList<TB::DocumentItem> items{Print::line(QStringLiteral("Gyertya"), 100, 1, Docs::standardRateId())};
        // The same item without an order number gives the baseline; the expected values are
        // differences from it, so the absolute position of the header does not matter.
        const Drawn plain = drawFormat(formatId, invoiceOf(formatId, items).getId());
        TB::Document document = Docs::invoice(0);
        document.setFormatId(formatId);
        document.setOrderNumber(orderNumber);
        document.items().append(items.first());
        const Drawn drawn = drawFormat(formatId, Print::saved(document).getId());
        const Recording::Text* before = find(plain, firstCaption);
        const Recording::Text* after = find(drawn, firstCaption);
        QVERIFY(before && after);
        const double line = lineOf(QFont(QStringLiteral("Helvetica"), 8), 1.3);
        // The gap of 2 mm comes once with the block and not with each line, and an empty block
        // adds neither. At 600 dpi, for example, one 8 pt line of about 87 px and a gap of about
        // 47 px move the caption down by some 134 px.
        const double expected = lines == 0 ? 0.0 : lines * line + mm(2);
        QVERIFY2(qAbs(after->origin.y() - before->origin.y() - expected) < 1.0,
                 qPrintable(QStringLiteral("%1, expected %2").arg(after->origin.y() - before->origin.y()).arg(expected)));
        // Looks for the label, not the number, so a label printed without its number would also
        // count as printed.
        QCOMPARE(find(drawn, formatId == 10001 ? QStringLiteral("Rendelési szám: ")
                                               : QStringLiteral("Rendelési szám/Order nr.: ")) != nullptr,
                 printed);
    }

    // Rules that start at the left edge: the header frame's top and bottom always; the data-row
    // rules under the reverse charge; the subtotal and total rules of the Hungarian rows (the
    // bilingual ones stand inside the frame); the reverse-charge total's.
    void rulesFromTheEdge_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<int>("rules");
        // The two frame rules plus one for the subtotal and one for the total; the bilingual
        // layout keeps only the frame's two at the edge. Under the reverse charge the data row and
        // the total add three to the frame's two.
        QTest::newRow("Hungarian") << 10001 << 4;
        QTest::newRow("bilingual") << 10002 << 2;
        QTest::newRow("reverse charge") << 10201 << 5;
        QTest::newRow("bilingual reverse charge") << 10202 << 5;
    }
    void rulesFromTheEdge()
    {
        QFETCH(int, formatId);
        QFETCH(int, rules);
        // One item means one rate and one subtotal row; the Hungarian count of 4 depends on that.
        const TB::Document document =
            invoiceOf(formatId, {Print::line(QStringLiteral("Gyertya"), 1000, 2, Docs::standardRateId())});
        const Drawn drawn = drawFormat(formatId, document.getId());
        int fromTheEdge = 0;
        for (const Recording::Line& rule : drawn.lines) {
            const QLineF& line = rule.line;
            // Equal y values select horizontal rules, which leaves out a frame's vertical side at
            // x = 0. Taking the smaller x as the start makes the direction of drawing irrelevant.
            if (line.y1() == line.y2() && qMin(line.x1(), line.x2()) == 0.0) {
                ++fromTheEdge;
                // A rule that starts at the edge also has to span the client area, to within one
                // pixel.
                QVERIFY(qAbs(qMax(line.x1(), line.x2()) - drawn.width) <= 1.0);
            }
        }
        QCOMPARE(fromTheEdge, rules);
    }

    // The electronic-invoice note is red, in the rows' font, on the last page only.
    void notesTheElectronicInvoiceOnTheLastPage_data()
    {
        QTest::addColumn<int>("formatId");
        for (int id : {10001, 10002, 10201, 10202})
            QTest::addRow("%d", id) << id;
    }
    void notesTheElectronicInvoiceOnTheLastPage()
    {
        QFETCH(int, formatId);
        TB::Document document = Docs::invoice(0);
        document.setFormatId(formatId);
        document.setElectronicInvoice(true);
        // At 5 mm a row, 60 items take 300 mm, more than the 297 mm of an A4 sheet, so the
        // document is sure to run over to a second page.
        for (int i = 0; i < 60; ++i)
            document.items().append(Print::line(QStringLiteral("Tétel %1").arg(i + 1), 100, 1, Docs::standardRateId()));
        document = Print::saved(document);
        const Drawn drawn = drawFormat(formatId, document.getId());
        // On a single page the last-page check below would prove nothing.
        QVERIFY(drawn.pages > 1);
        int notes = 0;
        for (const Recording::Text& text : drawn.texts) {
            if (!text.text.startsWith(QStringLiteral("Ez a számla csak elektronikus")))
                continue;
            ++notes;
            QCOMPARE(text.page, drawn.pages);
            QCOMPARE(text.colour, QColor(Qt::red));
            QCOMPARE(text.font.pointSize(), 8);
        }
        // Together with the page check in the loop this rules out both a missing note and one
        // repeated on earlier pages.
        QCOMPARE(notes, 1);
    }

    // The rows of every layout: lines by rate (highest first, two 0 % rates apart), remark lines
    // under their line, a subtotal per rate and the grand total; the reverse-charge layouts keep
    // the subtotals but give them no height.
    void buildsRows_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<QString>("heights"); // millimetres per row
        // Kind 1 is an item, 2 a remark line, 3 a subtotal and 4 the grand total. The sequence
        // reads: scented item, its remark, the other standard-rate item, subtotal; then the 5 %
        // item and the two exempt items, each with its own subtotal; then the total, 11 rows in
        // all.
        for (int id : {10001, 10002})
            QTest::addRow("%d", id) << id << "1 2 1 3 1 3 1 3 1 3 4"
                                    << "5 4 5 20 5 20 5 20 5 20 40";
        // Under the reverse charge every line is of one VAT-rate group, as it is reported.
        for (int id : {10201, 10202})
            QTest::addRow("%d", id) << id << "1 2 1 1 1 1 3 4"
                                    << "5 4 5 5 5 5 0 40";
    }
    void buildsRows()
    {
        QFETCH(int, formatId);
        QFETCH(QString, kinds);
        QFETCH(QString, heights);
        TB::DocumentItem scented = Print::line(QStringLiteral("Illatos"), 100, 1, Docs::standardRateId());
        scented.setRemarkLines({QStringLiteral("kézzel öntött")});
        // The items are entered out of order, with the two standard-rate ones third and last, so
        // the expected rows come about only if the layout sorts and groups them. The net prices
        // add up to 10 + 20 + 100 + 30 + 200 = 360.
        const TB::Document document =
            invoiceOf(formatId, {Print::line(QStringLiteral("Mentes"), 10, 1, Docs::exemptRateId()),
                                 Print::line(QStringLiteral("Öt"), 20, 1, Print::fivePercentRateId()), scented,
                                 Print::line(QStringLiteral("Másik"), 30, 1, Print::secondExemptRateId()),
                                 Print::line(QStringLiteral("Sima"), 200, 1, Docs::standardRateId())});
        KM::PrintJob job(*prototypeOf(formatId));
        job.painter()->setParameter(document.getId());
        QVERIFY(job.loadDocument(0));
        // The row list is reached through TB::DocumentLayout; the cast gives null for a painter of
        // another type, hence the check before rows is bound.
        const auto* layout = dynamic_cast<const TB::DocumentLayout*>(job.painter());
        QVERIFY(layout);
        const TB::DocumentDetailList& rows = layout->details();
        QStringList rowKinds;
        QStringList shown;
        Recording::Device device;
        QPainter painter(&device);
        for (int i = 0; i < rows.size(); ++i) {
            // A row's id equals its index in the list, the same number by which its height is
            // asked for below.
            QCOMPARE(rows.at(i).getId(), i);
            rowKinds << QString::number(rows.at(i).kind);
            // Pixels are divided by the pixels of one millimetre and rounded, so the heights
            // compare as whole millimetres.
            shown << QString::number(qRound(job.painter()->getDetailHeight(&painter, i) / mm(1)));
        }
        QCOMPARE(rowKinds.join(QLatin1Char(' ')), kinds);
        QCOMPARE(shown.join(QLatin1Char(' ')), heights);
        QCOMPARE(rows.at(0).item.getName(), QStringLiteral("Illatos"));
        // This list has 8 rows, so its subtotal is row 6 and its total row 7, both 360 net without
        // VAT. The return is needed because the indexes below belong to the list of 11 rows.
        if (TB::DocumentFormatTable::isReverseCharge(formatId)) {
            QCOMPARE(rows.at(6).subtotal.netSum(), 360.0);
            QCOMPARE(rows.at(6).subtotal.vatSum(), 0.0);
            QCOMPARE(rows.at(7).subtotal.netSum(), 360.0);
            QCOMPARE(rows.at(7).subtotal.vatSum(), 0.0);
            return;
        }
        // Row 3 closes the standard rate: 100 + 200 = 300 net and 27 % of it, 81, as VAT. The 5 %
        // item adds 1 and the exempt ones nothing, so the total in row 10 is 360 net and 82 VAT.
        QCOMPARE(rows.at(3).subtotal.netSum(), 300.0);
        QCOMPARE(rows.at(3).subtotal.vatSum(), 81.0);
        QCOMPARE(rows.at(5).subtotal.rate.percentage(), 5.0);
        // The two exempt groups are told apart by the id of their rate, since the percentage is 0
        // for both.
        QVERIFY(rows.at(7).subtotal.rate.getId() != rows.at(9).subtotal.rate.getId());
        QCOMPARE(rows.at(10).subtotal.netSum(), 360.0);
        QCOMPARE(rows.at(10).subtotal.vatSum(), 82.0);
    }

    // Titles by document type and the painter's document kind, the storno line in red under it.
    void titles_data()
    {
        QTest::addColumn<bool>("bilingual");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("subtype");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("title");
        // Texts that have to appear exactly as given; an empty list means that only the title is
        // checked.
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("invoice") << false << 0 << 1 << 0 << 0 << "Számla" << QStringList{"Teljesítés", "Számlaszám"};
        // Subtype 7 has no title of its own, so the layout falls back to a general heading.
        QTest::newRow("no known kind") << false << 0 << 1 << 7 << 0 << "Bizonylat fejléc" << QStringList{};
        QTest::newRow("no known kind, bilingual")
            << true << 0 << 1 << 7 << 0 << "Bizonylat fejléc / Document title" << QStringList{};
        QTest::newRow("pro forma") << false << 22 << 2 << 0 << 0 << "Proforma Számla" << QStringList{"Azonosító"};
        QTest::newRow("pro forma, bilingual")
            << true << 22 << 2 << 0 << 0 << "Proforma Számla / Proforma invoice" << QStringList{"Azonosító/Identifier"};
        QTest::newRow("deleted pro forma, bilingual")
            << true << 22 << 2 << 0 << 5 << "Törölt Proforma számla / Deleted Proforma Invoice" << QStringList{};
        QTest::newRow("prepayment request, bilingual")
            << true << 23 << 2 << 0 << 0 << "Díjbekérő / Pre-payment req." << QStringList{};
        QTest::newRow("delivery note") << false << 21 << 2 << 0 << 0 << "Szállítólevél"
                                       << QStringList{"Megrendelve", "Szállítási határidő", "Azonosító"};
        QTest::newRow("delivery note, bilingual") << true << 21 << 2 << 0 << 0 << "Szállítólevél / Delivery note"
                                                  << QStringList{"Megrendelve/Ordered", "Száll.hat./Delivery"};
        // With painter kind 0 the title follows the document's type and state, while the captions
        // are the invoice's; the delivery-note captions above come with kind 21.
        QTest::newRow("deleted business document")
            << false << 0 << 2 << 0 << 5 << "Törölt szállítólevél" << QStringList{"Teljesítés", "Fizetési határidő"};
        QTest::newRow("pattern") << false << 0 << 99 << 0 << 0 << "Bizonylatminta" << QStringList{};
        QTest::newRow("pattern, bilingual") << true << 0 << 99 << 0 << 0 << "Mintaszámla / Template invoice" << QStringList{};
    }
    void titles()
    {
        QFETCH(bool, bilingual);
        QFETCH(int, kind);
        QFETCH(int, type);
        QFETCH(int, subtype);
        QFETCH(int, state);
        QFETCH(QString, title);
        QFETCH(QStringList, captions);
        TB::Document document = Docs::ofKind(type, subtype);
        document.setFormatId(bilingual ? 10002 : 10001);
        document.setState(state);
        document = Print::saved(document);
        // Built directly and not taken from the format table, so that each row can choose the
        // document kind; the format id set on the document above matches the language of the
        // class.
        std::unique_ptr<VX::BaseDocumentPainterVexo> painter(bilingual ? new VX::BaseDocumentPainterHuEngVexo(kind)
                                                                       : new VX::BaseDocumentPainterVexo(kind));
        painter->begin();
        const Drawn drawn = draw(*painter, document.getId());
        painter->end();
        QVERIFY(!drawn.texts.isEmpty());
        // The title is the first text a layout draws, which is why its place in the list
        // identifies it.
        const Recording::Text& first = drawn.texts.first();
        QCOMPARE(first.text, title);
        QCOMPARE(first.font.pointSize(), 16);
        for (const QString& caption : std::as_const(captions)) {
            bool drawnExactly = false;
            // Whole texts are compared here because find() matches beginnings and would accept
            // "Teljesítés/Fulfilment" for "Teljesítés".
            for (const Recording::Text& text : drawn.texts)
                drawnExactly = drawnExactly || text.text == caption;
            QVERIFY2(drawnExactly, qPrintable(caption));
        }
    }

    // A document saved to be continued has no number yet: its title says it is not valid.
    void titlesAnUnnumberedDocument_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<QString>("title");
        QTest::newRow("Hungarian") << 10001 << "Számla - érvénytelen";
        QTest::newRow("bilingual") << 10002 << "Számla / Invoice (érvénytelen/invalid)";
        QTest::newRow("reverse charge") << 10201 << "Számla - érvénytelen";
        QTest::newRow("bilingual reverse charge") << 10202 << "Számla / Invoice (érvénytelen/invalid)";
    }
    void titlesAnUnnumberedDocument()
    {
        QFETCH(int, formatId);
        QFETCH(QString, title);
        TB::Document document = Docs::invoice(0);
        document.setFormatId(formatId);
        document.items().append(Print::line(QStringLiteral("Gyertya"), 100, 1, Docs::standardRateId()));
        QVERIFY(Docs::save(document, true));
        // Makes sure of the precondition: a serial number below 1 means that none was given, and
        // only then is the title expected to say so.
        QVERIFY(document.serialNumber() < 1);
        const Drawn drawn = drawFormat(formatId, document.getId());
        QVERIFY(!drawn.texts.isEmpty());
        QCOMPARE(drawn.texts.first().text, title);
    }

    // A cancelled invoice and its storno name each other in red under the title, on every page.
    void stornoLines_data()
    {
        QTest::addColumn<int>("formatId");
        // The line columns end in a blank because a document number follows them on the sheet.
        QTest::addColumn<QString>("cancelledTitle");
        QTest::addColumn<QString>("cancelledLine");
        QTest::addColumn<QString>("stornoTitle");
        QTest::addColumn<QString>("stornoLine");
        QTest::newRow("Hungarian") << 10001 << "Számla-Sztornózva"
                                   << "Sztornószámla: "
                                   << "Sztornószámla"
                                   << "Sztornózott számla: ";
        QTest::newRow("bilingual") << 10002 << "Számla-Sztornózva / Cancelled invoice"
                                   << "Sztornószámla / Reverse invoice: "
                                   << "Sztornószámla / Reverse invoice"
                                   << "Sztornózott számla / Cancelled invoice: ";
    }
    void stornoLines()
    {
        QFETCH(int, formatId);
        QFETCH(QString, cancelledTitle);
        QFETCH(QString, cancelledLine);
        QFETCH(QString, stornoTitle);
        QFETCH(QString, stornoLine);
        TB::Document invoice = invoiceOf(formatId, {Print::line(QStringLiteral("Gyertya"), 100, 1, Docs::standardRateId())});
        QString stornoNumber;
        int stornoId = 0;
        QString error;
        // Cancelling fills in the number and id of the storno document. Both drawings come after
        // it, since they load the documents by id and the first must already show the cancelled
        // state.
        QVERIFY2(TB::Issuer::cancel(invoice, Docs::db(), stornoNumber, stornoId, error), qPrintable(error));
        const Drawn cancelled = drawFormat(formatId, invoice.getId());
        const Drawn storno = drawFormat(formatId, stornoId);
        QVERIFY(!cancelled.texts.isEmpty() && !storno.texts.isEmpty());
        QCOMPARE(cancelled.texts.at(0).text, cancelledTitle);
        // The other document's number with its prefix.
        QVERIFY2(cancelled.texts.at(1).text.startsWith(cancelledLine), qPrintable(cancelled.texts.at(1).text));
        // Only the beginning and the end are compared, because the prefix of the storno's number
        // stands between them; the storno's own line further down is compared whole, using the
        // invoice's numberText().
        QVERIFY2(cancelled.texts.at(1).text.endsWith(QLatin1Char(' ') + stornoNumber), qPrintable(cancelled.texts.at(1).text));
        QCOMPARE(cancelled.texts.at(1).colour, QColor(Qt::red));
        QCOMPARE(storno.texts.at(0).text, stornoTitle);
        QCOMPARE(storno.texts.at(1).text, stornoLine + invoice.numberText());
        QCOMPARE(storno.texts.at(1).colour, QColor(Qt::red));
    }
};

// The class with Q_OBJECT is declared in a .cpp, so its generated meta-object code has to be
// included after it, as the next line does; without that the test would not link.
TB_REGISTER_TEST(VexoGeometryTest)
#include "tst_VexoGeometry.moc"
