#include "VX/VXReverseInvoicePainter.h"

namespace VX {

VXReverseInvoicePainter::VXReverseInvoicePainter() : BaseDocumentPainterVexo(0, TB::LayoutStyle::reverseCharge2019())
{
}

} // namespace VX
