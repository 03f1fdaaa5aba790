/*
 * Draws the item part of a bilingual reverse-charge page: a data table on page one only, captions
 * in two lines beneath it, and rows in the same reverse-charge form as the Hungarian layout.
 */
#include "VX/VXReverseInvoicePainterHuEng.h"

#include "VX/VexoLayoutStyle.h"

namespace VX {

VXReverseInvoicePainterHuEng::VXReverseInvoicePainterHuEng() : BaseDocumentPainterHuEngVexo(0, vexoStyle(true, true)) {}

void VXReverseInvoicePainterHuEng::drawDetailsHeader(QPainter* painter, int page, const QSizeF& size, double top)
{
    const double width = size.width();
    double y = top;
    if (page == 1)
        y = drawDataTable(painter, width, y, false, QStringLiteral("Fizet.hat/Due date"), DataRules::FullWidth);
    // The second list pairs with the first by position; its first entry is empty because that
    // caption already carries both languages on one line.
    drawColumnCaptions(painter, width, y, fiveColumns(),
                       {QStringLiteral("Tételkód/Item code - ") + QStringLiteral("Név/Name"), QStringLiteral("Menny."),
                        QStringLiteral("Egység"), QStringLiteral("Egységár"), QStringLiteral("Nettó tételár")},
                       {QString(), QStringLiteral("Quantity"), QStringLiteral("Unit"), QStringLiteral("Unit price"),
                        QStringLiteral("Netto price")});
}

void VXReverseInvoicePainterHuEng::drawDetail(QPainter* painter, int index, const QSizeF& size)
{
    drawRow(painter, index, size, Rows::ReverseCharge);
}

} // namespace VX
