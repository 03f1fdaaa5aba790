#pragma once

#include "TB/foundation/TableList.h"
#include "TB/partners/Partner.h"

#include <QIcon>
#include <QList>
#include <QSqlDatabase>
#include <QStandardItemModel>

namespace TB {

// Every partner, in the Hungarian order of the names, with a filter by partner type that the
// combo-box fillers ask (the list itself keeps every partner).
class PartnerList : public TableList<Partner>
{
public:
    PartnerList() : TableList<Partner>("PartnerList", true) {}

    // Replaces the contents with all partners of the database, their default currencies
    // completed; on failure shows the error and stays empty.
    using TableList<Partner>::loadFromDB;
    bool loadFromDB(const QSqlDatabase& db) override;
    // The same, completing the default currencies from a list the caller has just read.
    bool loadFromDB(const QSqlDatabase& db, const QList<Currency>& currencies);

    void clearFilter() override;
    void addFilter(int partnerType) override;
    bool acceptsItem(const Partner& partner) override;

    // Appends the accepted partners in list order: the name, with the id as the Qt::UserRole
    // data (names repeat: callers select by id). A box on a plain item model gets them in one
    // insertion: a row at a time would signal the box once per partner.
    template <typename ComboBox>
    void fillComboBox(ComboBox* combo, bool clearFirst)
    {
        if (clearFirst)
            combo->clear();
        auto* model = qobject_cast<QStandardItemModel*>(combo->model());
        if (!model || combo->rootModelIndex().isValid()) {
            for (const Partner& partner : std::as_const(*this))
                if (acceptsItem(partner))
                    combo->insertItem(combo->count(), QIcon(), partner.getName(), partner.getId());
            return;
        }
        QList<QStandardItem*> rows;
        for (const Partner& partner : std::as_const(*this)) {
            if (combo->count() + rows.size() >= combo->maxCount())
                break;
            if (!acceptsItem(partner))
                continue;
            auto* row = new QStandardItem(partner.getName());
            row->setData(partner.getId(), Qt::UserRole);
            rows.append(row);
        }
        model->invisibleRootItem()->appendRows(rows);
    }

private:
    // Empties the list and shows the error; false.
    bool failed(const QString& errorText);

    QList<int> typeFilter;
};

} // namespace TB
