#include "VX/BaseDocumentPainterHuEngVexo.h"

#include "VX/VexoLayoutStyle.h"

namespace VX {

BaseDocumentPainterHuEngVexo::BaseDocumentPainterHuEngVexo(int documentKind)
    : BaseDocumentPainterVexo(documentKind, vexoStyle(TB::LayoutStyle::bilingual2019(), true, "BaseDocumentPainterHuEngVexo"))
{
}

BaseDocumentPainterHuEngVexo::BaseDocumentPainterHuEngVexo(int documentKind, const TB::LayoutStyle& style)
    : BaseDocumentPainterVexo(documentKind, style)
{
}

} // namespace VX
