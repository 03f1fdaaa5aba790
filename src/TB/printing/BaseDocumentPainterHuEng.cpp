/*
 * Selects the bilingual 01 style and otherwise inherits its behaviour.
 */
#include "TB/printing/BaseDocumentPainterHuEng.h"

namespace TB {

BaseDocumentPainterHuEng::BaseDocumentPainterHuEng() : BaseDocumentPainter(LayoutStyle::bilingual01()) {}

} // namespace TB
