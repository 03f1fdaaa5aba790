#include "VX/VXReverseInvoicePainterHuEng.h"

namespace VX {

VXReverseInvoicePainterHuEng::VXReverseInvoicePainterHuEng()
    : BaseDocumentPainterHuEngVexo(0, TB::LayoutStyle::reverseCharge2019())
{
}

} // namespace VX
