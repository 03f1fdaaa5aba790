/*
 * Supplies the editors for the user's rows and carries values between them and the model. Text
 * rows go through the model both ways, while the rights list is ticked from the User directly and
 * written to the model as joined keys. The user pointer must therefore be the record that the
 * model edits.
 */
#include "TB/shell/gui/UserItemEditorDelegate.h"

#include "TB/foundation/ChoiceLists.h"
#include "TB/shell/User.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>

namespace TB {

namespace {
// These numbers follow the row order of userRows in UserItemTableModel.cpp;
// UserFamily::setUpEditor also relies on row 1 for the rights.
constexpr int RightsRow = 1;
constexpr int PasswordRow = 2;
constexpr int PasswordAgainRow = 3;

bool isPasswordRow(int row) { return row == PasswordRow || row == PasswordAgainRow; }
}

UserItemEditorDelegate::UserItemEditorDelegate(User* user) : QItemDelegate(nullptr), user(user)
{
    for (auto it = userRightNames.cbegin(); it != userRightNames.cend(); ++it)
        rightItems.insert(it.key(), new QListWidgetItem(it.value()));
}

// The templates are never put into a list widget, so no widget deletes them.
UserItemEditorDelegate::~UserItemEditorDelegate() { qDeleteAll(rightItems); }

// The key is looked up by its text, so the right texts must differ from each other.
QString UserItemEditorDelegate::rightKey(const QListWidgetItem* item) const { return userRightNames.key(item->text()); }

QWidget* UserItemEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    if (index.column() == 0 && index.row() == RightsRow) {
        auto* list = new QListWidget(parent);
        list->setSortingEnabled(false);
        for (const QListWidgetItem* templateItem : rightItems) {
            // An item can belong to one list only, so the editor gets copies and the templates
            // stay free for the next one.
            auto* item = new QListWidgetItem(*templateItem);
            item->setCheckState(Qt::Unchecked);
            list->addItem(item);
        }
        // The list stays open in the editor: every tick goes to the record at once.
        connect(list, &QListWidget::itemChanged, this,
                [this, list]() { emit const_cast<UserItemEditorDelegate*>(this)->commitData(list); });
        return list;
    }
    auto* edit = new QLineEdit(parent);
    if (index.column() == 0 && isPasswordRow(index.row()))
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

void UserItemEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (index.column() != 0)
        return;
    if (index.row() == RightsRow) {
        auto* list = qobject_cast<QListWidget*>(editor);
        if (!list || !user)
            return;
        // Half-set ticks must not be written back while they are set.
        const QSignalBlocker blocker(list);
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            const QString key = rightKey(item);
            // A text contains the empty string, so without the first test an item without a key
            // would be ticked.
            item->setCheckState(!key.isEmpty() && user->getRights().contains(key) ? Qt::Checked : Qt::Unchecked);
        }
        return;
    }
    // DisplayRole would put the mask of a password row into the box, and it would then be written
    // back as the password.
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(index.data(isPasswordRow(index.row()) ? Qt::EditRole : Qt::DisplayRole).toString());
}

void UserItemEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (index.column() != 0)
        return;
    if (index.row() == RightsRow) {
        auto* list = qobject_cast<QListWidget*>(editor);
        if (!list)
            return;
        QString rights;
        // Ticks on the first and third item give the first key directly followed by the third,
        // with no separator; no tick gives an empty text, which UserEditorDlg::validate refuses.
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                rights += rightKey(list->item(i));
        model->setData(index, rights, Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

void UserItemEditorDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

} // namespace TB
