#pragma once

#include "TB/printing/ReverseInvoicePainter.h"

namespace TB {

// The reverse-charge 01 layout of the 2012 and 2016 formats, its rows in 8 points.
class ReverseInvoicePainter01 : public ReverseInvoicePainter
{
public:
    ReverseInvoicePainter01();

protected:
    KM::DocumentPainter* clone() const override { return new ReverseInvoicePainter01(*this); }
};

} // namespace TB
