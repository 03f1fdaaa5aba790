/*
 * Sets the body font size after the base constructor has run.
 */
#include "TB/printing/ReverseInvoicePainter01.h"

namespace TB {

ReverseInvoicePainter01::ReverseInvoicePainter01() { mutableStyle().bodyPoints = 8; }

} // namespace TB
