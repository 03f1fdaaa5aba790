#pragma once

#include "TB/printing/BaseDocumentPainter2019.h"

namespace TB {

// The 2019 layout of the Hungarian invoice formats; its document data row is set in 9 points.
class DocumentPainter02 : public BaseDocumentPainter2019
{
public:
    explicit DocumentPainter02(int documentType = 0);

protected:
    KM::DocumentPainter* clone() const override { return new DocumentPainter02(*this); }
};

} // namespace TB
