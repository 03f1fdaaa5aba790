#pragma once

#include "TB/partners/PartnerChoices.h"

#include <QAbstractListModel>

namespace TB {

// The partners a box offers: the name shown, the id as Qt::UserRole. Setting the shared list is
// one reset whatever its length; rows the box adds, renames or removes (a picker's report) make
// the model's own copy.
class PartnerChoiceModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    void setChoices(const PartnerChoices::List& choices);
    // The row of the partner, -1 when the box does not offer it.
    int rowOfId(int id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

private:
    PartnerChoices::List choices;
    // The id index holds while the rows are the shared list's.
    bool indexed = true;
};

} // namespace TB
