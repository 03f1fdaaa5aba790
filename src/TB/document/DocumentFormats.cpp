/*
 * Keeps the document formats the program can print with, and the painters that draw them. Two
 * constant tables are turned into records of the shared list documentFormats, each with a painter
 * from a registered maker when there is one. Makers have to be set before initTypesAndFormats
 * runs, because each is looked up just once, while its format is registered. initExtraVexoTypes
 * appends the second table and therefore has to follow that call, which empties the list.
 * Afterwards resolvePainter turns a stored format id into a painter, asking the installed chooser
 * when the id is unknown. Questions about rounding are answered from the tables themselves and
 * need no registration.
 */
#include "KM/DocumentPainter.h"
#include "TB/document/Document.h"
#include "TB/foundation/MessageService.h"
#include "TB/masterdata/Vat.h"

#include <QCoreApplication>
#include <QHash>

namespace TB {

// The painter pointers inside these records are borrowed: documentPainters owns the objects, and
// they live until clearPainters.
Document::DocumentFormatList documentFormats;
QList<KM::DocumentPainter*> documentPainters;
QMap<int, QString> documentTypeNames;
QMap<int, QString> documentStateNames;
QMap<int, QString> periodNames;

namespace {
struct BuiltInFormat
{
    int id;
    // The untranslated source text. QT_TRANSLATE_NOOP only marks it for extraction; the lookup
    // happens later and must use the same context, "Document Format".
    const char* name;
    int type;
    int subtype;
    // The step amounts are rounded to, 1 or 5, while 0 stands for two decimals; twoDecimalInstead
    // relies on that meaning of 0.
    int rounding;
    bool obsolete;
};

// A function-local static is built on the first call, so a maker can be registered even while
// another source file's static objects are still being initialised.
QHash<int, Document::PainterMaker>& painterMakers()
{
    static QHash<int, Document::PainterMaker> makers;
    return makers;
}

Document::FormatChooser& formatChooser()
{
    static Document::FormatChooser chooser;
    return chooser;
}

// Each format gets a painter of its own from the maker the printing code registered for it,
// prepared once: fonts made, rounding step set (the record keeps what the painter reports).
const BuiltInFormat builtInFormats[] = {
    {1001, QT_TRANSLATE_NOOP("Document Format", "Default - rounded (1 Ft) - 2009 - HUN"), 1, 0, 1, true},
    {1002, QT_TRANSLATE_NOOP("Document Format", "Cash - rounded (5 Ft) - 2009 - HUN"), 1, 0, 5, true},
    {1003, QT_TRANSLATE_NOOP("Document Format", "Default - rounded (1 Ft) - 2012 - HUN"), 1, 0, 1, true},
    {1004, QT_TRANSLATE_NOOP("Document Format", "Cash - rounded (5 Ft) - 2012 - HUN"), 1, 0, 5, true},
    {1005, QT_TRANSLATE_NOOP("Document Format", "Default - rounded (1 Ft) - 2019 - HUN"), 1, 0, 1, false},
    {1006, QT_TRANSLATE_NOOP("Document Format", "Cash - rounded (5 Ft) - 2019 - HUN"), 1, 0, 5, false},
    {1101, QT_TRANSLATE_NOOP("Document Format", "For EUR, USD - not rounded (2 digits) - 2009 - HUN"), 1, 0, 0, true},
    {1102, QT_TRANSLATE_NOOP("Document Format", "For EUR, USD - not rounded (2 digits) - 2012 - HUN"), 1, 0, 0, true},
    {1103, QT_TRANSLATE_NOOP("Document Format", "Invoice - not rounded (2 digits) - 2013 - HUN-ENG"), 1, 0, 0, true},
    {1104, QT_TRANSLATE_NOOP("Document Format", "For EUR, USD - not rounded (2 digits) - 2019 - HUN"), 1, 0, 0, true},
    {1105, QT_TRANSLATE_NOOP("Document Format", "Invoice - not rounded (2 digits) - 2019 - HUN-ENG"), 1, 0, 0, false},
    {1201, QT_TRANSLATE_NOOP("Document Format", "Invers TAX default - rounded (1 Ft) - 2009 - HUN"), 1, 0, 1, true},
    {1202, QT_TRANSLATE_NOOP("Document Format", "Invers TAX cash - rounded (5 Ft) - 2009 - HUN"), 1, 0, 5, true},
    {1203, QT_TRANSLATE_NOOP("Document Format", "Invers TAX default - rounded (1 Ft) - 2012 - HUN"), 1, 0, 1, true},
    {1204, QT_TRANSLATE_NOOP("Document Format", "Invers TAX cash - rounded (5 Ft) - 2012 - HUN"), 1, 0, 5, true},
    {1205, QT_TRANSLATE_NOOP("Document Format", "Invers TAX cash - Not rounded - 2016 - HUN"), 1, 0, 5, true},
    {1206, QT_TRANSLATE_NOOP("Document Format", "Invers TAX default - rounded (1 Ft) - 2019 - HUN"), 1, 0, 1, false},
    {1207, QT_TRANSLATE_NOOP("Document Format", "Invers TAX cash - rounded (5 Ft) - 2019 - HUN"), 1, 0, 5, false},
    {1208, QT_TRANSLATE_NOOP("Document Format", "Invers TAX cash - Not rounded - 2019 - HUN"), 1, 0, 0, false},
    {2001, QT_TRANSLATE_NOOP("Document Format", "Delivery note - not rounded (2 digits) - 2009 - HUN"), 2, 21, 0, true},
    {2002, QT_TRANSLATE_NOOP("Document Format", "Delivery note - not rounded (2 digits) - 2012 - HUN"), 2, 21, 0, false},
    {2003, QT_TRANSLATE_NOOP("Document Format", "Delivery note - not rounded (2 digits) - 2013 - HUN-ENG"), 2, 21, 0, false},
    {2012, QT_TRANSLATE_NOOP("Document Format", "Delivery note - rounded (1 Ft) - 2013 - HUN"), 2, 21, 1, false},
    {2013, QT_TRANSLATE_NOOP("Document Format", "Delivery note - rounded (1) - 2013 - HUN-ENG"), 2, 21, 1, false},
    {2101, QT_TRANSLATE_NOOP("Document Format", "Proforma Invoice - not rounded (2 digits) - 2013 - HUN"), 2, 22, 0, false},
    {2102, QT_TRANSLATE_NOOP("Document Format", "Proforma Invoice - not rounded (2 digits) - 2013 - HUN-ENG"), 2, 22, 0, false},
    {2111, QT_TRANSLATE_NOOP("Document Format", "Proforma Invoice - rounded (1 Ft) - 2013 - HUN"), 2, 22, 1, false},
    {2112, QT_TRANSLATE_NOOP("Document Format", "Proforma Invoice - rounded (1) - 2013 - HUN-ENG"), 2, 22, 1, false},
    {2211, QT_TRANSLATE_NOOP("Document Format", "Prepayment request - rounded (1 Ft) - 2013 - HUN"), 2, 23, 1, false},
    {2212, QT_TRANSLATE_NOOP("Document Format", "Prepayment request - rounded (1) - 2013 - HUN-ENG"), 2, 23, 1, false},
    {3001, QT_TRANSLATE_NOOP("Document Format", "Worksheet - 2009 - HUN"), 3, 23, 1, false},
};

// The lowest id has to stay in the first row: twoDecimalInstead takes that row's id as the border
// between the two tables.
const BuiltInFormat vexoFormats[] = {
    {10001, QT_TRANSLATE_NOOP("Document Format", "Default - rounded (1 Ft) - Vexo - HUN"), 1, 0, 1, false},
    {10002, QT_TRANSLATE_NOOP("Document Format", "Default - rounded (1 Ft) - Vexo - HUN-ENG"), 1, 0, 1, false},
    {10003, QT_TRANSLATE_NOOP("Document Format", "Cash - rounded (5 Ft) - Vexo - HUN"), 1, 0, 5, false},
    {10004, QT_TRANSLATE_NOOP("Document Format", "Cash - rounded (5 Ft) - Vexo - HUN-ENG"), 1, 0, 5, false},
    {10101, QT_TRANSLATE_NOOP("Document Format", "Invoice - not rounded (2 digits) - Vexo - HUN-ENG"), 1, 0, 0, false},
    {10201, QT_TRANSLATE_NOOP("Document Format", "Invers TAX default - rounded (1 Ft) - Vexo - HUN"), 1, 0, 1, false},
    {10202, QT_TRANSLATE_NOOP("Document Format", "Invers TAX default - rounded (1 Ft) - Vexo - HUN-ENG"), 1, 0, 1, false},
    {10203, QT_TRANSLATE_NOOP("Document Format", "Invers TAX cash - rounded (5 Ft) - Vexo - HUN"), 1, 0, 5, false},
    {10204, QT_TRANSLATE_NOOP("Document Format", "Invers TAX cash - rounded (5 Ft) - Vexo - HUN-ENG"), 1, 0, 5, false},
    {10205, QT_TRANSLATE_NOOP("Document Format", "Invers TAX - Not rounded - Vexo - HUN"), 1, 0, 0, false},
    {10206, QT_TRANSLATE_NOOP("Document Format", "Invers TAX - Not rounded - Vexo - HUN-ENG"), 1, 0, 0, false},
};

// The array length is a template parameter because the tables differ in size. Rows are appended
// without a check for duplicates, so registering one table twice without emptying the list would
// show its formats twice.
template <size_t N>
void registerFormats(const BuiltInFormat (&formats)[N])
{
    for (const BuiltInFormat& f : formats) {
        KM::DocumentPainter* painter = nullptr;
        int rounding = f.rounding;
        // An id without a maker yields an empty function. The format is then still listed, with
        // the table's rounding and a null painter, and resolvePainter reports it as invalid when
        // it is used.
        const Document::PainterMaker maker = painterMakers().value(f.id);
        if (maker && (painter = maker())) {
            painter->begin();
            painter->setRounding(f.rounding);
            // From here the list owns the painter, and clearPainters ends and deletes it.
            documentPainters.append(painter);
            rounding = painter->rounding();
        }
        documentFormats.append(Document::DocumentFormat(f.id, QCoreApplication::translate("Document Format", f.name), f.type,
                                                        f.subtype, painter, rounding, f.obsolete));
    }
}
}

// An empty maker withdraws the registration. Either change shows only at the next registration of
// the formats, since existing records keep the painter they got.
void Document::setPainterMaker(int formatId, PainterMaker maker)
{
    if (maker)
        painterMakers().insert(formatId, std::move(maker));
    else
        painterMakers().remove(formatId);
}

void Document::setFormatChooser(FormatChooser chooser) { formatChooser() = std::move(chooser); }

// Looks up this record's id in the registered formats and overwrites the whole record with what it
// finds. An unknown id is put to the chooser, so the record may come back with another id than it
// had. The result is null, after a message to the user, when no format is chosen or the format has
// no painter.
KM::DocumentPainter* Document::DocumentFormat::resolvePainter(int documentType)
{
    const auto invalid = [] {
        information(QCoreApplication::translate("QApplication", "Error"),
                    QCoreApplication::translate("QApplication", "Format of the document is invalid!"));
        return nullptr;
    };
    // Serves as the search key: only the id is set, and a successful findById fills in the rest.
    DocumentFormat found;
    found.setId(getId());
    if (!documentFormats.findById(found)) {
        QList<QPair<int, QString>> offered;
        // The type alone decides what is offered; the subtype and the obsolete mark are not tested
        // here.
        for (const DocumentFormat& format : std::as_const(documentFormats))
            if (format.type == documentType)
                offered.append(qMakePair(format.getId(), format.getName()));
        // Without an installed chooser the answer is -1, the same as no choice.
        const int chosen =
            formatChooser()
                ? formatChooser()(QCoreApplication::translate("QApplication", "Format of the document is invalid!"), offered)
                : -1;
        found.setId(chosen);
        if (chosen == -1 || !documentFormats.findById(found)) {
            // The rejected answer is kept as the id, so after -1 the record no longer carries its
            // former format; its other fields stay as they were.
            setId(chosen);
            return invalid();
        }
    }
    *this = found;
    return painter ? painter : invalid();
}

// The ranges cover the "Invers TAX" rows of both tables, so 1207 and 10203 match and 1105 does
// not. A new row of that sort outside them needs its range widened, or twoDecimalInstead will pair
// it with ordinary formats.
bool Document::DocumentFormat::isReverseCharge(int formatId)
{
    return (formatId >= 1201 && formatId <= 1208) || (formatId >= 10201 && formatId <= 10206);
}

// Gives the step written in the table, which can differ from the one a painter reported at
// registration. For 1006 it is 5; for an id in neither table the result is false and the argument
// stays untouched.
bool Document::DocumentFormat::roundingOf(int formatId, int& rounding)
{
    auto find = [&](const auto& table) {
        for (const BuiltInFormat& f : table)
            if (f.id == formatId) {
                rounding = f.rounding;
                return true;
            }
        return false;
    };
    return find(builtInFormats) || find(vexoFormats);
}

// Finds the first current two-decimal format that matches a rounding one in type, subtype and
// reverse charge. For 1006 the rows 1101 to 1104 are passed over as obsolete and 1105 is taken;
// 1207 leads to 1208. 2211 gives false because subtype 23 has no row with rounding 0. Both names
// are set only when the result is true.
bool Document::DocumentFormat::twoDecimalInstead(int formatId, int documentType, QString& roundingName, QString& twoDecimalName)
{
    const auto find = [formatId](const auto& table) -> const BuiltInFormat* {
        for (const BuiltInFormat& f : table)
            if (f.id == formatId)
                return &f;
        return nullptr;
    };
    const BuiltInFormat* rounding = find(builtInFormats);
    if (!rounding)
        rounding = find(vexoFormats);
    // Nothing to replace: the id is unknown, the format already has two decimals, or it belongs to
    // another type of document.
    if (!rounding || rounding->rounding == 0 || rounding->type != documentType)
        return false;
    // The partner system's invoices keep its layouts.
    const bool vexo = rounding->id >= vexoFormats[0].id;
    const auto insteadIn = [rounding](const auto& table) -> const BuiltInFormat* {
        for (const BuiltInFormat& f : table)
            if (f.rounding == 0 && !f.obsolete && f.type == rounding->type && f.subtype == rounding->subtype &&
                isReverseCharge(f.id) == isReverseCharge(rounding->id))
                return &f;
        return nullptr;
    };
    const BuiltInFormat* instead = vexo ? insteadIn(vexoFormats) : insteadIn(builtInFormats);
    if (!instead)
        return false;
    roundingName = QCoreApplication::translate("Document Format", rounding->name);
    twoDecimalName = QCoreApplication::translate("Document Format", instead->name);
    return true;
}

// Decides which formats the list accepts. An empty filter lets every type and subtype through, but
// obsolete formats are still held back when hideObsoleteFormats is set.
bool Document::DocumentFormatList::acceptsItem(const DocumentFormat& format)
{
    if (hideObsoleteFormats && format.obsolete)
        return false;
    if (filter.isEmpty())
        return true;
    return filter.contains(qMakePair(format.type, format.subtype));
}

int Document::DocumentFormat::subtypeOf(int formatId)
{
    for (const DocumentFormat& format : std::as_const(documentFormats))
        if (format.getId() == formatId)
            return format.subtype;
    // A format that is not registered counts as subtype 21, the one the delivery note rows carry.
    return 21;
}

// Can be run again, for instance after a change of language: each map and list is emptied before
// it is filled, and the texts are translated anew.
void Document::initTypesAndFormats()
{
    reloadVatList();

    documentTypeNames.clear();
    documentTypeNames.insert(1, QCoreApplication::translate("Document", "Invoice"));
    documentTypeNames.insert(2, QCoreApplication::translate("Document", "Business documents"));
    documentTypeNames.insert(3, QCoreApplication::translate("Document", "Worksheet"));
    documentTypeNames.insert(4, QCoreApplication::translate("Document", "Inventory Sheet"));
    documentTypeNames.insert(99, QCoreApplication::translate("Document", "Document Patterns"));

    // Invoice and worksheet states share one map, so a number used by one kind cannot be given
    // another meaning for the other.
    documentStateNames.clear();
    documentStateNames.insert(0, QCoreApplication::translate("Invoice", "Not payed"));
    documentStateNames.insert(1, QCoreApplication::translate("Invoice", "Payed"));
    documentStateNames.insert(2, QCoreApplication::translate("Worksheet", "Active"));
    documentStateNames.insert(3, QCoreApplication::translate("Worksheet", "Closed"));
    documentStateNames.insert(4, QCoreApplication::translate("Worksheet", "Invoiced"));
    documentStateNames.insert(5, QCoreApplication::translate("Worksheet", "Deleted"));
    documentStateNames.insert(6, QCoreApplication::translate("Worksheet", "Warranty"));
    documentStateNames.insert(7, QCoreApplication::translate("Worksheet", "Order"));

    periodNames.clear();
    periodNames.insert(1, QCoreApplication::translate("Invoice", "Monthly"));
    periodNames.insert(2, QCoreApplication::translate("Invoice", "Quarterly"));
    periodNames.insert(3, QCoreApplication::translate("Invoice", "Semmi-Annual"));
    periodNames.insert(4, QCoreApplication::translate("Invoice", "Annual"));

    // Both steps belong together: once the painters are deleted, the old records point to freed
    // objects until the list is emptied.
    clearPainters();
    documentFormats.clear();
    registerFormats(builtInFormats);
}

void Document::initExtraVexoTypes() { registerFormats(vexoFormats); }

void Document::clearPainters()
{
    while (!documentPainters.isEmpty()) {
        // Taken out of the list before it is deleted, so the list never holds a dead pointer.
        // end() closes what begin() opened at registration.
        KM::DocumentPainter* painter = documentPainters.takeFirst();
        if (painter) {
            painter->end();
            delete painter;
        }
    }
}

} // namespace TB
