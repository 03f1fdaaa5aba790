#pragma once

#include "TB/printing/DocumentPainter.h"

namespace TB {

// The 01 layout of the 2012 and 2013 Hungarian formats, in the fonts of the 2019 layout.
class DocumentPainter01 : public DocumentPainter
{
public:
    DocumentPainter01();

protected:
    KM::DocumentPainter* clone() const override { return new DocumentPainter01(*this); }
};

} // namespace TB
