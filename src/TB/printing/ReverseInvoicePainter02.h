#pragma once

#include "TB/printing/BaseDocumentPainter2019.h"

namespace TB {

// The 2019 layout of reverse-charge invoices ("Invers TAX"): the buyer owes the VAT, so no VAT
// is printed, only the net total and the reverse-charge note.
class ReverseInvoicePainter02 : public BaseDocumentPainter2019
{
public:
    ReverseInvoicePainter02();

protected:
    KM::DocumentPainter* clone() const override { return new ReverseInvoicePainter02(*this); }
};

} // namespace TB
