#pragma once

#include "TB/printing/DocumentLayout.h"

namespace VX {

// The Hungarian layout of invoices imported from the partner system: the 2019 layout with the
// partner system's texts.
class BaseDocumentPainterVexo : public TB::DocumentLayout
{
public:
    explicit BaseDocumentPainterVexo(int documentKind = 0);

protected:
    BaseDocumentPainterVexo(int documentKind, const TB::LayoutStyle& style);
    KM::DocumentPainter* clone() const override { return new BaseDocumentPainterVexo(*this); }
};

} // namespace VX
