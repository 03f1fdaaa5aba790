#pragma once

#include "VX/BaseDocumentPainterVexo.h"

namespace VX {

// The reverse-charge layout of imported invoices: the reverse-charge 2019 layout with the
// partner system's texts.
class VXReverseInvoicePainter : public BaseDocumentPainterVexo
{
public:
    VXReverseInvoicePainter();

protected:
    KM::DocumentPainter* clone() const override { return new VXReverseInvoicePainter(*this); }
};

} // namespace VX
