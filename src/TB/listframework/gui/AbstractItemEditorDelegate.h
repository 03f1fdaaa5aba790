#pragma once

#include <QItemDelegate>

namespace TB {

// The default cell editor of the framework: a spin box from 0 to 100.
class AbstractItemEditorDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit AbstractItemEditorDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace TB
