#include "TB/printing/DocumentPainters.h"

#include "TB/document/Document.h"
#include "TB/printing/BaseDocumentPainterHuEng.h"
#include "TB/printing/BaseDocumentPainterHuEng2019.h"
#include "TB/printing/DocumentPainter01.h"
#include "TB/printing/DocumentPainter02.h"
#include "TB/printing/ReverseInvoicePainter01.h"
#include "TB/printing/ReverseInvoicePainter02.h"

#include <initializer_list>

namespace TB {

namespace {
template <typename Layout, typename... Arguments>
void registerLayout(std::initializer_list<int> formatIds, Arguments... arguments)
{
    for (int id : formatIds)
        Document::setPainterMaker(id, [=]() -> KM::DocumentPainter* { return new Layout(arguments...); });
}
}

void registerDocumentPainters()
{
    registerLayout<DocumentPainter>({1001, 1002, 1101, 2001, 3001});
    registerLayout<DocumentPainter01>({1003, 1004, 1102, 2002, 2012, 2101, 2111, 2211});
    registerLayout<DocumentPainter02>({1005, 1006, 1104}, 0);
    registerLayout<BaseDocumentPainterHuEng>({1103, 2003, 2013, 2102, 2112, 2212});
    registerLayout<BaseDocumentPainterHuEng2019>({1105}, 0);
    registerLayout<ReverseInvoicePainter>({1201, 1202});
    registerLayout<ReverseInvoicePainter01>({1203, 1204, 1205});
    registerLayout<ReverseInvoicePainter02>({1206, 1207, 1208});
}

} // namespace TB
