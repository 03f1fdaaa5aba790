#include "VX/BaseDocumentPainterHuEngVexo.h"

namespace VX {

BaseDocumentPainterHuEngVexo::BaseDocumentPainterHuEngVexo(int documentKind)
    : BaseDocumentPainterVexo(documentKind, TB::LayoutStyle::bilingual2019())
{
}

BaseDocumentPainterHuEngVexo::BaseDocumentPainterHuEngVexo(int documentKind, const TB::LayoutStyle& style)
    : BaseDocumentPainterVexo(documentKind, style)
{
}

} // namespace VX
