/*
 * Supplies the editors for item groups and group types with their checks. The group list held by
 * the group type dialog's list serves three steps: preselecting a group for a new record, building
 * the item model and filling the combo box of groups.
 */
#include "TB/masterdata/gui/GroupWindows.h"

#include "TB/foundation/ChoiceLists.h"

namespace TB {

GroupItemEditorDelegate::GroupItemEditorDelegate(QObject* parent) : FieldEditorDelegate(parent)
{
    setRows({columnLineEdit(Group::table(), "FNEV"), columnLineEdit(Group::table(), "FLEIRAS"),
             RowEditor::codeComboBox(groupFunctionNames)});
}

bool GroupItemEditorDlg::validate(QString& error)
{
    return passes("TB::GroupItemEditorDlg",
                  {{[](const Group& group) { return group.getName().isEmpty(); },
                    QT_TRANSLATE_NOOP("TB::GroupItemEditorDlg", "Name can not be empty!")}},
                  error);
}

GroupTypeItemEditorDelegate::GroupTypeItemEditorDelegate(GroupList* groups, QObject* parent) : FieldEditorDelegate(parent)
{
    // The lambda captures the bare pointer and reads the groups when it is called, so the list
    // must outlive the delegate. A null list gives no entries.
    setRows({columnLineEdit(GroupType::table(), "FNEV"), columnLineEdit(GroupType::table(), "FLEIRAS"),
             RowEditor::comboBox([groups]() {
                 QList<QPair<QString, QVariant>> entries;
                 if (groups)
                     for (const Group& group : std::as_const(*groups))
                         if (groups->acceptsItem(group))
                             entries.append({group.getName(), group.getId()});
                 return entries;
             })});
}

bool GroupTypeItemEditorDlg::validate(QString& error)
{
    // An id of -1 or 0 both count as no group selected.
    return passes("TB::GroupTypeItemEditorDlg",
                  {{[](const GroupType& type) { return type.getName().isEmpty(); },
                    QT_TRANSLATE_NOOP("TB::GroupTypeItemEditorDlg", "Name can not be empty!")},
                   {[](const GroupType& type) { return type.groupId() <= 0; },
                    QT_TRANSLATE_NOOP("TB::GroupTypeItemEditorDlg", "You should select a group!")}},
                  error);
}

void GroupTypeItemListDlg::newItem()
{
    // The base call has to come first, because the group is then set on the record in current.
    ItemListDlgT::newItem();
    const GroupList* groups = list.groups();
    if (groups && !groups->isEmpty())
        current->setGroupId(groups->first().getId());
}

std::unique_ptr<GroupTypeItemTableModel> GroupTypeItemListDlg::makeItemModel(GroupType* record)
{
    return std::make_unique<GroupTypeItemTableModel>(record, list.groups());
}

std::unique_ptr<GroupTypeItemEditorDelegate> GroupTypeItemListDlg::makeDelegate(GroupType*)
{
    return std::make_unique<GroupTypeItemEditorDelegate>(list.groups());
}

} // namespace TB
