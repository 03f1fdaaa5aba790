/*
 * Starts the shared layout with document type 0 and an 01 style.
 */
#include "TB/printing/BaseDocumentPainter.h"

namespace TB {

BaseDocumentPainter::BaseDocumentPainter() : DocumentLayout(0, LayoutStyle::hungarian01()) {}

BaseDocumentPainter::BaseDocumentPainter(const LayoutStyle& style) : DocumentLayout(0, style) {}

} // namespace TB
