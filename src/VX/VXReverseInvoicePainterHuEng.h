#pragma once

#include "VX/BaseDocumentPainterHuEngVexo.h"

namespace VX {

// The bilingual reverse-charge layout of imported invoices: title, parties, remarks and footer
// of the bilingual layout, bilingual captions over the five columns of the reverse-charge
// layout, and that layout's rows (Hungarian).
class VXReverseInvoicePainterHuEng : public BaseDocumentPainterHuEngVexo
{
public:
    VXReverseInvoicePainterHuEng();

    void drawDetailsHeader(QPainter* painter, int page, const QSizeF& size, double top) override;
    void drawDetail(QPainter* painter, int index, const QSizeF& size) override;

protected:
    KM::DocumentPainter* clone() const override { return new VXReverseInvoicePainterHuEng(*this); }
};

} // namespace VX
