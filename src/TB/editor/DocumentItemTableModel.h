#pragma once

#include "TB/listframework/AbstractListTableModel.h"

#include <QLocale>
#include <memory>

namespace TB {

class DocumentItem;
class VatList;

// One document line as ten property rows (value in column 0) for the line editor dialog.
// Numbers are shown and read in the application's locale (Hungarian: decimal comma). The line
// is the caller's copy; it is adopted only when the dialog is accepted.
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
    const VatList* vats() const { return vatList.get(); }

    // The first reason the line cannot be taken, in the order users fix them; true when none.
    static bool validate(const DocumentItem& line, QString& message);

private:
    DocumentItem* item;
    std::shared_ptr<const VatList> vatList;
    QLocale locale;
};

} // namespace TB
