#pragma once

#include "TB/listframework/ListTableModelT.h"
#include "TB/partners/PartnerList.h"

namespace TB {

// The partners of a list window, one row each, sortable by any of its 16 columns.
class PartnerListTableModel : public ListTableModelT<PartnerList>
{
    Q_OBJECT

public:
    PartnerListTableModel(PartnerList* list, DBConnection* connection);

    // Sorts the list itself by the column's key; the views' selections move with their rows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The sort key of a column, empty outside the columns.
    static QString sortKey(int column);
};

} // namespace TB
