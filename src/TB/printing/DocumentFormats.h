#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/AbstractList.h"
#include "TB/masterdata/DocumentFormatTable.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace KM {
class DocumentPainter;
}

namespace TB {

// A registered print format: id, translated name, the document type and subtype it serves, its
// painter (owned by the registry), the rounding step and whether it is still offered.
class DocumentFormat : public KM::TAbstractID<int, QString>
{
public:
    DocumentFormat() : KM::TAbstractID<int, QString>(-1) {}
    DocumentFormat(int id, const QString& name, int type, int subtype, KM::DocumentPainter* painter, int rounding, bool obsolete)
        : KM::TAbstractID<int, QString>(id, name), type(type), subtype(subtype), painter(painter), rounding(rounding),
          obsolete(obsolete)
    {
    }
    DocumentFormat(const DocumentFormat&) = default;
    DocumentFormat& operator=(const DocumentFormat&) = default;
    ~DocumentFormat() override = default;

    // The painter of the registered format whose id this record holds; when no format has that
    // id, of the format the user chose in its place beforehand (chosenFormatId, -1 when none was
    // chosen; see DocumentFormats::choicesFor). Null, after the user has been told, when nothing
    // usable is left. On return the record is the format used.
    KM::DocumentPainter* resolvePainter(int chosenFormatId = -1);

    int type = 1;
    int subtype = 0;
    KM::DocumentPainter* painter = nullptr;
    int rounding = 1;
    bool obsolete = false;
};

class DocumentFormatList : public AbstractList<DocumentFormat>
{
public:
    void clearFilter() override { filter.clear(); }
    bool acceptsItem(const DocumentFormat& format) override;
    void addFilter(int type, int subtype) { filter.append(qMakePair(type, subtype)); }
    void setHideObsolete(bool hide) { hideObsoleteFormats = hide; }
    bool hideObsolete() const { return hideObsoleteFormats; }

private:
    using AbstractList<DocumentFormat>::addFilter;
    QList<QPair<int, int>> filter;
    bool hideObsoleteFormats = false;
};

// The registry: every format the program prints, in the order registered, and their painters.
extern DocumentFormatList documentFormats;
extern QList<KM::DocumentPainter*> documentPainters;

namespace DocumentFormats {

// The painter of a format id; null when it has no layout.
using PainterMaker = std::function<KM::DocumentPainter*(int formatId)>;

// Empties the registry and registers the built-in formats, each with a painter of its layout.
void registerBuiltIn();
// Appends the formats, each with the painter the maker gives, prepared once: begun, rounding
// step set (the record keeps what the painter reports).
void add(const QList<FormatDescription>& formats, const PainterMaker& makePainter);
// Deletes the painters and empties the registry.
void clear();
// A registered format has the id; a stored id that none has is replaced by the user's choice.
bool isRegistered(int formatId);
// The registered formats of the document type, obsolete ones too: what the user may choose in
// place of a stored format that no longer exists.
QList<QPair<int, QString>> choicesFor(int documentType);

} // namespace DocumentFormats
} // namespace TB
