#pragma once

#include "TB/foundation/TableList.h"
#include "TB/partners/Partner.h"

#include <QIcon>
#include <QList>
#include <QSqlDatabase>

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

    void clearFilter() override;
    void addFilter(int partnerType) override;
    bool acceptsItem(const Partner& partner) override;

    // Appends the accepted partners in list order: the name, with the id as the Qt::UserRole
    // data (names repeat: callers select by id).
    template <typename ComboBox>
    void fillComboBox(ComboBox* combo, bool clearFirst)
    {
        if (clearFirst)
            combo->clear();
        for (const Partner& partner : std::as_const(*this))
            if (acceptsItem(partner))
                combo->insertItem(combo->count(), QIcon(), partner.getName(), partner.getId());
    }

private:
    QList<int> typeFilter;
};

} // namespace TB
