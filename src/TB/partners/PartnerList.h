#pragma once

#include "TB/foundation/AbstractList.h"
#include "TB/partners/Partner.h"

#include <QList>
#include <QSqlDatabase>

class QComboBox;

namespace TB {

// Every partner, in the Hungarian order of the names, with a filter by partner type that the
// combo-box fillers ask (the list itself keeps every partner).
class PartnerList : public AbstractList<Partner>
{
public:
    // Replaces the contents with all partners of the database; on failure shows the error
    // and stays empty.
    bool loadFromDB(QSqlDatabase* db);
    bool loadFromDB(const QSqlDatabase& db);

    void clearFilter() override;
    void addFilter(int partnerType) override;
    bool acceptsItem(const Partner& partner) override;

    // Appends the accepted partners in list order: the name, with the id as item data.
    // (Defined with the windows; the list itself needs no widgets.)
    void fillComboBox(QComboBox* comboBox, bool clearFirst);

private:
    QList<int> typeFilter;
};

} // namespace TB
