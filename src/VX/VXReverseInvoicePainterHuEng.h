#pragma once

#include "VX/BaseDocumentPainterHuEngVexo.h"

namespace VX {

// The bilingual reverse-charge layout of imported invoices: the reverse-charge 2019 layout with
// the partner system's bilingual texts.
class VXReverseInvoicePainterHuEng : public BaseDocumentPainterHuEngVexo
{
public:
    VXReverseInvoicePainterHuEng();

protected:
    KM::DocumentPainter* clone() const override { return new VXReverseInvoicePainterHuEng(*this); }
};

} // namespace VX
