#include "VX/VXReverseInvoicePainterHuEng.h"

#include "VX/VexoLayoutStyle.h"

namespace VX {

VXReverseInvoicePainterHuEng::VXReverseInvoicePainterHuEng()
    : BaseDocumentPainterHuEngVexo(0, vexoStyle(TB::LayoutStyle::reverseCharge2019(), true, "VXReverseInvoicePainterHuEng"))
{
}

} // namespace VX
