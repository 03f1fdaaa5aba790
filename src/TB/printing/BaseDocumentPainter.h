#pragma once

#include "TB/printing/DocumentLayout.h"

namespace TB {

// The older (01) layout family: the 2019 page with a copy line under the title, nine item
// columns without a VAT amount, and a business document's kind read from the document itself.
class BaseDocumentPainter : public DocumentLayout
{
public:
    BaseDocumentPainter();

protected:
    explicit BaseDocumentPainter(const LayoutStyle& style);
    KM::DocumentPainter* clone() const override { return new BaseDocumentPainter(*this); }
};

} // namespace TB
