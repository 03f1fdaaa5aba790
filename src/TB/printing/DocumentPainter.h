#pragma once

#include "TB/printing/BaseDocumentPainter.h"

namespace TB {

// The 01 layout of the 2009 formats: its rows are set in 6 points.
class DocumentPainter : public BaseDocumentPainter
{
public:
    DocumentPainter();

protected:
    KM::DocumentPainter* clone() const override { return new DocumentPainter(*this); }
};

} // namespace TB
