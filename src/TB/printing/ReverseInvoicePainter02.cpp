/*
 * Starts the 2019 base painter with the 2019 reverse-charge style.
 */
#include "TB/printing/ReverseInvoicePainter02.h"

namespace TB {

ReverseInvoicePainter02::ReverseInvoicePainter02() : BaseDocumentPainter2019(0, LayoutStyle::reverseCharge2019()) {}

} // namespace TB
