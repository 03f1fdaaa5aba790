/*
 * Maps the id of a print format to a newly created layout painter. The id is looked up in one list
 * after another; no id stands in two lists, so the order of the tests does not matter.
 */
#include "TB/printing/DocumentPainters.h"

#include "TB/printing/BaseDocumentPainterHuEng.h"
#include "TB/printing/BaseDocumentPainterHuEng2019.h"
#include "TB/printing/DocumentPainter01.h"
#include "TB/printing/DocumentPainter02.h"
#include "TB/printing/ReverseInvoicePainter01.h"
#include "TB/printing/ReverseInvoicePainter02.h"

#include <algorithm>
#include <initializer_list>

namespace TB {

namespace {
bool among(int formatId, std::initializer_list<int> ids) { return std::find(ids.begin(), ids.end(), formatId) != ids.end(); }
}

KM::DocumentPainter* makeDocumentPainter(int formatId)
{
    if (among(formatId, {1001, 1002, 1101, 2001, 3001}))
        return new DocumentPainter();
    // Ids of one layout do not form ranges: 1102, 1103 and 1104 lead to three different classes,
    // so each id is listed.
    if (among(formatId, {1003, 1004, 1102, 2002, 2012, 2101, 2111, 2211}))
        return new DocumentPainter01();
    if (among(formatId, {1005, 1006, 1104}))
        return new DocumentPainter02(0);
    if (among(formatId, {1103, 2003, 2013, 2102, 2112, 2212}))
        return new BaseDocumentPainterHuEng();
    if (among(formatId, {1105}))
        return new BaseDocumentPainterHuEng2019(0);
    if (among(formatId, {1201, 1202}))
        return new ReverseInvoicePainter();
    if (among(formatId, {1203, 1204, 1205}))
        return new ReverseInvoicePainter01();
    if (among(formatId, {1206, 1207, 1208}))
        return new ReverseInvoicePainter02();
    // An id in no list, such as 1106, ends here; callers must test for null.
    return nullptr;
}

} // namespace TB
