#pragma once

#include "TB/printing/BaseDocumentPainter2019.h"

namespace TB {

// The 2019 layout in Hungarian and English; an invoice in a foreign currency also shows the
// exchange rate and its totals in the home currency.
class BaseDocumentPainterHuEng2019 : public BaseDocumentPainter2019
{
public:
    explicit BaseDocumentPainterHuEng2019(int documentType = 0);

protected:
    KM::DocumentPainter* clone() const override { return new BaseDocumentPainterHuEng2019(*this); }
};

} // namespace TB
