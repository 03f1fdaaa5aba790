#pragma once

#include "KM/StringValidator.h"
#include "TB/items/TrunkProperty.h"
#include "TB/listframework/gui/FieldEditorDelegate.h"

namespace TB {

// Edits a property definition: the name (up to 70 characters), the type from the property
// types, the description (up to 255 characters).
class TrunkPropertyItemEditorDelegate : public FieldEditorDelegate
{
    Q_OBJECT

public:
    explicit TrunkPropertyItemEditorDelegate(QObject* parent = nullptr);

private:
    KM::StringValidator nameLength{this, 0, TrunkProperty::NameLength};
    KM::StringValidator descriptionLength{this, 0, TrunkProperty::DescriptionLength};
};

} // namespace TB
