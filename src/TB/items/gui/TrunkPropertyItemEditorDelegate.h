#pragma once

#include "TB/listframework/gui/FieldEditorDelegate.h"

namespace TB {

// Edits a property definition: the name and the description as long as the editor takes them,
// the type from the property types.
class TrunkPropertyItemEditorDelegate : public FieldEditorDelegate
{
    Q_OBJECT

public:
    explicit TrunkPropertyItemEditorDelegate(QObject* parent = nullptr);
};

} // namespace TB
