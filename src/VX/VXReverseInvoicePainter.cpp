/*
 * Draws the item part of a reverse-charge page with the base painter's helpers: the data table on
 * page one, then five captions, then rows in the matching reverse-charge form.
 */
#include "VX/VXReverseInvoicePainter.h"

#include "VX/VexoLayoutStyle.h"

namespace VX {

VXReverseInvoicePainter::VXReverseInvoicePainter() : BaseDocumentPainterVexo(0, vexoStyle(false, true)) {}

// The invoice captions whatever the document kind; all item captions on one line.
void VXReverseInvoicePainter::drawDetailsHeader(QPainter* painter, int page, const QSizeF& size, double top)
{
    const double width = size.width();
    double y = top;
    // Later pages skip the data table, so y stays at top and the captions start there; on page 1
    // they start at the y the table returns.
    if (page == 1)
        y = drawDataTable(painter, width, y, false, style().texts.dueDate, DataRules::FullWidth);
    drawColumnCaptions(painter, width, y, fiveColumns(),
                       {QStringLiteral("Tételkód - ") + QStringLiteral("Név"), QStringLiteral("Menny."), QStringLiteral("Egység"),
                        QStringLiteral("Egységár"), QStringLiteral("Nettó tételár")},
                       {});
}

void VXReverseInvoicePainter::drawDetail(QPainter* painter, int index, const QSizeF& size)
{
    drawRow(painter, index, size, Rows::ReverseCharge);
}

} // namespace VX
