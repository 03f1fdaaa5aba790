#include "VX/BaseDocumentPainterVexo.h"

#include "VX/VexoLayoutStyle.h"

namespace VX {

BaseDocumentPainterVexo::BaseDocumentPainterVexo(int documentKind)
    : TB::DocumentLayout(documentKind, vexoStyle(TB::LayoutStyle::hungarian2019(), false, "BaseDocumentPainterVexo"))
{
}

BaseDocumentPainterVexo::BaseDocumentPainterVexo(int documentKind, const TB::LayoutStyle& style)
    : TB::DocumentLayout(documentKind, style)
{
}

} // namespace VX
