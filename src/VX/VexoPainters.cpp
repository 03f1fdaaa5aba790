#include "VX/VexoPainters.h"

#include "TB/document/Document.h"
#include "VX/VXReverseInvoicePainter.h"
#include "VX/VXReverseInvoicePainterHuEng.h"

#include <initializer_list>

namespace VX {

namespace {
template <typename Layout>
void registerLayout(std::initializer_list<int> formatIds)
{
    for (int id : formatIds)
        TB::Document::setPainterMaker(id, []() -> KM::DocumentPainter* { return new Layout(); });
}
}

// Format 10206 carries a bilingual name but prints with the Hungarian reverse-charge layout.
void registerDocumentPainters()
{
    registerLayout<BaseDocumentPainterVexo>({10001, 10003});
    registerLayout<BaseDocumentPainterHuEngVexo>({10002, 10004, 10101});
    registerLayout<VXReverseInvoicePainter>({10201, 10203, 10205, 10206});
    registerLayout<VXReverseInvoicePainterHuEng>({10202, 10204});
}

} // namespace VX
