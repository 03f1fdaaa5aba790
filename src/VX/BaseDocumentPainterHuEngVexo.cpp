/*
 * Supplies the captions in Hungarian and English and picks the bilingual row variant, while the
 * base class does the measuring and drawing. The details header places the data table and then the
 * column captions, and each row goes to the shared drawRow.
 */
#include "VX/BaseDocumentPainterHuEngVexo.h"

#include "VX/VexoLayoutStyle.h"

namespace VX {

BaseDocumentPainterHuEngVexo::BaseDocumentPainterHuEngVexo(int documentKind)
    : BaseDocumentPainterVexo(documentKind, vexoStyle(true, false))
{
}

// Lets a derived layout bring a style of its own while keeping these captions and rows.
BaseDocumentPainterHuEngVexo::BaseDocumentPainterHuEngVexo(int documentKind, const TB::LayoutStyle& style)
    : BaseDocumentPainterVexo(documentKind, style)
{
}

void BaseDocumentPainterHuEngVexo::drawDetailsHeader(QPainter* painter, int page, const QSizeF& size, double top)
{
    const double width = size.width();
    double y = top;
    if (page == 1)
        y = drawDataTable(painter, width, y, deliveryCaptions(), style().texts.dueDate, DataRules::Inset);
    // Both lists go by position with eightColumns, so the empty first entry of the lower list
    // keeps the other seven under their columns.
    drawColumnCaptions(painter, width, y, eightColumns(),
                       {QStringLiteral("Tételkód/Item code - ") + QStringLiteral("Név/Name"), QStringLiteral("Menny."),
                        QStringLiteral("Egység"), QStringLiteral("Egységár"), QStringLiteral("Nettó tételár"),
                        QStringLiteral("ÁFA"), QStringLiteral("ÁFA érték"), QStringLiteral("Bruttó tételár")},
                       {QString(), QStringLiteral("Quantity"), QStringLiteral("Unit"), QStringLiteral("Unit price"),
                        QStringLiteral("Netto price"), QStringLiteral("VAT (%)"), QStringLiteral("VAT Value"),
                        QStringLiteral("Item total")});
}

void BaseDocumentPainterHuEngVexo::drawDetail(QPainter* painter, int index, const QSizeF& size)
{
    drawRow(painter, index, size, Rows::Bilingual);
}

} // namespace VX
