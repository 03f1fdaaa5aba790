#include "TB/items/gui/TrunkPropertyItemEditorDelegate.h"

#include "KM/StringValidator.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/items/TrunkProperty.h"

namespace TB {

TrunkPropertyItemEditorDelegate::TrunkPropertyItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    const auto text = [this](const char* column) {
        return RowEditor::lineEdit(new KM::StringValidator(this, 0, TrunkProperty::table().editorWidth(QLatin1String(column))));
    };
    setRows({text("FNEV"), RowEditor::codeComboBox(propertyTypeNames), text("FLEIRAS")});
}

} // namespace TB
