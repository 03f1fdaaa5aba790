/*
 * Measures and draws a document's details, rows and footer on a width split into 100 units and a
 * fixed number of 2 mm gaps. A row is first measured by getDetailHeight and then drawn by
 * drawDetail, with y counted from the row's own top. Both steps share the column grids, the item
 * texts and the remark width, so that text wraps alike in each. The row's kind picks the drawing
 * method, and the Rows variant picks its captions, columns and totals. A derived layout changes
 * the captions and the variant and keeps the geometry.
 */
#include "VX/BaseDocumentPainterVexo.h"

#include "VX/VexoLayoutStyle.h"

#include <QPainter>

namespace VX {

namespace {
using TB::Layout::blackPen;
using TB::Layout::dateText;
using TB::Layout::electronicInvoiceNote;
using TB::Layout::fixed;
using TB::Layout::mm;
using TB::Layout::redPen;
using TB::Layout::reverseChargeNote;

// A rule across the block at y, inside the frame.
void ruleAcross(QPainter* painter, double width, double y) { painter->drawLine(1, int(y), int(width - 1), int(y)); }

// Blanks around the value do not count. With least = 2 a single character, such as a lone dash,
// counts as not given.
bool given(const QString& value, int least = 1) { return value.trimmed().size() >= least; }

constexpr int vexoWrapped = Qt::AlignLeft | Qt::TextWordWrap;
constexpr int topWrapped = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
constexpr int vexoLeftCentred = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int vexoRightCentred = Qt::AlignRight | Qt::AlignVCenter;
}

BaseDocumentPainterVexo::BaseDocumentPainterVexo(int documentKind) : TB::DocumentLayout(documentKind, vexoStyle(false, false)) {}

BaseDocumentPainterVexo::BaseDocumentPainterVexo(int documentKind, const TB::LayoutStyle& style)
    : TB::DocumentLayout(documentKind, style)
{
}

const QVector<BaseDocumentPainterVexo::GridColumn>& BaseDocumentPainterVexo::eightColumns()
{
    static const QVector<GridColumn> grid{{0, 1, 28, Qt::AlignLeft},   {28, 3, 10, Qt::AlignRight}, {38, 4, 5, Qt::AlignLeft},
                                          {43, 5, 12, Qt::AlignRight}, {55, 7, 12, Qt::AlignRight}, {67, 8, 6, Qt::AlignRight},
                                          {73, 9, 12, Qt::AlignRight}, {85, 10, 14, Qt::AlignRight}};
    return grid;
}

// The widths add up to the full 100 units and the last column has 7 gaps before it, so it ends at
// 100 c + 7 g, one gap before the right edge. These positions hold only with the 8-gap value of c.
const QVector<BaseDocumentPainterVexo::GridColumn>& BaseDocumentPainterVexo::fiveColumns()
{
    static const QVector<GridColumn> grid{{0, 1, 55, Qt::AlignLeft},
                                          {55, 4, 10, Qt::AlignRight},
                                          {65, 5, 5, Qt::AlignLeft},
                                          {70, 6, 15, Qt::AlignRight},
                                          {85, 7, 15, Qt::AlignRight}};
    return grid;
}

QString BaseDocumentPainterVexo::formatBankAccount(const QString& account)
{
    // The search is case-sensitive, and an account without the marker comes back unchanged.
    // "1234-5678 SWIFTABCD" has the marker at 10, so the first 9 characters make the first line
    // and "SWIFTABCD" the second. An account that begins with the marker gets an empty first line.
    const int marker = account.indexOf(QLatin1String("SWIFT"));
    if (marker < 0)
        return account;
    // The character before the marker separates the two.
    const QString number = marker > 0 ? account.left(marker - 1).trimmed() : QString();
    return number + QLatin1Char('\n') + account.mid(marker).trimmed();
}

// A rate of 0 or less means none was given; a forint invoice has no rate to state.
bool BaseDocumentPainterVexo::printsExchangeRate() const
{
    // The currency code is trimmed and compared without regard to case, so a differently written
    // home currency is not taken for a foreign one. A blank code cannot be told from the home
    // currency and prints no rate.
    const TB::Document& d = document();
    const QString code = d.currencyCode().trimmed();
    return d.type() == TB::Document::Invoice && d.exchangeRate() > 0.0 && !code.isEmpty() &&
           code.compare(homeCurrency(), Qt::CaseInsensitive) != 0;
}

QString BaseDocumentPainterVexo::itemName(const TB::DocumentItem& item) const
{
    // An intermediated service with code A12 and name Cable gives "[*] A12 - Cable". The same text
    // is measured and drawn, so the mark counts towards the wrapping.
    return (item.intermediatedService() ? QStringLiteral("[*] ") : QString()) + item.itemCode() + QStringLiteral(" - ") +
           item.getName();
}

QString BaseDocumentPainterVexo::withCurrency(const QString& amount) const
{
    return amount + QLatin1Char(' ') + document().currency();
}

QString BaseDocumentPainterVexo::exchangeRateText(const QString& label) const
{
    const TB::Document& d = document();
    return label + TB::Layout::withDecimals(d.exchangeRate()) + QStringLiteral(" (") + d.currencyCode() + QLatin1Char('/') +
           homeCurrency() + QLatin1Char(')');
}

bool BaseDocumentPainterVexo::deliveryCaptions() const
{
    // Both the document's own type and the type the painter was set up for must match; a business
    // document printed as something else keeps the ordinary captions.
    return document().type() == TB::Document::BusinessDocument && painterDocumentType() == TB::Document::DeliveryNote;
}

// ---- header ----

QString BaseDocumentPainterVexo::partyName(const TB::DocumentParty& party) const
{
    return party.organisationalUnit.isEmpty() ? party.name
                                              : party.name + QStringLiteral(" (") + party.organisationalUnit + QLatin1Char(')');
}

// The postal code and the town on one line; the SWIFT code of a bank account on a line of its own.
QVector<TB::DocumentLayout::PartyLine> BaseDocumentPainterVexo::partyLines(const TB::DocumentParty& party) const
{
    const TB::LayoutTexts& t = style().texts;
    // Trimming the joined text again leaves no trailing blank when the postal code is given
    // without a town.
    const QString town = party.postalCode.trimmed().isEmpty()
                             ? party.town.trimmed()
                             : (party.postalCode.trimmed() + QLatin1Char(' ') + party.town.trimmed()).trimmed();
    // Each entry holds the text, whether it is given, and its number of lines. The test looks at
    // the bare value, since the text with its label is never empty. The bank account counts as two
    // lines because formatBankAccount can put a line break into it.
    return {
        {party.country, given(party.country), 1},
        {town, given(party.postalCode) || given(party.town), 1},
        {party.addressText(), given(party.addressText()), 1},
        {t.phone + party.phone, given(party.phone), 1},
        {t.fax + party.fax, given(party.fax), 1},
        {t.email + party.email, given(party.email), 1},
        {t.taxNumber + party.taxNumber, given(party.taxNumber), 1},
        {t.euTaxNumber + party.euTaxNumber, given(party.euTaxNumber, 2), 1},
        {t.registrationNumber + party.registrationNumber, given(party.registrationNumber, 2), 1},
        {t.bankAccount + formatBankAccount(party.bankAccount), given(party.bankAccount), 2},
    };
}

// The printed remarks close up; the line a one-character reference keeps stays empty at the end.
QStringList BaseDocumentPainterVexo::remarkEntries() const
{
    // Empty entries move behind the others and are not dropped, so the number of entries stays the
    // one the base class returned. Within both groups the order is kept.
    QStringList printed;
    QStringList kept;
    for (const QString& entry : TB::DocumentLayout::remarkEntries())
        (entry.isEmpty() ? kept : printed) << entry;
    return printed + kept;
}

// Draws a row of captions and a row of values, five equal cells each, and returns top + 2 h, where
// the column captions can start. With delivery set, the second and fourth captions change, but the
// values under them stay the same dates.
double BaseDocumentPainterVexo::drawDataTable(QPainter* painter, double width, double top, bool delivery,
                                              const QString& dueCaption, DataRules rules)
{
    const TB::LayoutTexts& t = style().texts;
    const TB::Document& d = document();
    painter->setPen(blackPen(painter));
    const double h = lineHeight(painter, BoldFont, 1.3);
    const double cell = width / 5;
    double y = top;
    const auto row = [&](const QStringList& texts) {
        for (int k = 0; k < 5; ++k) {
            drawText(painter, QRectF(k * cell, y, cell, h), Qt::AlignCenter, texts.at(k));
            // Four separators stand between the five cells; the outer edges are left to the frame.
            if (k < 4)
                painter->drawLine(int((k + 1) * cell), int(y), int((k + 1) * cell), int(y + h));
        }
    };
    row({t.paymentMethod, delivery ? t.ordered : t.fulfilled, t.issued, delivery ? t.deliveryDue : dueCaption,
         d.type() == TB::Document::Invoice ? t.invoiceNumber : t.identifier});
    // FullWidth runs from 0 to the full width, while Inset stops one unit short at both ends so
    // that it does not run over the frame.
    if (rules == DataRules::FullWidth)
        painter->drawLine(0, qRound(y + h), qRound(width), qRound(y + h));
    else
        ruleAcross(painter, width, y + h);
    y += h;
    row({d.paymentMethod(), dateText(d.fulfilmentDate()), dateText(d.issueDate()), dateText(d.paymentDueDate()), d.numberText()});
    if (rules == DataRules::FullWidth)
        painter->drawLine(0, int(y + h), int(width), int(y + h));
    else
        ruleAcross(painter, width, y + h);
    return y + h;
}

void BaseDocumentPainterVexo::drawColumnCaptions(QPainter* painter, double width, double top, const QVector<GridColumn>& grid,
                                                 const QStringList& upper, const QStringList& lower)
{
    const double g = mm(painter, 2.0);
    painter->setPen(blackPen(painter));
    const double h = lineHeight(painter, SmallFont, 1.3);
    // The eight-column grid leaves ten gaps, the reverse-charge one eight.
    const double c = (width - (grid.size() == 8 ? 10 : 8) * g) / 100;
    for (int i = 0; i < grid.size(); ++i) {
        const GridColumn& column = grid.at(i);
        const QRectF box(column.units * c + column.gaps * g, top + h, column.width * c, h);
        // value(i) gives an empty text past the end of a list, so a caller may pass fewer captions
        // than columns, as the Hungarian header does with its single upper caption.
        drawText(painter, box, column.alignment, upper.value(i));
        drawText(painter, box.translated(0, h), column.alignment, lower.value(i));
    }
}

void BaseDocumentPainterVexo::drawDetailsHeader(QPainter* painter, int page, const QSizeF& size, double top)
{
    const double width = size.width();
    double y = top;
    // The table moves y down on the first page; on later pages the column captions start at top
    // itself.
    if (page == 1)
        y = drawDataTable(painter, width, y, deliveryCaptions(), style().texts.dueDate, DataRules::Inset);
    // The first caption stands a line above the others.
    drawColumnCaptions(painter, width, y, eightColumns(), {QStringLiteral("Tételkód - ") + QStringLiteral("Név")},
                       {QString(), QStringLiteral("Menny."), QStringLiteral("Egység"), QStringLiteral("Egységár"),
                        QStringLiteral("Nettó tételár"), QStringLiteral("ÁFA (%)"), QStringLiteral("ÁFA érték"),
                        QStringLiteral("Bruttó tételár")});
}

// ---- rows ----

// An item row is 5 mm high and a remark row 4 mm, each one line further down for each line more
// that a text of it wraps into; notes that outgrow their lines make the total row higher.
double BaseDocumentPainterVexo::rowHeight(QPainter* painter, int index, bool vatSubtotals)
{
    // The same check stands in drawRow, so an index outside the rows takes no height and draws
    // nothing.
    if (index < 0 || index >= details().size())
        return 0.0;
    const TB::DocumentDetail& row = details().at(index);
    // The wrapping is worked out from this width, so it must be the width later handed to
    // drawDetail in size; a narrower one there would wrap into more lines than the row has room
    // for.
    const double width = rowWidth();
    const double g = mm(painter, 2.0);
    switch (row.kind) {
    case TB::DocumentDetail::ItemRow:
        // The first line is already in the 5 mm, so a name that wraps into three lines adds two
        // line heights.
        return mm(painter, 5.0) +
               (itemLines(painter, row.item, width, isReverseChargeLayout()) - 1) * lineHeight(painter, BodyFont, 1.5);
    case TB::DocumentDetail::RemarkRow:
        return mm(painter, 4.0) +
               (lineCount(painter, BodyFont, row.text, remarkWidth(painter, width)) - 1) * lineHeight(painter, BodyFont, 1.5);
    case TB::DocumentDetail::SubtotalRow:
        // A height of 0 goes with drawRow leaving out the subtotal under the reverse charge; the
        // two must be changed together.
        return vatSubtotals ? mm(painter, 20.0) : 0.0;
    case TB::DocumentDetail::TotalRow: {
        const bool reverseCharge = isReverseChargeLayout();
        const double c = (width - (reverseCharge ? 8 : 10) * g) / 100;
        // The 40 mm less a gap above and below leave 36 mm, about 5.14 mm for each of seven lines.
        // Both total methods work out the same line height, and they draw the notes with the same
        // width of 100 c that is measured here.
        const double line = (mm(painter, 40.0) - 2 * g) / 7;
        return mm(painter, 40.0) + notesOverflow(painter, 100 * c, (reverseCharge ? 3 : 4) * line);
    }
    default:
        return 0.0;
    }
}

double BaseDocumentPainterVexo::getDetailHeight(QPainter* painter, int index)
{
    // Whether subtotals take space follows from the layout and not from the Rows value given to
    // drawRow, so a layout that draws with Rows::ReverseCharge must also report itself as a
    // reverse-charge layout. Otherwise the heights would be those of the eight-column rows.
    return rowHeight(painter, index, !isReverseChargeLayout());
}

void BaseDocumentPainterVexo::drawDetail(QPainter* painter, int index, const QSizeF& size)
{
    drawRow(painter, index, size, Rows::Hungarian);
}

void BaseDocumentPainterVexo::drawRow(QPainter* painter, int index, const QSizeF& size, Rows rows)
{
    if (index < 0 || index >= details().size())
        return;
    const TB::DocumentDetail& row = details().at(index);
    forgetFont();
    painter->setPen(blackPen(painter));
    const bool reverseCharge = rows == Rows::ReverseCharge;
    switch (row.kind) {
    case TB::DocumentDetail::ItemRow:
        drawItemLine(painter, row.item, size, reverseCharge);
        break;
    case TB::DocumentDetail::RemarkRow:
        // Indented by 15 mm, the box ending a gap before the right edge; a line in each 4 mm and
        // one line further down for each line more.
        drawWrapped(painter, BodyFont, QRectF(mm(painter, 15.0), 0, remarkWidth(painter, size.width()), mm(painter, 4.0)),
                    vexoLeftCentred, row.text, lineHeight(painter, BodyFont, 1.5));
        break;
    case TB::DocumentDetail::SubtotalRow:
        // Nothing is drawn here because rowHeight gave this row no height in a reverse-charge
        // layout; drawing would run into the next row.
        if (!reverseCharge)
            drawSubtotal(painter, row.subtotal, size, rows == Rows::Bilingual);
        break;
    case TB::DocumentDetail::TotalRow:
        if (reverseCharge)
            drawReverseChargeTotal(painter, size);
        else
            drawGrandTotal(painter, size, rows == Rows::Bilingual);
        break;
    default:
        break;
    }
}

// Amounts always show two decimals, whatever the rounding of the format; quantities and unit
// prices the decimals they carry. Eight columns: the unit price after the line's discount; under
// the reverse charge five: the unit price as listed, the net after the discount.
QStringList BaseDocumentPainterVexo::itemCells(const TB::DocumentItem& item, bool reverseCharge) const
{
    using TB::Layout::quantityText;
    using TB::Layout::unitPriceText;
    // The texts match the columns of fiveColumns or eightColumns by index, and itemLines and
    // drawItemLine read them that way. A column added to a grid needs its text at the same place
    // here. Only the last amount carries the currency.
    if (reverseCharge)
        return {itemName(item), quantityText(item.quantity()), item.unit(), unitPriceText(item.price()),
                withCurrency(fixed(item.netAmount()))};
    return {itemName(item),
            quantityText(item.quantity()),
            item.unit(),
            unitPriceText(item.unitPrice(false)),
            fixed(item.netAmount()),
            fixed(item.vat().percentage()),
            fixed(item.vatAmount()),
            withCurrency(fixed(item.grossAmount()))};
}

int BaseDocumentPainterVexo::itemLines(QPainter* painter, const TB::DocumentItem& item, double width, bool reverseCharge)
{
    // Grid, unit, font and texts are those of drawItemLine. If one of them differed, the measured
    // number of lines would no longer match the drawn one and the text could run into the next
    // row.
    const QVector<GridColumn>& grid = reverseCharge ? fiveColumns() : eightColumns();
    const double c = (width - (reverseCharge ? 8 : 10) * mm(painter, 2.0)) / 100;
    const QStringList texts = itemCells(item, reverseCharge);
    int lines = 1;
    // Right-aligned numbers stay out of the count because they are not wrapped. With a name of
    // three lines and a unit of one, the result is 3; it is never below 1.
    for (int i = 0; i < grid.size(); ++i)
        if (grid.at(i).alignment & Qt::AlignLeft)
            lines = qMax(lines, lineCount(painter, BodyFont, texts.at(i), grid.at(i).width * c));
    return lines;
}

// The name and the unit (left-aligned) wrap within their columns, a line in each 5 mm, centred
// there, and one line further down for each line more; a number (right-aligned) stays on one line.
void BaseDocumentPainterVexo::drawItemLine(QPainter* painter, const TB::DocumentItem& item, const QSizeF& size,
                                           bool reverseCharge)
{
    const double g = mm(painter, 2.0);
    const double h = lineHeight(painter, BodyFont, 1.5);
    const double c = (size.width() - (reverseCharge ? 8 : 10) * g) / 100;
    const QStringList texts = itemCells(item, reverseCharge);
    const QVector<GridColumn>& grid = reverseCharge ? fiveColumns() : eightColumns();
    for (int i = 0; i < grid.size(); ++i) {
        const GridColumn& column = grid.at(i);
        // The cell is 5 mm high whatever the height of the row, so the numbers stay level with the
        // first line of a wrapped name and do not move to the middle of a taller row.
        const QRectF cell(column.units * c + column.gaps * g, 0, column.width * c, mm(painter, 5.0));
        if (column.alignment & Qt::AlignLeft)
            drawWrapped(painter, BodyFont, cell, column.alignment | Qt::AlignVCenter, texts.at(i), h);
        else
            drawText(painter, cell, column.alignment | Qt::AlignVCenter, texts.at(i));
    }
}

double BaseDocumentPainterVexo::remarkWidth(QPainter* painter, double width) const
{
    // 15 mm of indent on the left and a 2 mm gap on the right: 173 mm remain of 190. Both
    // rowHeight and drawRow take the width from here, so a remark is measured and drawn with the
    // same wrapping.
    return width - mm(painter, 15.0) - mm(painter, 2.0);
}

// Along the top of a subtotal or total row: across the whole width, or (bilingual) inside the frame.
void BaseDocumentPainterVexo::summaryRule(QPainter* painter, double width, bool inset)
{
    if (inset)
        ruleAcross(painter, width, 0);
    else
        painter->drawLine(0, 0, int(width), 0);
}

void BaseDocumentPainterVexo::drawSubtotal(QPainter* painter, const TB::VatSubtotal& sums, const QSizeF& size, bool bilingual)
{
    const TB::LayoutTexts& t = style().texts;
    const double g = mm(painter, 2.0);
    const double c = (size.width() - 10 * g) / 100;
    summaryRule(painter, size.width(), bilingual);
    useFont(painter, BodyFont);
    // Three lines share the height less a gap above and below: a 20 mm row gives (20 - 4) / 3,
    // about 5.3 mm each. The caption takes the middle line, hence its y of h + g.
    const double h = (size.height() - 2 * g) / 3;

    const QString percentage = fixed(sums.rate.percentage());
    // A rate whose name is blank is captioned with its percentage instead, so the row still tells
    // which rate it sums.
    QString caption = sums.rate.getName().trimmed();
    if (caption.isEmpty())
        caption = percentage + QStringLiteral(" %-os ") + QStringLiteral("ÁFA");
    drawText(painter, QRectF(g, h + g, 50 * c, h), vexoLeftCentred, caption + t.subtotalEnding);

    const QString labels[] = {t.subtotalNet, t.subtotalVat.arg(percentage), t.subtotalGross};
    const QString values[] = {fixed(sums.netSum()), fixed(sums.vatSum()), fixed(sums.grossSum())};
    // The value box ends a gap before the right edge, at 9 g + 100 c. On 190 mm the wide label box
    // ends at 163 mm although the value box starts at 160.8 mm, so besideLabel is told where the
    // label ends. The bilingual label box ends at 120.5 mm, well before the values.
    const double labelX = bilingual ? 5 * g + 45 * c : 5 * g + 60 * c;
    const double labelWidth = bilingual ? 20 * c : 30 * c;
    const QRectF valueBox = besideLabel(painter, QRectF(9 * g + 84 * c, 0, 16 * c, h), labelX + labelWidth);
    for (int i = 0; i < 3; ++i) {
        const double y = g + i * h;
        drawText(painter, QRectF(labelX, y, labelWidth, h), vexoRightCentred, labels[i]);
        drawText(painter, valueBox.translated(0, y), vexoRightCentred, withCurrency(values[i]));
    }
}

// The document's totals (TB::DocumentTotals), with cash rounding the gross line stating the
// gross and the payable amount. Bilingual: the caption on the first line, and on an invoice in a
// foreign currency the exchange rate and the totals in the home currency, the sums of the
// VAT-rate groups' forint amounts.
void BaseDocumentPainterVexo::drawGrandTotal(QPainter* painter, const QSizeF& size, bool bilingual)
{
    const TB::LayoutTexts& t = style().texts;
    const TB::Document& d = document();
    const TB::DocumentTotals& total = totals();
    const double g = mm(painter, 2.0);
    const double c = (size.width() - 10 * g) / 100;
    summaryRule(painter, size.width(), bilingual);
    useFont(painter, BodyFont);
    // The row's seven lines; notes that outgrow the last four make the row higher, not the lines.
    const double h = (mm(painter, 40.0) - 2 * g) / 7;
    // Lines count from 0 under the top gap, so line(4), where the notes begin, lies about 2 + 4 *
    // 5.14 = 22.6 mm down.
    const auto line = [&](int i) { return g + i * h; };

    const QString caption = d.type() == TB::Document::Invoice ? t.invoiceSummary : t.summary;
    if (bilingual)
        drawText(painter, QRectF(g, line(0), 33 * c, h), vexoLeftCentred, caption);
    else
        drawText(painter, QRectF(g, line(1), 50 * c, h), vexoLeftCentred, caption);
    // The rate and the home-currency totals appear together or not at all, and the Hungarian
    // variant shows neither in this row.
    const bool home = bilingual && printsExchangeRate();
    if (home)
        drawText(painter, QRectF(g + 25 * c, line(1), 35 * c, h), vexoLeftCentred, exchangeRateText(t.exchangeRate));
    const QString gross = total.cashRounding ? payableCaption(false) : t.totalGross;
    const QString labels[] = {t.totalNet, t.totalVat, gross};
    const double amounts[] = {total.net(), total.vat(), total.payable()};
    const double homeAmounts[] = {total.netHuf(), total.vatHuf(), total.grossHuf()};
    const QRectF labelBox = bilingual ? QRectF(5 * g + 45 * c, 0, 20 * c, h) : QRectF(5 * g + 30 * c, 0, 60 * c, h);
    // The boxes are chained from left to right, each told the right edge of its neighbour. On 190
    // mm the bilingual labels end at 120.5 mm, the home amounts run from 128.5 to 159.1 mm and the
    // invoice amounts from 160.8 to 188 mm. Without home amounts the invoice amounts follow the
    // labels directly.
    const QRectF homeBox = besideLabel(painter, QRectF(9 * g + 65 * c, 0, 18 * c, h), labelBox.right());
    const QRectF amountBox =
        besideLabel(painter, QRectF(9 * g + 84 * c, 0, 16 * c, h), home ? homeBox.right() : labelBox.right());
    for (int i = 0; i < 3; ++i) {
        drawText(painter, labelBox.translated(0, line(i)), vexoRightCentred, labels[i]);
        if (home)
            drawText(painter, homeBox.translated(0, line(i)), vexoRightCentred,
                     QLatin1Char('(') + homeAmount(homeAmounts[i]) + QLatin1Char(' ') + homeCurrency() + QLatin1Char(')'));
        drawText(painter, amountBox.translated(0, line(i)), vexoRightCentred, withCurrency(totalAmount(amounts[i])));
    }
    const double spacing = lineSpacing(painter, BodyFont);
    // The box is one text line high, and each further line of the notes goes one spacing lower.
    drawWrapped(painter, BodyFont, QRectF(g, line(4), 100 * c, spacing), Qt::AlignLeft | Qt::AlignTop, notes(), spacing);
}

// The net total, and with cash rounding the payable amount below it.
void BaseDocumentPainterVexo::drawReverseChargeTotal(QPainter* painter, const QSizeF& size)
{
    const TB::Document& d = document();
    const TB::DocumentTotals& total = totals();
    const double g = mm(painter, 2.0);
    // Eight gaps here, as in the five-column rows above this one, so that the amount ends at 7 g +
    // 100 c, the right edge of their last column.
    const double c = (size.width() - 8 * g) / 100;
    painter->drawLine(0, 0, int(size.width()), 0);
    useFont(painter, BodyFont);
    const double h = (mm(painter, 40.0) - 2 * g) / 7;

    drawText(painter, QRectF(g, g, 50 * c, h), vexoLeftCentred,
             d.type() == TB::Document::Invoice ? QStringLiteral("Számlaösszesítő:") : QStringLiteral("Összesítő:"));
    // The rate is stated here without home-currency totals, unlike in the bilingual grand total.
    if (printsExchangeRate())
        drawText(painter, QRectF(g + 50 * c, g, 25 * c, h), vexoLeftCentred, exchangeRateText(QStringLiteral("Árfolyam = ")));
    drawText(painter, QRectF(5 * g + 60 * c, g, 30 * c, h), vexoRightCentred, QStringLiteral("Nettó:"));
    // On 190 mm the label box ends at 166.6 mm and the amount box starts at about 160.2 mm, so the
    // label's end is passed on here too.
    const QRectF amountBox = besideLabel(painter, QRectF(7 * g + 84 * c, g, 16 * c, h), 5 * g + 90 * c);
    drawText(painter, amountBox, vexoRightCentred, withCurrency(totalAmount(total.net())));
    // The payable amount takes the second line, and the gross before rounding is given inside its
    // caption.
    if (total.cashRounding) {
        // Hungarian in both reverse-charge layouts, as the rest of the row.
        drawText(painter, QRectF(5 * g + 30 * c, g + h, 60 * c, h), vexoRightCentred,
                 QStringLiteral("Bruttó (") + withCurrency(totalAmount(total.gross())) +
                     TB::LayoutTexts::hungarian().roundedGrossEnding);
        drawText(painter, amountBox.translated(0, h), vexoRightCentred, withCurrency(totalAmount(total.payable())));
    }
    // The reverse-charge note keeps the third and fourth lines whether or not the second is used,
    // so the notes below it start at the same height in both cases.
    drawText(painter, QRectF(g, g + 2 * h, 100 * c, 2 * h), topWrapped, reverseChargeNote());
    const double spacing = lineSpacing(painter, BodyFont);
    drawWrapped(painter, BodyFont, QRectF(g, g + 4 * h, 100 * c, spacing), Qt::AlignLeft | Qt::AlignTop, notes(), spacing);
}

// ---- footer ----

// Signatures and the electronic-invoice note on the last page; the legal note and the page
// number on every page.
void BaseDocumentPainterVexo::drawFooter(QPainter* painter, int page, const QSizeF& size)
{
    const TB::LayoutTexts& t = style().texts;
    const TB::Document& d = document();
    const double width = size.width();
    const double g = mm(painter, 2.0);
    forgetFont();
    painter->setPen(blackPen(painter));
    const double h = lineHeight(painter, TinyFont, 1.5);

    // The last page is known from the page count, so the count must be final before a footer is
    // drawn.
    if (page == getPageCount()) {
        const double signature = mm(painter, 50.0);
        painter->drawLine(int(g), int(g), int(g + signature), int(g));
        drawText(painter, QRect(int(g), int(g), int(signature), int(h)), Qt::AlignCenter, t.issuer);
        // The receiver signs only when payment is due on the day of issue; otherwise the right
        // side stays empty.
        if (d.paymentDueDate() == d.issueDate()) {
            painter->drawLine(int(width - g - signature), int(g), int(width - g), int(g));
            drawText(painter, QRect(int(width - g - signature), int(g), int(signature), int(h)), Qt::AlignCenter, t.receiver);
        }
        if (d.electronicInvoice()) {
            // The note's box is as high as its own font's line, so that nothing of it is cut.
            const double noteLine = lineHeight(painter, BodyFont, 1.5);
            painter->setPen(redPen(painter));
            drawText(painter, QRectF(g, h + g, width - 2 * g, noteLine), Qt::AlignCenter | Qt::TextWordWrap,
                     electronicInvoiceNote());
            // The legal text below sits in a box of height h, which was measured from the tiny
            // font, so that font has to be in use again after the note.
            useFont(painter, TinyFont);
            painter->setPen(blackPen(painter));
        }
    }

    // The rule lies at a fixed 10 mm, so the legal text and page number stand at the same height
    // on the last page as on pages without signatures.
    const double y = mm(painter, 10.0);
    ruleAcross(painter, width, y);
    drawText(painter, QRectF(g, y, width - 2 * g, h), vexoWrapped, t.legalText);

    useFont(painter, SmallFont);
    const QString pageText = t.page.arg(page).arg(getPageCount());
    // The box is a fifth wider than the measured text, and its right edge stays at width - g, so
    // the slack goes to the left of the page number.
    const double textWidth = painter->fontMetrics().size(Qt::TextSingleLine, pageText).width() * 1.2;
    drawText(painter, QRectF(width - g - textWidth, y + h, textWidth, h), Qt::AlignRight, pageText);
}

} // namespace VX
