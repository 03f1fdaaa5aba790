#pragma once

#include "KM/TAbstractID.h"
#include "TB/document/DocumentItem.h"
#include "TB/foundation/AbstractList.h"
#include "TB/masterdata/Vat.h"
#include "TB/numbers/Money.h"

#include <QString>

namespace TB {

// The net and VAT sums of the lines of one VAT rate (or of all lines, for the grand total), in
// whole cents. A layout's rows carry the amounts of the document's totals (DocumentTotals):
// those of a VAT-rate group, or the totals.
class VatSubtotal
{
public:
    VatSubtotal() : rate(-1, QString(), 0, 0) {}
    explicit VatSubtotal(const Vat& vat) : rate(vat) {}
    VatSubtotal(const Vat& vat, qint64 netCents, qint64 vatCents) : rate(vat), net(netCents), vat(vatCents) {}

    void add(const DocumentItem& line)
    {
        net += line.netCents();
        vat += line.vatCents();
    }
    double netSum() const { return fromCents(net); }
    double vatSum() const { return fromCents(vat); }
    double grossSum() const { return fromCents(net + vat); }
    qint64 netCents() const { return net; }
    qint64 vatCents() const { return vat; }

    Vat rate;

private:
    qint64 net = 0;
    qint64 vat = 0;
};

// One printable row of a document: a line (kind 1), one remark text line of it (kind 2), the
// subtotal of a VAT rate (kind 3) or the grand total (kind 4). The id is the row number that
// the layout gives it; a row has no name.
class DocumentDetail : public KM::TAbstractID<int, QString>
{
public:
    enum Kind { NoKind = 0, ItemRow = 1, RemarkRow = 2, SubtotalRow = 3, TotalRow = 4 };

    DocumentDetail() : KM::TAbstractID<int, QString>(0) {}
    DocumentDetail(int id, const DocumentItem& line) : KM::TAbstractID<int, QString>(id), kind(ItemRow), item(line) {}
    DocumentDetail(int id, const QString& remark) : KM::TAbstractID<int, QString>(id), kind(RemarkRow), text(remark) {}
    DocumentDetail(int id, const VatSubtotal& sums, int rowKind)
        : KM::TAbstractID<int, QString>(id), kind(rowKind), subtotal(sums)
    {
    }
    DocumentDetail(const DocumentDetail& other)
        : KM::TAbstractID<int, QString>(other.getId(), QString(), other.getOwner()), kind(other.kind), item(other.item),
          text(other.text), subtotal(other.subtotal)
    {
    }
    DocumentDetail& operator=(const DocumentDetail& other)
    {
        if (this != &other) {
            KM::TAbstractID<int, QString>::operator=(other);
            kind = other.kind;
            item = other.item;
            text = other.text;
            subtotal = other.subtotal;
        }
        return *this;
    }
    ~DocumentDetail() override = default;

    // A row has no name: whatever is assigned, it stays empty.
    void setName(const QString&) override {}

    int kind = NoKind;
    DocumentItem item;
    QString text;
    VatSubtotal subtotal;
};

class DocumentDetailList : public AbstractList<DocumentDetail>
{
};

} // namespace TB
