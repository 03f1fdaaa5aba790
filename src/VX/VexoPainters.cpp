#include "VX/VexoPainters.h"

#include "TB/printing/DocumentFormats.h"
#include "VX/VXReverseInvoicePainter.h"
#include "VX/VXReverseInvoicePainterHuEng.h"

#include <algorithm>
#include <initializer_list>

namespace VX {

namespace {
bool among(int formatId, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), formatId) != ids.end(); }
}

// Format 10206 carries a bilingual name but prints with the Hungarian reverse-charge layout.
KM::DocumentPainter* makeDocumentPainter(int formatId)
{
    if (among(formatId, {10001, 10003}))
        return new BaseDocumentPainterVexo();
    if (among(formatId, {10002, 10004, 10101}))
        return new BaseDocumentPainterHuEngVexo();
    if (among(formatId, {10201, 10203, 10205, 10206}))
        return new VXReverseInvoicePainter();
    if (among(formatId, {10202, 10204}))
        return new VXReverseInvoicePainterHuEng();
    return nullptr;
}

void registerDocumentFormats() { TB::DocumentFormats::add(TB::DocumentFormatTable::partnerSystem(), makeDocumentPainter); }

} // namespace VX
