#pragma once

#include "VX/BaseDocumentPainterVexo.h"

namespace VX {

// The reverse-charge layout of imported invoices: the buyer owes the VAT, so the items have
// five columns without VAT, there are no VAT subtotals, and the grand total is the net with the
// reverse-charge note (and the exchange rate of an invoice in a foreign currency).
class VXReverseInvoicePainter : public BaseDocumentPainterVexo
{
public:
    VXReverseInvoicePainter();

    void drawDetailsHeader(QPainter* painter, int page, const QSizeF& size, double top) override;
    void drawDetail(QPainter* painter, int index, const QSizeF& size) override;

protected:
    KM::DocumentPainter* clone() const override { return new VXReverseInvoicePainter(*this); }
};

} // namespace VX
