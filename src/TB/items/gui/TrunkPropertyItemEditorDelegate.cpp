#include "TB/items/gui/TrunkPropertyItemEditorDelegate.h"

#include "TB/foundation/ChoiceLists.h"

namespace TB {

TrunkPropertyItemEditorDelegate::TrunkPropertyItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    setRows(
        {RowEditor::lineEdit(&nameLength), RowEditor::codeComboBox(propertyTypeNames), RowEditor::lineEdit(&descriptionLength)});
}

} // namespace TB
