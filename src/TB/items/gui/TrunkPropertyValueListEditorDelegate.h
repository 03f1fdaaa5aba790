#pragma once

#include "KM/StringValidator.h"
#include "TB/numbers/gui/NumberFields.h"

#include <QItemDelegate>

namespace TB {

class TrunkPropertyValueList;

// Edits a property value in the editor its property's type asks for. A value the user did not
// change is not written back, so opening an editor never changes a stored value; a text typed
// into a number that is no number stays in the cell, marked, and the item's save refuses.
class TrunkPropertyValueListEditorDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    TrunkPropertyValueListEditorDelegate(TrunkPropertyValueList* values, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Why the numbers typed into values were not taken, a line each by row; empty when every one was.
    QString refusal() const { return refusals.sentences(); }

signals:
    // A value's text was refused, or a number typed over it.
    void refusalsChanged();

private:
    int typeOf(const QModelIndex& index) const;

    TrunkPropertyValueList* values;
    KM::StringValidator textLength;
    mutable HeldRefusals refusals;
};

} // namespace TB
