/*
 * Turns a stored document into printed pages. loadDocument must succeed first: it flattens the
 * document into rows of items, remarks, VAT subtotals and a grand total, and prepares the cell
 * texts. The height methods then tell how much room the header, each row and the footer need, and
 * the draw methods paint them, with the style deciding columns, captions and variants. Both sides
 * wrap text through the same cached routine, so a change to a width or font on one side has to be
 * made on the other. The cached measurements and the note of the current font are shared by all of
 * them.
 */
#include "TB/printing/DocumentLayout.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/numbers/DecimalText.h"
#include "TB/numbers/Money.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QtDebug>

namespace TB {

namespace Layout {
QString fixed(double value, int decimals) { return decimalText(value, decimals, NumberStyle::Shown); }

QString withDecimals(double value, int least, int most) { return decimalText(value, least, most, NumberStyle::Shown); }

// Shows at least two decimals and more, up to the quantity limit, when the price carries them, so
// a finely divided unit price is not rounded to cents on paper.
QString unitPriceText(double price) { return withDecimals(price, 2, maxQuantityDecimals); }

QString quantityText(double quantity) { return withDecimals(quantity, 2, maxQuantityDecimals); }

// A missing date leaves its cell empty instead of printing a placeholder.
QString dateText(const QDate& date) { return date.isValid() ? date.toString(QStringLiteral("yyyy.MM.dd.")) : QString(); }

QPen blackPen(const QPainter* painter)
{
    // Starting from the painter's own pen keeps its style; colour and width are fixed, so a
    // thicker or coloured pen left by earlier drawing has no effect.
    QPen pen = painter->pen();
    pen.setColor(Qt::black);
    pen.setWidth(1);
    return pen;
}

QPen redPen(const QPainter* painter)
{
    QPen pen = painter->pen();
    pen.setColor(Qt::red);
    return pen;
}

// The result depends on the painter's device, so a length has to be computed anew for each painter
// and cannot be kept between a screen and a printer.
double mm(const QPainter* painter, double millimetres) { return KM::DocumentPainter::mmToPixel(painter->device(), millimetres); }

const QString& electronicInvoiceNote()
{
    static const QString note = QStringLiteral("Ez a számla csak elektronikus formában alkalmas adóigazgatási azonosításra!");
    return note;
}

const QString& reverseChargeNote()
{
    static const QString note = QStringLiteral("Fordított adózás! ") + QStringLiteral("A termék értékesítése,") +
                                QStringLiteral(" a szolgáltatás nyújtása után a termék beszerzője,") +
                                QStringLiteral(" szolgáltatás igénybe vevője ÁFA befizetésére kötelezett!");
    return note;
}
} // namespace Layout

namespace {
using Layout::blackPen;
using Layout::dateText;
using Layout::mm;
using Layout::redPen;

QString fixed2(double value) { return Layout::fixed(value, 2); }

// No vertical flag is given here, so wrapped text starts at the top of its box, unlike the two
// centred variants below.
constexpr int wrapped = Qt::AlignLeft | Qt::TextWordWrap;
constexpr int leftCentred = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int rightCentred = Qt::AlignRight | Qt::AlignVCenter;

const QString programCredit = QStringLiteral("Készült a Qt Tallowbridge programmal");
using Layout::electronicInvoiceNote;
using Layout::reverseChargeNote;
}

DocumentLayout::DocumentLayout(int documentType, const LayoutStyle& style) : layoutStyle(style), documentType(documentType)
{
    // A step of 1 is the starting value; the format registry sets the step of the particular
    // format after creating the painter.
    setRounding(1);
}

// Only the base part, the style, the document type and the document id are copied. Fonts, rows,
// totals and the loaded document start out empty, so a copy needs its own createFonts and
// loadDocument before it can measure or draw.
DocumentLayout::DocumentLayout(const DocumentLayout& other)
    : KM::DocumentPainter(other), layoutStyle(other.layoutStyle), documentType(other.documentType), documentId(other.documentId)
{
}

DocumentLayout::~DocumentLayout() = default;

void DocumentLayout::createFonts()
{
    const QString helvetica = QStringLiteral("Helvetica");
    fonts[TitleFont] = QFont(QStringLiteral("Sans"), 16, QFont::Bold);
    fonts[NameFont] = QFont(helvetica, 11, QFont::Bold);
    fonts[BoldFont] = QFont(helvetica, layoutStyle.boldPoints, QFont::Bold);
    fonts[TextFont] = QFont(helvetica, 8, QFont::Normal);
    fonts[BodyFont] = QFont(helvetica, layoutStyle.bodyPoints, QFont::Normal);
    fonts[SmallFont] = QFont(helvetica, 6, QFont::Normal);
    fonts[TinyFont] = QFont(helvetica, 5, QFont::Normal);
    // Zero stands for not measured yet and differs from the resolution of a real device, so the
    // next use of a font rebuilds the metrics and empties the width cache. Without this, text
    // would be placed with the sizes of the earlier fonts.
    measuredDpi = 0;
    currentFont = -1;
    for (auto& texts : wrappedTexts)
        texts.clear();
}

void DocumentLayout::deleteFonts()
{
    fonts.fill(QFont());
    // The measurements belong to the fonts just dropped, so they are marked as outdated with them.
    measuredDpi = 0;
    currentFont = -1;
}

// The painter's single parameter is the id of the document to load; a value that is no number
// becomes 0.
void DocumentLayout::setParameter(const QVariant& value) { documentId = value.toInt(); }

QVariant DocumentLayout::parameter() const { return QVariant(documentId); }

// Counts subtotal rows even when the style does not print them; such a row has height 0 and draws
// nothing.
int DocumentLayout::getDetailCount() const { return rows.size(); }

// The lines are printed VAT-rate group by group (DocumentTotals::printedGroupOrder), each group's
// lines in the order stored and followed by its subtotal; the amounts of the subtotals and the
// grand total are the totals', so the print states what the invoice data reports. The lines are
// numbered 1..n in the order printed, as the invoice data numbers them, also where two groups of
// one percentage interleave in the document.
bool DocumentLayout::loadDocument(int mode)
{
    // The rows are emptied before the load is tried, so after a failure the painter holds no lines
    // of the document it showed before.
    rows.clear();
    itemNumbers.clear();
    itemTexts.clear();
    intermediated = false;
    QString error;
    if (!loadedDocument.loadFromDB(documentId, true, true, mainDatabase(), error)) {
        setErrorText(error);
        return false;
    }
    // An error text from an earlier failed load must not outlive a successful one.
    setErrorText(QString());
    qDebug().noquote() << QStringLiteral("%1::loadDocument").arg(QLatin1String(layoutStyle.family));
    qDebug().noquote() << QStringLiteral("Count of document items = %1").arg(loadedDocument.items().size());

    documentTotals = loadedDocument.totals();
    // Keeps rows and itemNumbers equally long, so one index serves both. Remark, subtotal and
    // total rows get number 0.
    const auto append = [this](const DocumentDetail& row, int number) {
        rows.append(row);
        itemNumbers.append(number);
    };
    const DocumentItemList& lines = loadedDocument.items();
    int number = 0;
    for (int groupIndex : documentTotals.printedGroupOrder()) {
        const VatGroupTotal& group = documentTotals.groups.at(groupIndex);
        for (int index : group.lines) {
            const DocumentItem& line = lines.at(index);
            // One intermediated service among the lines is enough to put the explaining note
            // before the document's remark.
            intermediated = intermediated || line.intermediatedService();
            // rows.size() is taken before the row is added, so it is the index the row is about to
            // have.
            append(DocumentDetail(rows.size(), line), ++number);
            for (const QString& remark : line.remarkLines())
                append(DocumentDetail(rows.size(), remark), 0);
        }
        append(DocumentDetail(rows.size(), VatSubtotal(group.rate, group.netCents, group.vatCents), DocumentDetail::SubtotalRow),
               0);
    }
    append(DocumentDetail(rows.size(), VatSubtotal(Vat(), documentTotals.netCents, documentTotals.vatCents),
                          DocumentDetail::TotalRow),
           0);
    // One list per row, filled for item rows and left empty for the others, so that a row index
    // can be used directly. Entry 0 is the numbered name and entry i + 1 the cell of column i;
    // measuring and drawing both rely on that shift.
    itemTexts.resize(rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i).kind != DocumentDetail::ItemRow)
            continue;
        const DocumentItem& item = rows.at(i).item;
        QStringList& texts = itemTexts[i];
        // An intermediated service at number 3 reads "[*] 3. " followed by its name; the mark ties
        // the line to the note printed with the total.
        texts << (item.intermediatedService() ? QStringLiteral("[*] ") : QString()) + QString::number(itemNumbers.at(i)) +
                     QStringLiteral(". ") + item.getName();
        for (const ItemColumn& column : layoutStyle.columns)
            texts << itemCell(column, item);
    }

    // Modes 1 to 3 lay the document out as that copy; mode 4 as a copy beyond the printed ones.
    if (mode >= 1 && mode <= 3)
        loadedDocument.setPrintedCount(mode - 1);
    else if (mode == 4)
        loadedDocument.setPrintedCount(qMax(0, loadedDocument.copies()));
    homeCurrencyCode = settings.defaultCurrency.code();
    // The pixmap is reset first and again when loading fails, so a missing or unreadable logo
    // leaves it null and drawTitle prints the page without one.
    logo = QPixmap();
    if (!settings.logo.isEmpty() && !settings.getLogo(logo))
        logo = QPixmap();
    return true;
}

void DocumentLayout::measureFonts(QPainter* painter)
{
    // Metrics depend on the device's resolution. The same painter object may draw on a screen and
    // then on a printer, and the comparison makes sure that sizes from one are not used on the
    // other.
    const int dpi = painter->device()->logicalDpiY();
    if (dpi == measuredDpi)
        return;
    metrics.clear();
    for (int i = 0; i < FontCount; ++i) {
        // The font has to be on the painter before its info is read, because the pixel size is
        // that of the font as resolved for this device. The loop leaves the last font selected,
        // which is why currentFont is reset at the end.
        painter->setFont(fonts[i]);
        pixelSizes[i] = painter->fontInfo().pixelSize();
        metrics.append(QFontMetricsF(fonts[i], painter->device()));
        // Widths and line breaks stored for the old resolution are dropped together with the
        // metrics they were computed from.
        textWidths[i].clear();
        wrappedTexts[i].clear();
    }
    measuredDpi = dpi;
    currentFont = -1;
}

void DocumentLayout::useFont(QPainter* painter, FontIndex index)
{
    // Measuring comes first: it selects fonts itself and resets currentFont, so done later it
    // would undo the choice made here.
    measureFonts(painter);
    painter->setFont(fonts[index]);
    currentFont = index;
}

// Besides returning the height it leaves the font selected, and several draw methods depend on
// this: they ask for a line height and then draw without calling useFont. A font of 40 pixels with
// factor 1.3 gives lines of 52.
double DocumentLayout::lineHeight(QPainter* painter, FontIndex index, double factor)
{
    useFont(painter, index);
    return pixelSizes[index] * factor;
}

// Draws a single line by its own arithmetic from cached widths, which spares measuring the same
// text again on each repaint. It relies on currentFont naming the font that is really on the
// painter.
void DocumentLayout::drawText(QPainter* painter, const QRectF& box, int flags, const QString& text)
{
    if (text.isEmpty())
        return;
    // Text that has to wrap, text with a line break, and text in a font outside the table is left
    // to Qt, since the cached metrics cover single lines in the known fonts.
    if ((flags & Qt::TextWordWrap) || currentFont < 0 || text.contains(QLatin1Char('\n'))) {
        painter->drawText(box, flags, text);
        return;
    }
    const QFontMetricsF& measure = metrics.at(currentFont);
    QHash<QString, double>& widths = textWidths[currentFont];
    auto known = widths.constFind(text);
    if (known == widths.cend())
        known = widths.insert(text, measure.horizontalAdvance(text));
    const double width = *known;
    // With a box from 100 to 300 and a text 50 wide, left alignment starts at 100, right at 250
    // and centred at 175. A text wider than the box gets a start outside it, which the condensing
    // branch below ignores.
    double x = box.left();
    if (flags & Qt::AlignRight)
        x = box.right() - width;
    else if (flags & Qt::AlignHCenter)
        x = box.left() + (box.width() - width) / 2;
    double y = box.top();
    if (flags & Qt::AlignBottom)
        y = box.bottom() - measure.height();
    else if (flags & Qt::AlignVCenter)
        y = box.top() + (box.height() - measure.height()) / 2;
    // A line wider than its box is drawn narrower to fill it: cut, an amount would print as another.
    const bool condense = width > box.width() && box.width() > 0;
    // Height is handled differently from width: a font taller than its box is cut at the box's
    // edges, not squeezed.
    const bool clip = measure.height() > box.height();
    if (!condense && !clip) {
        painter->drawText(QPointF(x, y + measure.ascent()), text);
        return;
    }
    // Clip and scale would otherwise stay on the painter and distort everything drawn later.
    painter->save();
    if (clip)
        painter->setClipRect(box, Qt::IntersectClip);
    // The origin moves to the left end of the baseline, then the x axis alone is scaled: a text
    // 100 wide in a box of 80 is drawn at factor 0.8. It fills the box exactly, so its alignment
    // no longer matters.
    if (condense) {
        painter->translate(box.left(), y + measure.ascent());
        painter->scale(box.width() / width, 1.0);
        painter->drawText(QPointF(0, 0), text);
    } else {
        painter->drawText(QPointF(x, y + measure.ascent()), text);
    }
    painter->restore();
}

// Breaks text into the lines that fit the width and remembers the result. Height and draw methods
// both get their lines from here, so a row is measured with the breaks it is painted with,
// provided both pass the same width.
QStringList DocumentLayout::wrappedText(QPainter* painter, FontIndex index, const QString& text, double width)
{
    measureFonts(painter);
    QHash<QString, QStringList>& known = wrappedTexts[index];
    // The width is part of the key because the same text breaks differently in another column. The
    // null character separates the two parts, so the digits of the width cannot run into a text
    // that begins with digits.
    const QString key = QString::number(width, 'f', 2) + QChar(0) + text;
    const auto found = known.constFind(key);
    if (found != known.cend())
        return *found;
    QStringList lines;
    QTextOption option;
    // A word longer than the column, such as a long code, is broken inside; wrapping at spaces
    // alone would let it run over the next column.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (QString paragraph : text.split(QLatin1Char('\n'))) {
        // Text with Windows line ends leaves a carriage return at the end of each piece, which
        // would otherwise be measured and drawn as a character.
        if (paragraph.endsWith(QLatin1Char('\r')))
            paragraph.chop(1);
        // An empty paragraph still takes a line, so blank lines in a remark keep their place, and
        // a fully empty text yields one empty line. A width of zero or less cannot be wrapped to,
        // so the paragraph stays whole.
        if (width <= 0 || paragraph.isEmpty()) {
            lines << paragraph;
            continue;
        }
        // The device is passed so that the breaks are computed with its font metrics and not with
        // those of the screen.
        QTextLayout layout(paragraph, fonts[index], painter->device());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The width must be set before the length is read, since it is what decides how much
            // text the line takes.
            line.setLineWidth(width);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            // The space at which a line was broken belongs to the line's text. Left in place it
            // would shift right-aligned and centred lines.
            while (part.endsWith(QLatin1Char(' ')))
                part.chop(1);
            lines << part;
        }
        layout.endLayout();
    }
    known.insert(key, lines);
    return lines;
}

// firstLine is the box of one line, not of the whole text, and pitch is the distance between
// lines: three lines at pitch 12 are drawn at offsets 0, 12 and 24. The returned count lets
// callers move down; for an empty text it is 1 although nothing is drawn.
int DocumentLayout::drawWrapped(QPainter* painter, FontIndex index, const QRectF& firstLine, int flags, const QString& text,
                                double pitch)
{
    const QStringList lines = wrappedText(painter, index, text, firstLine.width());
    // Wrapping can trigger a new measurement, which unsets the current font, so the font is
    // checked after it and not before.
    if (currentFont != index)
        useFont(painter, index);
    // The wrap flag is removed because the text is already broken; with it, drawText would hand
    // each line to Qt and could break it a second time.
    for (int i = 0; i < lines.size(); ++i)
        drawText(painter, firstLine.translated(0, i * pitch), flags & ~Qt::TextWordWrap, lines.at(i));
    return int(lines.size());
}

double DocumentLayout::lineSpacing(QPainter* painter, FontIndex index)
{
    measureFonts(painter);
    return metrics.at(index).lineSpacing();
}

// Column widths are given in hundredths of what remains after the style's gaps. A row of 1000 with
// 8 gaps of 10 leaves 920, so a unit is 9.2 and a column of 20 units is 184 wide.
double DocumentLayout::columnUnit(double width, double padding) const
{
    return (width - layoutStyle.columnPaddings * padding) / 100.0;
}

int DocumentLayout::businessKind() const
{
    // Depending on the style, the kind comes from the type the painter was created for or from the
    // subtype stored in the document. Captions and titles go through this method so that they
    // agree.
    return layoutStyle.kinds == LayoutStyle::Kinds::ByPainterDocumentType ? documentType : loadedDocument.subtype();
}

// ---- heights ----

double DocumentLayout::getTitleHeight(QPainter* painter, int)
{
    const double padding = mm(painter, 2.0);
    return 2 * padding + lineHeight(painter, TitleFont, 1.3) + 2 * lineHeight(painter, TextFont, 1.3);
}

// A party box holds a name of two lines and its eleven lines, in the fonts they are drawn in;
// a name or a line that wraps makes it higher. The taller box sets the block's height.
double DocumentLayout::getPartiesHeight(QPainter* painter, int)
{
    const double padding = mm(painter, 2.0);
    // This is the same rounded expression drawParties uses. A slightly different width could break
    // a line in one place and not in the other, and the rule below the boxes would miss the height
    // reserved.
    const double column = int(qRound(0.5 * rowWidth()) - 2 * padding);
    return 2 * padding + lineHeight(painter, SmallFont, 1.3) +
           qMax(partyBoxHeight(painter, loadedDocument.seller(), column),
                partyBoxHeight(painter, loadedDocument.customer(), column));
}

// Must count as drawPartyBox draws. kept is the room reserved for all lines, printed what the
// shown ones need. If all eleven lines are shown and one wraps, printed is 12 and wins; with six
// shown and none wrapped, the box keeps its 11.
double DocumentLayout::partyBoxHeight(QPainter* painter, const DocumentParty& party, double width)
{
    const int nameLines = qMax(2, lineCount(painter, NameFont, partyName(party), width));
    int kept = 0;
    int printed = 0;
    for (const PartyLine& line : partyLines(party)) {
        kept += line.lines;
        if (line.shown)
            printed += qMax(line.lines, lineCount(painter, TextFont, line.text, width));
    }
    return nameLines * lineHeight(painter, NameFont, 1.3) + qMax(kept, printed) * lineHeight(painter, TextFont, 1.3);
}

double DocumentLayout::remarksColumn(QPainter* painter, double width) const
{
    // Remarks use the left half of the page less two paddings, and measuring and drawing take the
    // width from this one place.
    return int(qRound(0.5 * width) - 2 * mm(painter, 2.0));
}

double DocumentLayout::getRemarksHeight(QPainter* painter, int)
{
    const QStringList entries = remarkEntries();
    // Without entries the block vanishes altogether, padding and closing rule included;
    // drawRemarks leaves under the same condition.
    if (entries.isEmpty())
        return 0.0;
    const double column = remarksColumn(painter, rowWidth());
    int lines = 0;
    for (const QString& entry : entries)
        lines += lineCount(painter, TextFont, entry, column);
    // The 2 mm are the two half paddings that drawRemarks puts above and below its lines.
    return mm(painter, 2.0) + lines * lineHeight(painter, TextFont, 1.3);
}

double DocumentLayout::getDetailsHeaderHeight(QPainter* painter, int page)
{
    const double padding = mm(painter, 2.0);
    double height = 2 * padding + 2 * lineHeight(painter, SmallFont, 1.3);
    // The band with payment method, dates and number appears on the first page only; later pages
    // repeat just the column captions.
    if (page == 1)
        height += lineHeight(painter, BoldFont, 1.3) + 2 * padding;
    return height;
}

double DocumentLayout::getHeaderHeight(QPainter* painter, int page)
{
    double height = getTitleHeight(painter, page);
    // Parties and remarks belong to the first page, so later pages have a lower header and more
    // room for rows. drawHeader makes the same distinction.
    if (page == 1)
        height += getPartiesHeight(painter, 1) + getRemarksHeight(painter, 1);
    return height + getDetailsHeaderHeight(painter, page);
}

double DocumentLayout::getFooterHeight(int) { return mmToPixel(paintDevice(), 20.0); }

double DocumentLayout::getDetailHeight(QPainter* painter, int index)
{
    // An index out of range takes no room, and drawDetail ignores it likewise.
    if (index < 0 || index >= rows.size())
        return 0.0;
    const double padding = mm(painter, 2.0);
    const double width = rowWidth();
    switch (rows.at(index).kind) {
    case DocumentDetail::ItemRow:
        return itemRowHeight(painter, index);
    case DocumentDetail::RemarkRow:
        // The first line fits the 4 mm; each further one adds a body line. The width leaves out
        // the 15 mm indent and the right padding, as drawDetail does when it wraps the same text.
        return mm(painter, 4.0) + (lineCount(painter, BodyFont, rows.at(index).text, width - mm(painter, 15.0) - padding) - 1) *
                                      lineHeight(painter, BodyFont, 1.5);
    case DocumentDetail::SubtotalRow:
        return layoutStyle.vatSubtotals ? mm(painter, 20.0) : 0.0;
    case DocumentDetail::TotalRow: {
        // Seven lines; the notes take the last four, or three under the reverse charge.
        const double line = (mm(painter, 40.0) - 2 * padding) / 7;
        const int notesLines = layoutStyle.total == LayoutStyle::Total::ReverseCharge ? 3 : 4;
        // The row is 40 mm high unless the notes need more than the lines granted to them; then it
        // grows by just the excess.
        return mm(painter, 40.0) + notesOverflow(painter, 100 * columnUnit(width, padding), notesLines * line);
    }
    default:
        return 0.0;
    }
}

// 10 mm hold the name line and the line of the columns; each line more that the name or the
// tallest cell wraps into makes the row one line higher.
double DocumentLayout::itemRowHeight(QPainter* painter, int index)
{
    const QStringList& texts = itemTexts.at(index);
    const double padding = mm(painter, 2.0);
    const double unit = columnUnit(rowWidth(), padding);
    // Only text columns are examined, since drawItemRow wraps those and keeps numbers on one line.
    // Starting at 1 covers a style without text columns.
    int cellLines = 1;
    for (int i = 0; i < layoutStyle.columns.size(); ++i)
        if (layoutStyle.columns.at(i).isText())
            cellLines = qMax(cellLines, lineCount(painter, BodyFont, texts.at(i + 1), layoutStyle.columns.at(i).units * unit));
    const int nameLines = lineCount(painter, BodyFont, texts.at(0), 100 * unit);
    // A name of two lines and a tallest cell of three add 1 + 2 = 3 body lines to the 10 mm.
    return mm(painter, 10.0) + (nameLines - 1 + cellLines - 1) * lineHeight(painter, BodyFont, 1.5);
}

double DocumentLayout::notesOverflow(QPainter* painter, double width, double boxHeight)
{
    const QString text = notes();
    if (text.isEmpty())
        return 0.0;
    // Notes shorter than the box would give a negative difference; the lower limit of 0 keeps the
    // row from shrinking.
    return qMax(0.0, lineCount(painter, BodyFont, text, width) * lineSpacing(painter, BodyFont) - boxHeight);
}

// ---- header ----

void DocumentLayout::drawHeader(QPainter* painter, int page, const QSizeF& sizeClientArea)
{
    qDebug().noquote() << QStringLiteral("void %1::drawHeader(QPainter *painter, int page, const QSizeF& sizeClientArea)")
                              .arg(QLatin1String(layoutStyle.family));
    currentFont = -1; // the kernel may have restored another font on the painter
    // The sections are stacked from the top: each starts where the measured height of the one
    // before ends, so measuring and drawing take turns here.
    const double width = sizeClientArea.width();
    const double titleHeight = getTitleHeight(painter, page);
    drawTitle(painter, page, QSizeF(width, titleHeight), 0.0);
    double y = titleHeight;
    if (page == 1) {
        const double partiesHeight = getPartiesHeight(painter, 1);
        drawParties(painter, 1, QSizeF(width, partiesHeight), y);
        drawRemarks(painter, 1, sizeClientArea, y + partiesHeight);
        y += partiesHeight + getRemarksHeight(painter, 1);
    }
    drawDetailsHeader(painter, page, QSizeF(width, getDetailsHeaderHeight(painter, page)), y);

    // The frame is drawn last and sets its pen again, so it does not depend on what the sections
    // left on the painter.
    painter->setPen(blackPen(painter));
    const int w = int(width);
    const int h = int(sizeClientArea.height());
    painter->drawLine(0, 0, 0, h);
    painter->drawLine(w, 0, w, h);
    painter->drawLine(0, 0, w, 0);
    painter->drawLine(0, h, w, h);
}

QString DocumentLayout::title(QString& subtitle) const
{
    const LayoutTexts& t = layoutStyle.texts;
    const Document& d = loadedDocument;
    const bool deleted = d.state() == Document::Deleted;
    // The generic title stays for a document type or invoice subtype that none of the branches
    // below recognises.
    QString text = t.generic;
    subtitle.clear();
    if (d.type() == Document::Invoice) {
        const QString reference = d.stornoReferenceText();
        if (d.subtype() == Document::Normal) {
            text = t.invoice;
        } else if (d.subtype() == Document::Cancelled) {
            text = t.cancelledInvoice;
            subtitle = t.cancelledSubtitle.arg(reference);
        } else if (d.subtype() == Document::StornoInvoice) {
            text = t.stornoInvoice;
            subtitle = t.stornoSubtitle.arg(reference);
        }
    } else if (d.type() == Document::BusinessDocument) {
        // A subtype other than proforma invoice and prepayment request is titled as a delivery
        // note. The deleted variant exists for these business documents; an invoice is
        // distinguished by its subtype instead.
        switch (businessKind()) {
        case Document::ProformaInvoice:
            text = deleted ? t.deletedProformaInvoice : t.proformaInvoice;
            break;
        case Document::PrepaymentRequest:
            text = deleted ? t.deletedPrepaymentRequest : t.prepaymentRequest;
            break;
        default:
            text = deleted ? t.deletedDeliveryNote : t.deliveryNote;
        }
    } else if (d.type() == Document::Pattern) {
        text = t.pattern;
    }
    // A serial number below 1 means that no valid number has been given, and the title says so
    // whatever the document's type.
    if (d.serialNumber() < 1)
        text += t.invalidSuffix;
    return text;
}

void DocumentLayout::drawTitle(QPainter* painter, int page, const QSizeF& size, double top)
{
    const LayoutTexts& t = layoutStyle.texts;
    const double padding = mm(painter, 2.0);
    const double width = size.width();
    QString subtitle;
    const QString text = title(subtitle);

    painter->setPen(blackPen(painter));
    const double titleLine = lineHeight(painter, TitleFont, 1.3);
    drawText(painter, QRectF(padding, padding, width - padding, size.height() - padding), Qt::AlignLeft, text);
    const double h = lineHeight(painter, TextFont, 1.3);
    const double y2 = top + titleLine + h;
    if (!subtitle.isEmpty()) {
        painter->setPen(redPen(painter));
        drawText(painter, QRectF(padding, y2, width - 2 * padding, h), Qt::AlignLeft, subtitle);
        painter->setPen(blackPen(painter));
    }
    const double y3 = y2 + h;
    if (layoutStyle.copyLine) {
        const Document& d = loadedDocument;
        // printedCount holds the copies already printed, so the one being drawn is one higher:
        // with 1 printed of 3 the line names copy 2 of 3. Once 3 are printed, the other text is
        // used.
        const QString copy =
            d.printedCount() >= d.copies() ? t.copyLineBeyondCopies : t.copyLine.arg(d.printedCount() + 1).arg(d.copies());
        drawText(painter, QRectF(padding, y3, width - 2 * padding, h), Qt::AlignLeft, copy);
    }
    const int rule = int(y3 + h + padding);
    painter->drawLine(1, rule, int(width - 1), rule);

    if (page == 1) {
        if (!logo.isNull() && logo.height() > 0) {
            // The logo is scaled to the height between the top padding and the rule, and its width
            // follows. With the rule at 120, padding 10 and a logo 200 high the factor is 0.5; its
            // right edge then sits one padding from the frame.
            const double scale = (rule - 2 * padding) / logo.height();
            painter->drawPixmap(QRect(qRound(width - logo.width() * scale - padding), int(padding), int(logo.width() * scale),
                                      int(logo.height() * scale)),
                                logo);
        }
    } else {
        // Later pages carry no parties and no number band, so the document number is repeated at
        // the right to keep loose sheets identifiable.
        const QRectF label(qRound(0.75 * width), h, qRound(0.25 * width), h);
        drawText(painter, label, wrapped, t.numberLabel);
        drawText(painter, label.translated(0, h), wrapped, loadedDocument.numberText());
    }
}

void DocumentLayout::drawParties(QPainter* painter, int, const QSizeF& size, double top)
{
    const double padding = mm(painter, 2.0);
    const double width = size.width();
    double y = top + padding;
    painter->setPen(blackPen(painter));
    const double column = int(qRound(0.5 * width) - 2 * padding);

    const double h = lineHeight(painter, SmallFont, 1.3);
    QFont underlined = fonts[SmallFont];
    underlined.setUnderline(true);
    painter->setFont(underlined);
    // The underlined font is not one of the table's, so the current font is declared unknown;
    // otherwise the cached metrics of another font could be applied to it.
    currentFont = -1;
    drawText(painter, QRectF(padding, y, column, h), wrapped, layoutStyle.texts.seller);
    drawText(painter, QRectF(2 * padding + column, y, column, h), wrapped, layoutStyle.texts.customer);
    y += h;

    // Each box gets its own position, as drawPartyBox moves the one it is given. Both start at the
    // same height, and the rule goes below whichever ends lower.
    double sellerY = y;
    drawPartyBox(loadedDocument.seller(), painter, sellerY, padding, column);
    drawPartyBox(loadedDocument.customer(), painter, y, 2 * padding + column, column);
    const int rule = int(qMax(sellerY, y) + padding);
    painter->drawLine(1, rule, int(width - 1), rule);
}

QString DocumentLayout::partyName(const DocumentParty& party) const { return party.name; }

QVector<DocumentLayout::PartyLine> DocumentLayout::partyLines(const DocumentParty& party) const
{
    const LayoutTexts& t = layoutStyle.texts;
    // The value is tested without its label, because label and value together would never be
    // empty. The two numbers with a minimum of 2 are left out when they consist of a single
    // character.
    const auto given = [](const QString& value, int least) { return value.trimmed().size() >= least; };
    return {
        {party.country, given(party.country, 1), 1},
        {party.postalCode, given(party.postalCode, 1), 1},
        {party.town, given(party.town, 1), 1},
        {party.streetAddress(), given(party.streetAddress(), 1), 1},
        {t.phone + party.phone, given(party.phone, 1), 1},
        {t.fax + party.fax, given(party.fax, 1), 1},
        {t.email + party.email, given(party.email, 1), 1},
        {t.bankAccount + party.bankAccount, given(party.bankAccount, 1), 1},
        {t.taxNumber + party.taxNumber, given(party.taxNumber, 1), 1},
        {t.euTaxNumber + party.euTaxNumber, given(party.euTaxNumber, 2), 1},
        {t.registrationNumber + party.registrationNumber, given(party.registrationNumber, 2), 1},
    };
}

// The name wraps over two lines or more, each line of the box over as many as it needs. Lines left
// empty close up; the box keeps the room of all its lines, so the block below starts at the same
// place for every party.
void DocumentLayout::drawPartyBox(const DocumentParty& party, QPainter* painter, double& y, double x, double width)
{
    const double nameLine = lineHeight(painter, NameFont, 1.3);
    // A name of one line still takes the room of two, matching partyBoxHeight, so the address
    // lines start level in both boxes for names of up to two lines.
    y += qMax(2, drawWrapped(painter, NameFont, QRectF(x, y, width, nameLine), Qt::AlignLeft, partyName(party), nameLine)) *
         nameLine;

    const double h = lineHeight(painter, TextFont, 1.3);
    // The offset of a line is the number printed so far and not its place in the list, which
    // closes the gaps. The final step down uses the larger of the two counts.
    int kept = 0;
    int printed = 0;
    for (const PartyLine& line : partyLines(party)) {
        kept += line.lines;
        if (line.shown)
            printed += qMax(line.lines,
                            drawWrapped(painter, TextFont, QRectF(x, y + printed * h, width, h), Qt::AlignLeft, line.text, h));
    }
    y += qMax(kept, printed) * h;
}

// Counts entries, not printed lines: an entry that wraps over two lines is still one here.
int DocumentLayout::countRemarkLines() const { return int(remarkEntries().size()); }

// A reference of one character takes its line but is not printed.
QStringList DocumentLayout::remarkEntries() const
{
    const LayoutTexts& t = layoutStyle.texts;
    const Document& d = loadedDocument;
    QStringList entries;
    const QPair<QString, QString> references[] = {
        {t.orderNumber, d.orderNumber()}, {t.referenceNumber, d.referenceNumber()}, {t.registrationCode, d.registrationCode()}};
    for (const auto& [label, value] : references) {
        // Length is judged on the trimmed value. The empty entry added in the other branch is what
        // reserves the line, since an empty text counts as one line when wrapped.
        if (value.trimmed().size() >= 2)
            entries << label + value;
        else if (!value.trimmed().isEmpty())
            entries << QString();
    }
    // The two tax notes are limited to invoices and patterns; a business document with the same
    // settings does not carry them.
    const bool invoiceLike = d.type() == Document::Invoice || d.type() == Document::Pattern;
    if (invoiceLike && d.taxPolicy() == QLatin1String("KATA"))
        entries << t.smallTaxpayerNote;
    if (invoiceLike && d.cashAccounting())
        entries << t.cashAccountingNote;
    return entries;
}

void DocumentLayout::drawRemarks(QPainter* painter, int, const QSizeF& size, double top)
{
    const QStringList entries = remarkEntries();
    if (entries.isEmpty())
        return;
    const double padding = mm(painter, 2.0);
    const double column = remarksColumn(painter, size.width());
    double y = top + 0.5 * padding;
    painter->setPen(blackPen(painter));
    const double h = lineHeight(painter, TextFont, 1.3);
    // The position moves on by the lines the entry really took, so an entry that wraps pushes the
    // following ones down.
    for (const QString& entry : entries)
        y += drawWrapped(painter, TextFont, QRectF(padding, y, column, h), Qt::AlignLeft, entry, h) * h;
    const int rule = int(y + 0.5 * padding);
    painter->drawLine(1, rule, int(size.width() - 1), rule);
}

void DocumentLayout::drawDetailsHeader(QPainter* painter, int page, const QSizeF& size, double top)
{
    const LayoutTexts& t = layoutStyle.texts;
    const Document& d = loadedDocument;
    const double padding = mm(painter, 2.0);
    const double width = size.width();
    double y = top;
    painter->setPen(blackPen(painter));

    if (page == 1) {
        const double h = lineHeight(painter, BoldFont, 1.3);
        const double cell = width / 5;
        const bool delivery =
            layoutStyle.deliveryCaptions && d.type() == Document::BusinessDocument && businessKind() == Document::DeliveryNote;
        // y is captured by reference: the second call, made after y has moved on, draws its texts
        // and separators one line lower with the same code.
        const auto cells = [&](const QStringList& texts) {
            for (int k = 0; k < 5; ++k) {
                if (k > 0)
                    painter->drawLine(int(k * cell), int(y), int(k * cell), int(y + h));
                drawText(painter, QRectF(k * cell, y, cell, h), Qt::AlignCenter, texts.at(k));
            }
        };
        cells({t.paymentMethod, t.issued, delivery ? t.ordered : t.fulfilled, delivery ? t.deliveryDue : t.dueDate,
               d.type() == Document::Invoice ? t.invoiceNumber : t.identifier});
        if (layoutStyle.fullWidthDataRowRules)
            painter->drawLine(0, qRound(y + h), qRound(width), qRound(y + h));
        else
            painter->drawLine(1, int(y + h), int(width - 1), int(y + h));
        y += h;
        // The order has to match the captions given above, since texts meet their caption by
        // position alone.
        cells({d.paymentMethod(), dateText(d.issueDate()), dateText(d.fulfilmentDate()), dateText(d.paymentDueDate()),
               d.numberText()});
        if (layoutStyle.fullWidthDataRowRules)
            painter->drawLine(0, int(y + h), int(width), int(y + h));
        else
            painter->drawLine(1, int(y + h), int(width - 1), int(y + h));
        y += h;
    }

    const double h = lineHeight(painter, SmallFont, 1.3);
    const double unit = columnUnit(width, padding);
    // The style can push both caption lines down by a multiple of the line height.
    const double upper = y + layoutStyle.captionLine * h;
    drawText(painter, QRectF(padding, upper, 100 * unit, h), Qt::AlignLeft, t.numberAndName);
    double x = padding;
    for (const ItemColumn& column : layoutStyle.columns) {
        const double columnWidth = column.units * unit;
        // A column with a single caption shows it on the lower line, next to the items.
        if (!column.upperCaption.isEmpty())
            drawText(painter, QRectF(x, upper, columnWidth, h), column.alignment, column.upperCaption);
        drawText(painter, QRectF(x, upper + h, columnWidth, h), column.alignment, column.lowerCaption);
        // drawItemRow advances in the same way, which is what keeps captions above their cells.
        // With padding 10 and unit 9, a column of 20 units runs from 10 to 190 and the next begins
        // at 200.
        x += columnWidth + padding;
    }
}

// ---- rows ----

void DocumentLayout::drawDetail(QPainter* painter, int index, const QSizeF& size)
{
    if (index < 0 || index >= rows.size())
        return;
    const DocumentDetail& row = rows.at(index);
    // The painter may arrive with any font, so the note from the row before is discarded and the
    // row's own drawing selects its font again.
    currentFont = -1;
    painter->setPen(blackPen(painter));
    switch (row.kind) {
    case DocumentDetail::ItemRow:
        drawItemRow(painter, index, size);
        break;
    case DocumentDetail::RemarkRow: {
        // Indented by 15 mm, a line in each 4 mm and one line further down for each line more.
        const double indent = mm(painter, 15.0);
        drawWrapped(painter, BodyFont, QRectF(indent, 0, size.width() - indent - mm(painter, 2.0), mm(painter, 4.0)), leftCentred,
                    row.text, lineHeight(painter, BodyFont, 1.5));
        break;
    }
    case DocumentDetail::SubtotalRow:
        if (layoutStyle.vatSubtotals)
            drawSubtotalRow(painter, row, size);
        break;
    case DocumentDetail::TotalRow:
        if (layoutStyle.total == LayoutStyle::Total::ReverseCharge)
            drawReverseChargeTotalRow(painter, row, size);
        else
            drawTotalRow(painter, row, size);
        break;
    default:
        break;
    }
}

// Called once per item and column while loading; drawing uses the stored result. A changed
// currency or amount therefore shows up only after the document has been loaded again.
QString DocumentLayout::itemCell(const ItemColumn& column, const DocumentItem& item) const
{
    QString text;
    switch (column.value) {
    case ItemColumn::StatisticalCode:
        text = item.statisticalCode();
        break;
    case ItemColumn::ItemCode:
        text = item.itemCode();
        break;
    case ItemColumn::Quantity:
        text = Layout::quantityText(item.quantity());
        break;
    case ItemColumn::Unit:
        text = item.unit();
        break;
    case ItemColumn::Price:
        text = Layout::unitPriceText(item.price());
        break;
    case ItemColumn::Discount:
        text = Layout::withDecimals(item.discountPercent());
        break;
    case ItemColumn::NetAmount:
        text = fixed2(item.netAmount());
        break;
    case ItemColumn::VatPercent:
        text = fixed2(item.vat().percentage());
        break;
    case ItemColumn::VatAmount:
        text = fixed2(item.vatAmount());
        break;
    case ItemColumn::GrossAmount:
        text = fixed2(item.grossAmount());
        break;
    }
    // The currency is part of the cell's text, so it counts in the width when a long amount is
    // condensed to fit its column.
    return column.withCurrency ? text + QLatin1Char(' ') + loadedDocument.currency() : text;
}

// Amounts always show two decimals, whatever the rounding of the format; quantities, unit
// prices and discounts the decimals they carry. The name wraps over the row's width, a code or
// a unit within its column, while a number stays on one line; the cells start under the name's
// last line.
void DocumentLayout::drawItemRow(QPainter* painter, int index, const QSizeF& size)
{
    const QStringList& texts = itemTexts.at(index);
    const double padding = mm(painter, 2.0);
    const double h = lineHeight(painter, BodyFont, 1.5);
    const double unit = columnUnit(size.width(), padding);
    // The number of lines the name took decides where the cells start, so the name has to be drawn
    // first.
    const int nameLines = drawWrapped(painter, BodyFont, QRectF(padding, padding, 100 * unit, h), Qt::AlignLeft, texts.at(0), h);
    double x = padding;
    for (int i = 0; i < layoutStyle.columns.size(); ++i) {
        const ItemColumn& column = layoutStyle.columns.at(i);
        const double columnWidth = column.units * unit;
        // The cell is one line high; a wrapped text continues below it line by line, while a
        // number too wide for it is drawn narrower by drawText.
        const QRectF cell(x, padding + nameLines * h, columnWidth, h);
        if (column.isText())
            drawWrapped(painter, BodyFont, cell, column.alignment, texts.at(i + 1), h);
        else
            drawText(painter, cell, column.alignment, texts.at(i + 1));
        x += columnWidth + padding;
    }
}

void DocumentLayout::drawSubtotalRow(QPainter* painter, const DocumentDetail& row, const QSizeF& size)
{
    const LayoutTexts& t = layoutStyle.texts;
    const QString currency = QLatin1Char(' ') + loadedDocument.currency();
    const double padding = mm(painter, 2.0);
    const double unit = columnUnit(size.width(), padding);
    if (layoutStyle.insetSummaryRules)
        painter->drawLine(1, 0, int(size.width() - 1), 0);
    else
        painter->drawLine(0, 0, int(size.width()), 0);
    useFont(painter, BodyFont);
    // Net, VAT and gross share the height between the paddings: in a row of 20 mm with 2 mm
    // paddings each gets about 5.3 mm.
    const double h = (size.height() - 2 * padding) / 3;

    const Vat& rate = row.subtotal.rate;
    const QString percentage = fixed2(rate.percentage());
    // A rate without a name of its own is labelled by its percentage, so the subtotal can still be
    // told from those of other groups.
    QString label = rate.getName().trimmed();
    if (label.isEmpty())
        label = percentage + QStringLiteral(" %-os ") + QStringLiteral("ÁFA");
    drawText(painter, QRectF(padding, h + padding, 50 * unit, h), leftCentred, label + t.subtotalEnding);

    const QString labels[] = {t.subtotalNet, t.subtotalVat.arg(percentage), t.subtotalGross};
    const QString values[] = {fixed2(row.subtotal.netSum()), fixed2(row.subtotal.vatSum()), fixed2(row.subtotal.grossSum())};
    for (int i = 0; i < 3; ++i) {
        const double y = padding + i * h;
        const QRectF label(5 * padding + layoutStyle.subtotalLabelUnits * unit, y, layoutStyle.subtotalLabelWidth * unit, h);
        drawText(painter, label, rightCentred, labels[i]);
        // The amount box would begin left of the label's end in some styles; besideLabel moves it
        // so that the two do not overlap.
        drawText(painter, besideLabel(painter, QRectF(9 * padding + 84 * unit, y, 16 * unit, h), label.right()), rightCentred,
                 values[i] + currency);
    }
}

// A stored exchange rate of 0 or less means none was given.
bool DocumentLayout::showsExchangeRate() const
{
    const double rate = loadedDocument.exchangeRate();
    // A rate of exactly 1 is treated as no conversion and stays unprinted, as do documents other
    // than invoices.
    return loadedDocument.type() == Document::Invoice && rate > 0.0 && rate != 1.0;
}

QString DocumentLayout::notes() const
{
    // The explanation of the [*] mark comes first, so it is printed even if the document has no
    // remark of its own.
    return intermediated ? layoutStyle.texts.intermediatedNote + loadedDocument.remark() : loadedDocument.remark();
}

QRectF DocumentLayout::besideLabel(const QPainter* painter, QRectF amount, double labelRight)
{
    // Only the left edge moves, to 1 mm past the label at least. The right edge stays, so amounts
    // remain flush with those of other lines, and one that no longer fits is condensed.
    amount.setLeft(qMax(amount.left(), labelRight + mm(painter, 1.0)));
    return amount;
}

// The decimals come from the totals and not from the format's columns, which is how a document in
// whole units shows totals without cents while its item lines keep two decimals.
QString DocumentLayout::totalAmount(double value) const { return Layout::fixed(value, documentTotals.decimals()); }

// "Bruttó (468 Ft) kerekítve 5-re:": the gross of the invoice, before the payable amount that
// cash rounding makes of it.
QString DocumentLayout::payableCaption(bool twoDecimals) const
{
    const double gross = documentTotals.gross();
    return QStringLiteral("Bruttó (") + (twoDecimals ? fixed2(gross) : totalAmount(gross)) + QLatin1Char(' ') +
           loadedDocument.currency() + layoutStyle.texts.roundedGrossEnding;
}

// The totals of the document (DocumentTotals): whole units on a forint document of a rounding
// format, cents otherwise; with cash rounding the gross line states the gross and the payable
// amount. Amounts in the home currency are the sums of the VAT-rate groups' forint amounts.
void DocumentLayout::drawTotalRow(QPainter* painter, const DocumentDetail&, const QSizeF& size)
{
    const LayoutTexts& t = layoutStyle.texts;
    const Document& d = loadedDocument;
    const DocumentTotals& totals = documentTotals;
    const QString currency = QLatin1Char(' ') + d.currency();
    const bool bilingual = layoutStyle.total == LayoutStyle::Total::Bilingual;

    const double padding = mm(painter, 2.0);
    const double unit = columnUnit(size.width(), padding);
    if (layoutStyle.insetSummaryRules)
        painter->drawLine(1, 0, int(size.width() - 1), 0);
    else
        painter->drawLine(0, 0, int(size.width()), 0);
    useFont(painter, BodyFont);
    // The row's seven lines; notes that outgrow the last four make the row higher, not the lines.
    const double h = (mm(painter, 40.0) - 2 * padding) / 7;
    const auto line = [&](int i) { return padding + i * h; };

    const QString caption = d.type() == Document::Invoice ? t.invoiceSummary : t.summary;
    // With cash rounding the third line shows two figures: the label states the exact gross, and
    // the amount beside it is the payable sum. Without it the label is plain.
    const QString grossLabel =
        totals.cashRounding ? payableCaption(bilingual && layoutStyle.roundingNoteTwoDecimals) : t.totalGross;
    const QString labels[] = {t.totalNet, t.totalVat, grossLabel};
    const double amounts[] = {totals.net(), totals.vat(), totals.payable()};
    double labelX = 5 * padding + 30 * unit;
    double labelWidth = 60 * unit;
    // The bilingual layout narrows the labels and moves them, which frees room for the amounts in
    // the home currency, and its caption goes on the first line because the exchange rate takes
    // the second.
    if (bilingual) {
        labelX = 5 * padding + layoutStyle.totalLabelUnits * unit;
        labelWidth = 20 * unit;
        drawText(painter, QRectF(padding, line(0), 33 * unit, h), leftCentred, caption);
    } else {
        drawText(painter, QRectF(padding, line(1), 50 * unit, h), leftCentred, caption);
    }
    const bool homeAmounts = bilingual && showsExchangeRate();
    if (homeAmounts)
        drawText(painter, QRectF(padding + layoutStyle.exchangeRateUnits * unit, line(1), 35 * unit, h), leftCentred,
                 t.exchangeRate + Layout::withDecimals(d.exchangeRate()) + QStringLiteral(" (") + d.currencyCode() +
                     QLatin1Char('/') + homeCurrencyCode + QLatin1Char(')'));
    for (int i = 0; i < 3; ++i)
        drawText(painter, QRectF(labelX, line(i), labelWidth, h), rightCentred, labels[i]);
    // Remembers where the last column ended. Each column that follows starts after it, so leaving
    // out the home amounts lets the document's amounts follow the labels directly.
    double amountsAfter = labelX + labelWidth;
    if (homeAmounts) {
        const double home[] = {totals.netHuf(), totals.vatHuf(), totals.grossHuf()};
        const QRectF homeBox = besideLabel(
            painter, QRectF(9 * padding + layoutStyle.homeAmountUnits * unit, 0, layoutStyle.homeAmountWidth * unit, h),
            amountsAfter);
        for (int i = 0; i < 3; ++i)
            drawText(painter, homeBox.translated(0, line(i)), rightCentred,
                     QLatin1Char('(') + homeAmount(home[i]) + QLatin1Char(' ') + homeCurrencyCode + QLatin1Char(')'));
        amountsAfter = homeBox.right();
    }
    const QRectF amountBox = besideLabel(painter, QRectF(9 * padding + 84 * unit, 0, 16 * unit, h), amountsAfter);
    for (int i = 0; i < 3; ++i)
        drawText(painter, amountBox.translated(0, line(i)), rightCentred, totalAmount(amounts[i]) + currency);
    // Lines follow each other at the font's own spacing, the same measure notesOverflow multiplies
    // by the number of lines when the row's height is computed.
    drawWrapped(painter, BodyFont, QRectF(padding, line(4), 100 * unit, lineSpacing(painter, BodyFont)), Qt::AlignLeft, notes(),
                lineSpacing(painter, BodyFont));
}

// Under the reverse charge only the net total is printed, with the note that the buyer owes the
// VAT; with cash rounding a line below it states the payable amount.
void DocumentLayout::drawReverseChargeTotalRow(QPainter* painter, const DocumentDetail&, const QSizeF& size)
{
    const LayoutTexts& t = layoutStyle.texts;
    const Document& d = loadedDocument;
    const double padding = mm(painter, 2.0);
    const double unit = columnUnit(size.width(), padding);
    painter->drawLine(0, 0, int(size.width()), 0);
    useFont(painter, BodyFont);
    // The line height comes from the fixed 40 mm and not from size, which may be larger when long
    // notes have stretched the row.
    const double h = (mm(painter, 40.0) - 2 * padding) / 7;

    drawText(painter, QRectF(padding, padding, 50 * unit, h), leftCentred,
             d.type() == Document::Invoice ? t.invoiceSummary : t.summary);
    // The rate needs both the style's consent and a real conversion; many layouts under the
    // reverse charge may therefore print none.
    if (layoutStyle.reverseChargeExchangeRate && showsExchangeRate())
        drawText(painter, QRectF(padding + 50 * unit, padding, 25 * unit, h), leftCentred,
                 t.exchangeRate + Layout::withDecimals(d.exchangeRate()) + QStringLiteral(" (") + d.currencyCode() +
                     QLatin1Char('/') + homeCurrencyCode + QLatin1Char(')'));
    drawText(painter, QRectF(5 * padding + 60 * unit, padding, 30 * unit, h), rightCentred, t.totalNet);
    // With padding 10, unit 9 and 1 mm equal to 5, the label ends at 860 and the amount box would
    // begin at 826. It is moved to 865 and still ends at 970.
    const QRectF amountBox =
        besideLabel(painter, QRectF(7 * padding + 84 * unit, padding, 16 * unit, h), 5 * padding + 90 * unit);
    drawText(painter, amountBox, rightCentred, totalAmount(documentTotals.net()) + QLatin1Char(' ') + d.currency());
    if (documentTotals.cashRounding) {
        // The caption names the gross of the totals and the amount beside it the payable sum, one
        // line below the net so that both amounts share the same right edge.
        drawText(painter, QRectF(5 * padding + 30 * unit, padding + h, 60 * unit, h), rightCentred, payableCaption(false));
        drawText(painter, amountBox.translated(0, h), rightCentred,
                 totalAmount(documentTotals.payable()) + QLatin1Char(' ') + d.currency());
    }
    // The note is passed with the wrap flag, so Qt breaks it within a box of two lines; the
    // document's own notes start right below that box.
    drawText(painter, QRectF(padding, padding + 2 * h, 100 * unit, 2 * h), wrapped, reverseChargeNote());
    drawWrapped(painter, BodyFont, QRectF(padding, padding + 4 * h, 100 * unit, lineSpacing(painter, BodyFont)), Qt::AlignLeft,
                notes(), lineSpacing(painter, BodyFont));
}

// ---- footer ----

void DocumentLayout::drawFooter(QPainter* painter, int page, const QSizeF& size)
{
    const LayoutTexts& t = layoutStyle.texts;
    const Document& d = loadedDocument;
    const double width = size.width();
    const double padding = mm(painter, 2.0);
    const double x0 = padding;
    currentFont = -1;
    painter->setPen(blackPen(painter));
    // Selects the tiny font as well as measuring it; the signature captions and the legal text are
    // drawn in it without a further call.
    const double h = lineHeight(painter, TinyFont, 1.5);

    // The signature lines close the document and so appear on its last page alone; the page count
    // must be known by the time a footer is drawn.
    if (page == getPageCount()) {
        const double signature = mm(painter, 50.0);
        // x0 serves as the vertical position too, which puts the signature line one padding below
        // the footer's top.
        painter->drawLine(int(x0), int(x0), int(x0 + signature), int(x0));
        drawText(painter, QRect(int(x0), int(x0), int(signature), int(h)), Qt::AlignCenter, t.issuer);
        // A receiver's signature is asked for only when payment is due on the day of issue.
        if (d.paymentDueDate() == d.issueDate()) {
            painter->drawLine(int(width - padding - signature), int(x0), int(width - padding), int(x0));
            drawText(painter, QRect(int(width - padding - signature), int(x0), int(signature), int(h)), Qt::AlignCenter,
                     t.receiver);
        }
        if (d.electronicInvoice() && layoutStyle.electronicInvoiceNote) {
            useFont(painter, BodyFont);
            painter->setPen(redPen(painter));
            drawText(painter, QRect(int(x0), int(x0 + h), int(width - 2 * padding), int(h)), Qt::AlignCenter | Qt::TextWordWrap,
                     electronicInvoiceNote());
            // The note switched font and colour; both are put back because the legal text below
            // expects the tiny font and black.
            useFont(painter, TinyFont);
            painter->setPen(blackPen(painter));
        }
    }

    // The rule halves the 20 mm footer: signatures and the electronic note above, legal text,
    // credit and page number below.
    const double y = mm(painter, 10.0);
    painter->drawLine(1, int(y), int(width - 1), int(y));
    drawText(painter, QRectF(x0, y, width - 2 * padding, h), wrapped, layoutStyle.texts.legalText);
    drawText(painter, QRectF(x0, y + h, width - 2 * padding, h), wrapped, programCredit);

    useFont(painter, SmallFont);
    const QString pageText = t.page.arg(page).arg(getPageCount());
    // A fifth is added to the measured width, so the page number is not condensed when this
    // measurement and the cached one differ slightly.
    const double textWidth = painter->fontMetrics().size(Qt::TextSingleLine, pageText).width() * 1.2;
    drawText(painter, QRectF(width - padding - textWidth, y + h, textWidth, h), Qt::AlignRight, pageText);
}

} // namespace TB
