/*
 * Registers painter factories for the partner-system format ids, so a document's format number
 * decides which of four layouts prints it.
 */
#include "VX/VexoPainters.h"

#include "TB/document/Document.h"
#include "VX/VXReverseInvoicePainter.h"
#include "VX/VXReverseInvoicePainterHuEng.h"

#include <initializer_list>

namespace VX {

namespace {
// The lambda captures nothing and depends on Layout alone, so ids in one list share a layout but
// each call creates a new painter.
template <typename Layout>
void registerVexoLayout(std::initializer_list<int> formatIds)
{
    for (int id : formatIds)
        TB::Document::setPainterMaker(id, []() -> KM::DocumentPainter* { return new Layout(); });
}
}

// Format 10206 carries a bilingual name but prints with the Hungarian reverse-charge layout.
void registerDocumentPainters()
{
    registerVexoLayout<BaseDocumentPainterVexo>({10001, 10003});
    registerVexoLayout<BaseDocumentPainterHuEngVexo>({10002, 10004, 10101});
    registerVexoLayout<VXReverseInvoicePainter>({10201, 10203, 10205, 10206});
    registerVexoLayout<VXReverseInvoicePainterHuEng>({10202, 10204});
}

} // namespace VX
