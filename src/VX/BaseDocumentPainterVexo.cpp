#include "VX/BaseDocumentPainterVexo.h"

namespace VX {

BaseDocumentPainterVexo::BaseDocumentPainterVexo(int documentKind)
    : TB::DocumentLayout(documentKind, TB::LayoutStyle::hungarian2019())
{
}

BaseDocumentPainterVexo::BaseDocumentPainterVexo(int documentKind, const TB::LayoutStyle& style)
    : TB::DocumentLayout(documentKind, style)
{
}

} // namespace VX
