#pragma once

#include "VX/BaseDocumentPainterVexo.h"

namespace VX {

// The Hungarian/English layout of imported invoices; until it has a layout of its own it
// prints with the bilingual 2019 layout.
class BaseDocumentPainterHuEngVexo : public BaseDocumentPainterVexo
{
public:
    explicit BaseDocumentPainterHuEngVexo(int documentKind = 0);

protected:
    BaseDocumentPainterHuEngVexo(int documentKind, const TB::LayoutStyle& style);
    KM::DocumentPainter* clone() const override { return new BaseDocumentPainterHuEngVexo(*this); }
};

} // namespace VX
