#pragma once

#include "VX/BaseDocumentPainterVexo.h"

namespace VX {

// The Hungarian/English layout of imported invoices: every caption in both languages (the item
// column captions on two lines), the subtotal and grand-total labels in a narrower box, and on
// an invoice in a foreign currency the exchange rate and the totals in the home currency.
class BaseDocumentPainterHuEngVexo : public BaseDocumentPainterVexo
{
public:
    explicit BaseDocumentPainterHuEngVexo(int documentKind = 0);

    void drawDetailsHeader(QPainter* painter, int page, const QSizeF& size, double top) override;
    void drawDetail(QPainter* painter, int index, const QSizeF& size) override;

protected:
    BaseDocumentPainterHuEngVexo(int documentKind, const TB::LayoutStyle& style);
    KM::DocumentPainter* clone() const override { return new BaseDocumentPainterHuEngVexo(*this); }
};

} // namespace VX
