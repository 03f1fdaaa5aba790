#pragma once

#include "TB/items/TrunkProperty.h"
#include "TB/listframework/ListTableModelT.h"

namespace TB {

// The property definitions of the list window: name, type (its text; a code without text as
// its number) and description.
class TrunkPropertyListTableModel : public ListTableModelT<TrunkPropertyList>
{
    Q_OBJECT

public:
    TrunkPropertyListTableModel(TrunkPropertyList* list, DBConnection* connection);
};

// One definition in the editor: name, type (its code under Qt::UserRole) and description.
class TrunkPropertyItemTableModel : public ItemTableModelT<TrunkProperty>
{
    Q_OBJECT

public:
    explicit TrunkPropertyItemTableModel(TrunkProperty* property);
};

} // namespace TB
