#pragma once

#include "TB/printing/DocumentLayout.h"

namespace VX {

// The Hungarian layout of invoices imported from the partner system. Until it has a layout of
// its own it prints with the built-in 2019 layout.
class BaseDocumentPainterVexo : public TB::DocumentLayout
{
public:
    explicit BaseDocumentPainterVexo(int documentKind = 0);

protected:
    BaseDocumentPainterVexo(int documentKind, const TB::LayoutStyle& style);
    KM::DocumentPainter* clone() const override { return new BaseDocumentPainterVexo(*this); }
};

} // namespace VX
