/*
 * Sets the inherited style's body font to 8 points, after the base constructors have built it.
 */
#include "TB/printing/DocumentPainter01.h"

namespace TB {

DocumentPainter01::DocumentPainter01() { mutableStyle().bodyPoints = 8; }

} // namespace TB
