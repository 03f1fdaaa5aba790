#pragma once

#include "TB/listframework/AbstractListTableModel.h"
#include "TB/numbers/TypedNumber.h"

#include <QMap>
#include <memory>

namespace TB {

class DocumentItem;
class VatList;

// One document line as ten property rows (value in column 0) for the line editor dialog.
// Numbers are shown as they are printed (Hungarian: decimal comma) with every decimal they
// carry, and read with a decimal comma or point; a text that cannot be read or kept is refused:
// the line keeps its value and the row shows the text typed, marked, until a number is typed.
// The line is the caller's copy; it is adopted only when the dialog is accepted.
class DocumentItemTableModel : public AbstractListTableModel
{
    Q_OBJECT

public:
    enum Row { ItemCode, CustomsCode, Name, Unit, Amount, NetPrice, Vat, Preference, Description, Intermediated, RowCount };

    DocumentItemTableModel(DocumentItem* item, std::shared_ptr<const VatList> vatList);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    DocumentItem* line() const { return item; }
    // What a number row (amount, price, discount) takes, named with its caption; a row of another
    // kind has no rule (no field name).
    NumberRule numberRule(int row) const;
    // Why the texts given to the rows were not taken, a line each by row; empty once every number
    // was taken.
    QString refusal() const;
    QString refusal(int row) const { return refusals.value(row).sentence; }
    bool holdsRefusal(int row) const { return refusals.contains(row); }
    // The user left the row's number as shown: it is kept.
    void forgetRefusal(int row) { refusals.remove(row); }
    const VatList* vats() const { return vatList.get(); }

    // The first reason the line cannot be taken, in the order users fix them; true when none.
    static bool validate(const DocumentItem& line, QString& message);

private:
    // A number with every decimal it carries, at least two and at most most (rounded there).
    QString shown(double value, int most = 17) const;

    DocumentItem* item;
    std::shared_ptr<const VatList> vatList;
    // By row: a refused text leaves the line as it was and stops the dialog's OK.
    struct Refused
    {
        QString typed;
        QString sentence;
    };
    QMap<int, Refused> refusals;
};

} // namespace TB
