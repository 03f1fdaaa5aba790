/*
 * Passes the document type on with the Hungarian 2019 style, or with one a derived class supplies.
 */
#include "TB/printing/BaseDocumentPainter2019.h"

namespace TB {

BaseDocumentPainter2019::BaseDocumentPainter2019(int documentType) : DocumentLayout(documentType, LayoutStyle::hungarian2019()) {}

BaseDocumentPainter2019::BaseDocumentPainter2019(int documentType, const LayoutStyle& style) : DocumentLayout(documentType, style)
{
}

} // namespace TB
