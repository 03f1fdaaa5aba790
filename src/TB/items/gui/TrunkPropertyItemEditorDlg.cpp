/*
 * Checks a property definition before it is accepted: first the name, then the type, and last the
 * lengths of its texts through textsFit.
 */
#include "TB/items/gui/TrunkPropertyItemEditorDlg.h"

namespace TB {

TrunkPropertyItemEditorDlg::TrunkPropertyItemEditorDlg(QWidget* parent, Qt::WindowFlags flags) : ItemEditorDlgT(parent, flags) {}

bool TrunkPropertyItemEditorDlg::validate(QString& error)
{
    const TrunkProperty* property = record();
    // Without a record the answer is false and error stays untouched.
    if (!property)
        return false;
    if (property->getName().isEmpty()) {
        error = tr("Name can not be empty!");
        return false;
    }
    if (property->type() == TrunkProperty::Undefined) {
        error = tr("You should select a type!");
        return false;
    }
    return textsFit(error);
}

} // namespace TB
