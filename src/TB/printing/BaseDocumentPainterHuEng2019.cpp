/*
 * Combines the caller's document type with the bilingual 2019 style.
 */
#include "TB/printing/BaseDocumentPainterHuEng2019.h"

namespace TB {

BaseDocumentPainterHuEng2019::BaseDocumentPainterHuEng2019(int documentType)
    : BaseDocumentPainter2019(documentType, LayoutStyle::bilingual2019())
{
}

} // namespace TB
