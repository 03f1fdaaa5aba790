/*
 * Keeps the global registry of print formats and finds the painter for a stored format id. Adding
 * a format creates and prepares its painter, stores it in the owning list and puts a plain pointer
 * to it in the format record. Clearing ends and deletes the painters, so copies of a record must
 * not be used for painting afterwards.
 */
#include "TB/printing/DocumentFormats.h"

#include "KM/DocumentPainter.h"
#include "TB/foundation/MessageService.h"
#include "TB/printing/DocumentPainters.h"

#include <QCoreApplication>

namespace TB {

DocumentFormatList documentFormats;
QList<KM::DocumentPainter*> documentPainters;

// Tries the record's own id, then the chosen one, and overwrites this record with the registered
// format found. A registered format without a painter also ends in the message and null.
KM::DocumentPainter* DocumentFormat::resolvePainter(int chosenFormatId)
{
    const auto invalid = [] {
        information(QCoreApplication::translate("QApplication", "Error"),
                    QCoreApplication::translate("QApplication", "Format of the document is invalid!"));
        return nullptr;
    };
    DocumentFormat found;
    found.setId(getId());
    if (!documentFormats.findById(found)) {
        found.setId(chosenFormatId);
        if (chosenFormatId == -1 || !documentFormats.findById(found)) {
            setId(chosenFormatId);
            return invalid();
        }
    }
    *this = found;
    return painter ? painter : invalid();
}

// An empty filter accepts every type. Otherwise type and subtype must match as a pair: a filter of
// (1, 0) refuses (1, 2).
bool DocumentFormatList::acceptsItem(const DocumentFormat& format)
{
    if (hideObsoleteFormats && format.obsolete)
        return false;
    if (filter.isEmpty())
        return true;
    return filter.contains(qMakePair(format.type, format.subtype));
}

namespace DocumentFormats {

void registerBuiltIn()
{
    clear();
    add(DocumentFormatTable::builtIn(), makeDocumentPainter);
}

void add(const QList<FormatDescription>& formats, const PainterMaker& makePainter)
{
    for (const FormatDescription& f : formats) {
        // An empty maker is allowed; the format is then registered without a painter.
        KM::DocumentPainter* painter = makePainter ? makePainter(f.id) : nullptr;
        int rounding = f.rounding;
        if (painter) {
            painter->begin();
            painter->setRounding(f.rounding);
            documentPainters.append(painter);
            // The step is read back because the painter may settle on another than the one
            // requested.
            rounding = painter->rounding();
        }
        documentFormats.append(DocumentFormat(f.id, f.translatedName(), f.type, f.subtype, painter, rounding, f.obsolete));
    }
}

void clear()
{
    while (!documentPainters.isEmpty()) {
        KM::DocumentPainter* painter = documentPainters.takeFirst();
        if (painter) {
            painter->end();
            delete painter;
        }
    }
    documentFormats.clear();
}

bool isRegistered(int formatId)
{
    DocumentFormat format;
    format.setId(formatId);
    return documentFormats.findById(format);
}

QList<QPair<int, QString>> choicesFor(int documentType)
{
    QList<QPair<int, QString>> choices;
    for (const DocumentFormat& format : std::as_const(documentFormats))
        if (format.type == documentType)
            choices.append(qMakePair(format.getId(), format.getName()));
    return choices;
}

} // namespace DocumentFormats
} // namespace TB
