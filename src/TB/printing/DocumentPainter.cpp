/*
 * Adds nothing of its own: the layout keeps the style its base class sets up.
 */
#include "TB/printing/DocumentPainter.h"

namespace TB {

DocumentPainter::DocumentPainter() = default;

} // namespace TB
