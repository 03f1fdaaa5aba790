#pragma once

#include "VX/BaseDocumentPainterHuEngVexo.h"

namespace VX {

// The bilingual reverse-charge layout of imported invoices; until it has a layout of its own it
// prints with the reverse-charge 2019 layout.
class VXReverseInvoicePainterHuEng : public BaseDocumentPainterHuEngVexo
{
public:
    VXReverseInvoicePainterHuEng();

protected:
    KM::DocumentPainter* clone() const override { return new VXReverseInvoicePainterHuEng(*this); }
};

} // namespace VX
