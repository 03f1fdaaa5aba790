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
    const TB::Document& d = document();
    const QString code = d.currencyCode().trimmed();
    return d.type() == TB::Document::Invoice && d.exchangeRate() > 0.0 && !code.isEmpty() &&
           code.compare(homeCurrency(), Qt::CaseInsensitive) != 0;
}

QString BaseDocumentPainterVexo::itemName(const TB::DocumentItem& item) const
{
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
    return label + fixed(d.exchangeRate()) + QStringLiteral(" (") + d.currencyCode() + QLatin1Char('/') + homeCurrency() +
           QLatin1Char(')');
}

bool BaseDocumentPainterVexo::deliveryCaptions() const
{
    return document().type() == TB::Document::BusinessDocument && painterDocumentType() == TB::Document::DeliveryNote;
}

// ---- header ----

void BaseDocumentPainterVexo::drawParties(QPainter* painter, int, const QSizeF& size, double top)
{
    const TB::LayoutTexts& t = style().texts;
    const double g = mm(painter, 2.0);
    const double width = size.width();
    const double column = int(qRound(0.5 * width) - 2 * g);
    double y = top + g;
    painter->setPen(blackPen(painter));

    const double h = lineHeight(painter, SmallFont, 1.3);
    QFont underlined = font(SmallFont);
    underlined.setUnderline(true);
    painter->setFont(underlined);
    forgetFont();
    drawText(painter, QRectF(g, y, column, h), vexoWrapped, t.seller);
    drawText(painter, QRectF(2 * g + column, y, column, h), vexoWrapped, t.customer);
    y += h;

    double sellerY = y;
    drawParty(document().seller(), painter, sellerY, g, column);
    drawParty(document().customer(), painter, y, 2 * g + column, column);
    ruleAcross(painter, width, y + g);
}

// The block has a fixed height whatever it prints; the printed lines close up.
void BaseDocumentPainterVexo::drawParty(const TB::DocumentParty& party, QPainter* painter, double& y, double x, double width)
{
    const TB::LayoutTexts& t = style().texts;
    const double nameLine = lineHeight(painter, NameFont, 1.3);
    QString name = party.name;
    if (!party.organisationalUnit.isEmpty())
        name += QStringLiteral(" (") + party.organisationalUnit + QLatin1Char(')');
    drawText(painter, QRectF(x, y, width, 2 * nameLine), vexoWrapped, name);
    y += 2 * nameLine;

    const double h = lineHeight(painter, TextFont, 1.3);
    const QString town = party.postalCode.trimmed().isEmpty()
                             ? party.town.trimmed()
                             : (party.postalCode.trimmed() + QLatin1Char(' ') + party.town.trimmed()).trimmed();
    const struct
    {
        QString text;
        bool shown;
        int height; // in lines
    } lines[] = {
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
    double printed = y;
    for (const auto& line : lines) {
        if (line.shown) {
            drawText(painter, QRectF(x, printed, width, line.height * h), vexoWrapped, line.text);
            printed += line.height * h;
        }
        y += line.height * h;
    }
}

// countRemarkLines reserves a line for a one-character reference, which is not printed.
void BaseDocumentPainterVexo::drawRemarks(QPainter* painter, int, const QSizeF& size, double top)
{
    if (countRemarkLines() == 0)
        return;
    const TB::LayoutTexts& t = style().texts;
    const TB::Document& d = document();
    const double g = mm(painter, 2.0);
    const double column = int(qRound(0.5 * size.width()) - 2 * g);
    double y = top + 0.5 * g;
    painter->setPen(blackPen(painter));
    const double h = lineHeight(painter, TextFont, 1.3);
    const auto line = [&](const QString& text) {
        drawText(painter, QRectF(g, y, column, h), vexoWrapped, text);
        y += h;
    };
    if (given(d.orderNumber(), 2))
        line(t.orderNumber + d.orderNumber());
    if (given(d.referenceNumber(), 2))
        line(t.referenceNumber + d.referenceNumber());
    if (given(d.registrationCode(), 2))
        line(t.registrationCode + d.registrationCode());
    const bool invoiceLike = d.type() == TB::Document::Invoice || d.type() == TB::Document::Pattern;
    if (invoiceLike && d.taxPolicy() == QLatin1String("KATA"))
        line(t.smallTaxpayerNote);
    if (invoiceLike && d.cashAccounting())
        line(t.cashAccountingNote);
    ruleAcross(painter, size.width(), y + 0.5 * g);
}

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
            if (k < 4)
                painter->drawLine(int((k + 1) * cell), int(y), int((k + 1) * cell), int(y + h));
        }
    };
    row({t.paymentMethod, delivery ? t.ordered : t.fulfilled, t.issued, delivery ? t.deliveryDue : dueCaption,
         d.type() == TB::Document::Invoice ? t.invoiceNumber : t.identifier});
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
        drawText(painter, box, column.alignment, upper.value(i));
        drawText(painter, box.translated(0, h), column.alignment, lower.value(i));
    }
}

void BaseDocumentPainterVexo::drawDetailsHeader(QPainter* painter, int page, const QSizeF& size, double top)
{
    const double width = size.width();
    double y = top;
    if (page == 1)
        y = drawDataTable(painter, width, y, deliveryCaptions(), style().texts.dueDate, DataRules::Inset);
    // The first caption stands a line above the others.
    drawColumnCaptions(painter, width, y, eightColumns(), {QStringLiteral("Tételkód - ") + QStringLiteral("Név")},
                       {QString(), QStringLiteral("Menny."), QStringLiteral("Egység"), QStringLiteral("Egységár"),
                        QStringLiteral("Nettó tételár"), QStringLiteral("ÁFA (%)"), QStringLiteral("ÁFA érték"),
                        QStringLiteral("Bruttó tételár")});
}

// ---- rows ----

double BaseDocumentPainterVexo::rowHeight(QPainter* painter, int index, bool vatSubtotals)
{
    if (index < 0 || index >= details().size())
        return 0.0;
    switch (details().at(index).kind) {
    case TB::DocumentDetail::ItemRow:
        return mm(painter, 5.0);
    case TB::DocumentDetail::RemarkRow:
        return mm(painter, 4.0);
    case TB::DocumentDetail::SubtotalRow:
        return vatSubtotals ? mm(painter, 20.0) : 0.0;
    case TB::DocumentDetail::TotalRow:
        return mm(painter, 40.0);
    default:
        return 0.0;
    }
}

double BaseDocumentPainterVexo::getDetailHeight(QPainter* painter, int index)
{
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
        if (reverseCharge)
            drawReverseChargeItemLine(painter, row.item, size);
        else
            drawItemLine(painter, row.item, size);
        break;
    case TB::DocumentDetail::RemarkRow:
        drawRemarkLine(painter, row.text, size);
        break;
    case TB::DocumentDetail::SubtotalRow:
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

// Item columns always show two decimals, whatever the rounding of the format.
void BaseDocumentPainterVexo::drawItemLine(QPainter* painter, const TB::DocumentItem& item, const QSizeF& size)
{
    const double g = mm(painter, 2.0);
    const double h = lineHeight(painter, BodyFont, 1.5);
    const double c = (size.width() - 10 * g) / 100;
    const QString texts[] = {itemName(item),
                             fixed(item.quantity()),
                             item.unit(),
                             fixed(item.unitPrice(false)),
                             fixed(item.netAmount()),
                             fixed(item.vat().percentage()),
                             fixed(item.vatAmount()),
                             withCurrency(fixed(item.grossAmount()))};
    const QVector<GridColumn>& grid = eightColumns();
    for (int i = 0; i < grid.size(); ++i) {
        const GridColumn& column = grid.at(i);
        drawText(painter, QRectF(column.units * c + column.gaps * g, g, column.width * c, h), column.alignment, texts[i]);
    }
}

// Indented by 15 mm; the box ends a gap before the right edge.
void BaseDocumentPainterVexo::drawRemarkLine(QPainter* painter, const QString& text, const QSizeF& size)
{
    const double g = mm(painter, 2.0);
    const double indent = mm(painter, 15.0);
    lineHeight(painter, BodyFont, 1.5);
    drawText(painter, QRectF(indent, 0, size.width() - indent - g, size.height()), vexoLeftCentred, text);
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
    const double h = (size.height() - 2 * g) / 3;

    const QString percentage = fixed(sums.rate.percentage());
    QString caption = sums.rate.getName().trimmed();
    if (caption.isEmpty())
        caption = percentage + QStringLiteral(" %-os ") + QStringLiteral("ÁFA");
    drawText(painter, QRectF(g, h + g, 50 * c, h), vexoLeftCentred, caption + t.subtotalEnding);

    const QString labels[] = {t.subtotalNet, t.subtotalVat.arg(percentage), t.subtotalGross};
    const QString values[] = {fixed(sums.netSum()), fixed(sums.vatSum()), fixed(sums.grossSum())};
    const double labelX = bilingual ? 5 * g + 45 * c : 5 * g + 60 * c;
    const double labelWidth = bilingual ? 20 * c : 30 * c;
    for (int i = 0; i < 3; ++i) {
        const double y = g + i * h;
        drawText(painter, QRectF(labelX, y, labelWidth, h), vexoRightCentred, labels[i]);
        drawText(painter, QRectF(9 * g + 84 * c, y, 16 * c, h), vexoRightCentred, withCurrency(values[i]));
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
    const double h = (size.height() - 2 * g) / 7;
    const auto line = [&](int i) { return g + i * h; };

    const QString caption = d.type() == TB::Document::Invoice ? t.invoiceSummary : t.summary;
    if (bilingual)
        drawText(painter, QRectF(g, line(0), 33 * c, h), vexoLeftCentred, caption);
    else
        drawText(painter, QRectF(g, line(1), 50 * c, h), vexoLeftCentred, caption);
    const bool home = bilingual && printsExchangeRate();
    if (home)
        drawText(painter, QRectF(g + 25 * c, line(1), 35 * c, h), vexoLeftCentred, exchangeRateText(t.exchangeRate));
    const QString gross = total.cashRounding ? payableCaption(false) : t.totalGross;
    const QString labels[] = {t.totalNet, t.totalVat, gross};
    const double amounts[] = {total.net(), total.vat(), total.payable()};
    const double homeAmounts[] = {total.netHuf(), total.vatHuf(), total.grossHuf()};
    const QRectF labelBox = bilingual ? QRectF(5 * g + 45 * c, 0, 20 * c, h) : QRectF(5 * g + 30 * c, 0, 60 * c, h);
    for (int i = 0; i < 3; ++i) {
        drawText(painter, labelBox.translated(0, line(i)), vexoRightCentred, labels[i]);
        if (home)
            drawText(painter, QRectF(9 * g + 65 * c, line(i), 18 * c, h), vexoRightCentred,
                     QLatin1Char('(') + homeAmount(homeAmounts[i]) + QLatin1Char(' ') + homeCurrency() + QLatin1Char(')'));
        drawText(painter, QRectF(9 * g + 84 * c, line(i), 16 * c, h), vexoRightCentred, withCurrency(totalAmount(amounts[i])));
    }
    const QString notes = hasIntermediatedItems() ? t.intermediatedNote + d.remark() : d.remark();
    drawText(painter, QRectF(g, line(4), 100 * c, 4 * h), topWrapped, notes);
}

// The unit price as listed (before the line's discount); the net after it.
void BaseDocumentPainterVexo::drawReverseChargeItemLine(QPainter* painter, const TB::DocumentItem& item, const QSizeF& size)
{
    const double g = mm(painter, 2.0);
    const double h = lineHeight(painter, BodyFont, 1.5);
    const double c = (size.width() - 8 * g) / 100;
    const QString texts[] = {itemName(item), fixed(item.quantity()), item.unit(), fixed(item.price()),
                             withCurrency(fixed(item.netAmount()))};
    const QVector<GridColumn>& grid = fiveColumns();
    for (int i = 0; i < grid.size(); ++i) {
        const GridColumn& column = grid.at(i);
        drawText(painter, QRectF(column.units * c + column.gaps * g, g, column.width * c, h), column.alignment, texts[i]);
    }
}

// The net total, and with cash rounding the payable amount below it.
void BaseDocumentPainterVexo::drawReverseChargeTotal(QPainter* painter, const QSizeF& size)
{
    const TB::Document& d = document();
    const TB::DocumentTotals& total = totals();
    const double g = mm(painter, 2.0);
    const double c = (size.width() - 8 * g) / 100;
    painter->drawLine(0, 0, int(size.width()), 0);
    useFont(painter, BodyFont);
    const double h = (size.height() - 2 * g) / 7;

    drawText(painter, QRectF(g, g, 50 * c, h), vexoLeftCentred,
             d.type() == TB::Document::Invoice ? QStringLiteral("Számlaösszesítő:") : QStringLiteral("Összesítő:"));
    if (printsExchangeRate())
        drawText(painter, QRectF(g + 50 * c, g, 25 * c, h), vexoLeftCentred, exchangeRateText(QStringLiteral("Árfolyam = ")));
    drawText(painter, QRectF(5 * g + 60 * c, g, 30 * c, h), vexoRightCentred, QStringLiteral("Nettó:"));
    drawText(painter, QRectF(7 * g + 84 * c, g, 16 * c, h), vexoRightCentred, withCurrency(totalAmount(total.net())));
    if (total.cashRounding) {
        // Hungarian in both reverse-charge layouts, as the rest of the row.
        drawText(painter, QRectF(5 * g + 30 * c, g + h, 60 * c, h), vexoRightCentred,
                 QStringLiteral("Bruttó (") + withCurrency(totalAmount(total.gross())) +
                     TB::LayoutTexts::hungarian().roundedGrossEnding);
        drawText(painter, QRectF(7 * g + 84 * c, g + h, 16 * c, h), vexoRightCentred, withCurrency(totalAmount(total.payable())));
    }
    drawText(painter, QRectF(g, g + 2 * h, 100 * c, 2 * h), topWrapped, reverseChargeNote());
    const QString notes =
        hasIntermediatedItems() ? QStringLiteral("[*] A számla közvetített szolgáltatást tartalmaz!\n") + d.remark() : d.remark();
    drawText(painter, QRectF(g, g + 4 * h, 100 * c, 3 * h), topWrapped, notes);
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

    if (page == getPageCount()) {
        const double signature = mm(painter, 50.0);
        painter->drawLine(int(g), int(g), int(g + signature), int(g));
        drawText(painter, QRect(int(g), int(g), int(signature), int(h)), Qt::AlignCenter, t.issuer);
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
            useFont(painter, TinyFont);
            painter->setPen(blackPen(painter));
        }
    }

    const double y = mm(painter, 10.0);
    ruleAcross(painter, width, y);
    drawText(painter, QRectF(g, y, width - 2 * g, h), vexoWrapped, t.legalText);

    useFont(painter, SmallFont);
    const QString pageText = t.page.arg(page).arg(getPageCount());
    const double textWidth = painter->fontMetrics().size(Qt::TextSingleLine, pageText).width() * 1.2;
    drawText(painter, QRectF(width - g - textWidth, y + h, textWidth, h), Qt::AlignRight, pageText);
}

} // namespace VX
