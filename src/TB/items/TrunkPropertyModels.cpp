#include "TB/items/TrunkPropertyModels.h"

#include "TB/foundation/ChoiceLists.h"

namespace TB {

namespace {
// A type code the map does not hold shows nothing in the list and its number in the editor.
QVariant typeCaption(const TrunkProperty& property, int role, bool numberWhenUnknown)
{
    if (role == Qt::UserRole)
        return property.type();
    const auto found = propertyTypeNames.constFind(property.type());
    if (found != propertyTypeNames.cend())
        return found.value();
    return numberWhenUnknown ? QVariant(QString::number(property.type())) : QVariant(QString());
}

const FieldTable<TrunkProperty> listColumns{
    "Basic",
    {Qt::DisplayRole},
    {textField<TrunkProperty>(QT_TRANSLATE_NOOP("Basic", "Name"), &TrunkProperty::getName),
     {QT_TRANSLATE_NOOP("Basic", "Type"), [](const TrunkProperty& p, int role) { return typeCaption(p, role, false); }},
     textField<TrunkProperty>(QT_TRANSLATE_NOOP("Basic", "Description"), &TrunkProperty::description)}};

const FieldTable<TrunkProperty> editorRows{
    "Basic",
    {Qt::DisplayRole, Qt::EditRole, Qt::UserRole},
    {textField<TrunkProperty>(QT_TRANSLATE_NOOP("Basic", "Name"), &TrunkProperty::getName, &TrunkProperty::setName),
     {QT_TRANSLATE_NOOP("Basic", "Type"), [](const TrunkProperty& p, int role) { return typeCaption(p, role, true); },
      [](TrunkProperty& p, const QVariant& v, int) {
          p.setType(v.toInt());
          return true;
      }},
     textField<TrunkProperty>(QT_TRANSLATE_NOOP("Basic", "Description"), &TrunkProperty::description,
                              &TrunkProperty::setDescription)}};
}

TrunkPropertyListTableModel::TrunkPropertyListTableModel(TrunkPropertyList* list, DBConnection* connection)
    : ListTableModelT(list, connection, listColumns)
{
}

TrunkPropertyItemTableModel::TrunkPropertyItemTableModel(TrunkProperty* property) : ItemTableModelT(property, editorRows)
{
}

} // namespace TB
