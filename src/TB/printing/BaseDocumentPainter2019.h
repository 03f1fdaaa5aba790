#pragma once

#include "TB/printing/DocumentLayout.h"

namespace TB {

// The 2019 layout of invoices and business documents, in Hungarian: the base of its bilingual
// and reverse-charge variants.
class BaseDocumentPainter2019 : public DocumentLayout
{
public:
    explicit BaseDocumentPainter2019(int documentType);

protected:
    BaseDocumentPainter2019(int documentType, const LayoutStyle& style);
    KM::DocumentPainter* clone() const override { return new BaseDocumentPainter2019(*this); }
};

} // namespace TB
