#pragma once

#include "TB/printing/BaseDocumentPainter.h"

namespace TB {

// The 01 layout in Hungarian and English, in the fonts of the 2019 layout; an invoice in a
// foreign currency also shows the exchange rate and its totals in the home currency.
class BaseDocumentPainterHuEng : public BaseDocumentPainter
{
public:
    BaseDocumentPainterHuEng();

protected:
    KM::DocumentPainter* clone() const override { return new BaseDocumentPainterHuEng(*this); }
};

} // namespace TB
