/*
 * Hands the 01 reverse-charge style to the base painter's constructor.
 */
#include "TB/printing/ReverseInvoicePainter.h"

namespace TB {

ReverseInvoicePainter::ReverseInvoicePainter() : BaseDocumentPainter(LayoutStyle::reverseCharge01()) {}

} // namespace TB
