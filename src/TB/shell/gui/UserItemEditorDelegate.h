#pragma once

#include <QItemDelegate>
#include <QMap>
#include <memory>

class QListWidgetItem;

namespace TB {

class User;

// Edits the rows of the user editor: the rights as a check list in key order, the two
// password rows masked.
class UserItemEditorDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit UserItemEditorDelegate(User* user);
    ~UserItemEditorDelegate() override;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    // The right key whose text the check list item shows.
    QString rightKey(const QListWidgetItem* item) const;

    QMap<QString, QListWidgetItem*> rightItems;
    User* user;
};

} // namespace TB
