#pragma once

#include "KM/TAbstractID.h"
#include "TB/foundation/AbstractList.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace KM { class DocumentPainter; }

namespace TB {

class Document
{
public:
    // A print format: id, translated name, the document type and subtype it serves, its
    // painter (owned by the painter list), the rounding step and whether it is still offered.
    class DocumentFormat : public KM::TAbstractID<int, QString>
    {
    public:
        DocumentFormat() : KM::TAbstractID<int, QString>(-1) {}
        DocumentFormat(int id, const QString& name, int type, int subtype, KM::DocumentPainter* painter,
                       int rounding, bool obsolete)
            : KM::TAbstractID<int, QString>(id, name), type(type), subtype(subtype), painter(painter),
              rounding(rounding), obsolete(obsolete) {}
        DocumentFormat(const DocumentFormat&) = default;
        DocumentFormat& operator=(const DocumentFormat& other)
        {
            KM::TAbstractID<int, QString>::operator=(other);
            type = other.type;
            subtype = other.subtype;
            painter = other.painter;
            rounding = other.rounding;
            obsolete = other.obsolete;
            return *this;
        }
        ~DocumentFormat() override = default;

        // The subtype the format serves; 21 (delivery note) for an unknown id.
        static int subtypeOf(int formatId);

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

    static void initTypesAndFormats();
    static void initExtraVexoTypes();
    static void clearPainters();
    // The number prefix of a document type and subtype, from the system properties.
    static QString numberPrefixFor(int type, int subtype);
};

extern Document::DocumentFormatList documentFormats;
extern QList<KM::DocumentPainter*> documentPainters;
extern QMap<int, QString> documentTypeNames;
extern QMap<int, QString> documentStateNames;
extern QMap<int, QString> periodNames;

} // namespace TB
