#pragma once

#include "TB/printing/BaseDocumentPainter.h"

namespace TB {

// The 01 layout of reverse-charge invoices: no VAT, the net total and the reverse-charge note.
class ReverseInvoicePainter : public BaseDocumentPainter
{
public:
    ReverseInvoicePainter();

protected:
    KM::DocumentPainter* clone() const override { return new ReverseInvoicePainter(*this); }
};

} // namespace TB
