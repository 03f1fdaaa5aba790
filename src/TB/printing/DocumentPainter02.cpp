/*
 * Hands the document type to the base layout, then sets the bold font to 9 points.
 */
#include "TB/printing/DocumentPainter02.h"

namespace TB {

DocumentPainter02::DocumentPainter02(int documentType) : BaseDocumentPainter2019(documentType) { mutableStyle().boldPoints = 9; }

} // namespace TB
