/*
 * Sets up the editors of a property definition row by row: a line edit, a combo box of type codes,
 * another line edit.
 */
#include "TB/items/gui/TrunkPropertyItemEditorDelegate.h"

#include "TB/foundation/ChoiceLists.h"
#include "TB/items/TrunkProperty.h"

namespace TB {

TrunkPropertyItemEditorDelegate::TrunkPropertyItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    setRows({columnLineEdit(TrunkProperty::table(), "FNEV"), RowEditor::codeComboBox(propertyTypeNames),
             columnLineEdit(TrunkProperty::table(), "FLEIRAS")});
}

} // namespace TB
