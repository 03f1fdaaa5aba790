#include "VX/VXReverseInvoicePainter.h"

#include "VX/VexoLayoutStyle.h"

namespace VX {

VXReverseInvoicePainter::VXReverseInvoicePainter() : BaseDocumentPainterVexo(0, vexoStyle(TB::LayoutStyle::reverseCharge2019(), false, "VXReverseInvoicePainter"))
{
}

} // namespace VX
