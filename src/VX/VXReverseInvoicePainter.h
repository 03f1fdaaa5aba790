#pragma once

#include "VX/BaseDocumentPainterVexo.h"

namespace VX {

// The reverse-charge layout of imported invoices; until it has a layout of its own it prints
// with the reverse-charge 2019 layout.
class VXReverseInvoicePainter : public BaseDocumentPainterVexo
{
public:
    VXReverseInvoicePainter();

protected:
    KM::DocumentPainter* clone() const override { return new VXReverseInvoicePainter(*this); }
};

} // namespace VX
