/*
 * Builds the list model and the editor model of property definitions from one shared field table,
 * so both have the same three columns in the same order. The constructors differ only in the roles
 * they pass.
 */
#include "TB/items/TrunkPropertyModels.h"

#include "TB/foundation/ChoiceLists.h"

namespace TB {

namespace {
// FNEV and FLEIRAS name the same columns as the widths in TrunkProperty::table(), so a rename
// concerns both places.
FieldTable<TrunkProperty> fields(QList<int> roles)
{
    return {"Basic",
            roles,
            {columnTextField<TrunkProperty>(QT_TRANSLATE_NOOP("Basic", "Name"), &TrunkProperty::getName, &TrunkProperty::setName,
                                            "FNEV"),
             codeField<TrunkProperty>(QT_TRANSLATE_NOOP("Basic", "Type"), &TrunkProperty::type, &TrunkProperty::setType,
                                      &propertyTypeNames),
             columnTextField<TrunkProperty>(QT_TRANSLATE_NOOP("Basic", "Description"), &TrunkProperty::description,
                                            &TrunkProperty::setDescription, "FLEIRAS")}};
}
}

TrunkPropertyListTableModel::TrunkPropertyListTableModel(TrunkPropertyList* list, DBConnection* connection)
    : ListTableModelT(list, connection, fields({Qt::DisplayRole}))
{
}

TrunkPropertyItemTableModel::TrunkPropertyItemTableModel(TrunkProperty* property)
    : ItemTableModelT(property, fields({Qt::DisplayRole, Qt::EditRole, Qt::UserRole}))
{
}

} // namespace TB
