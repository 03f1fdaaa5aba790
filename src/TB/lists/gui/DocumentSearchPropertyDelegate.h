#pragma once

#include "TB/listframework/gui/SearchWidget.h"

namespace TB {

class PartnerList;

// The editors of the document search's Value column, one per condition row, and the writing
// back of the chosen value into the grid and the condition.
class DocumentSearchPropertyDelegate : public SearchWidgetPropertyColumnDelegate
{
    Q_OBJECT

public:
    DocumentSearchPropertyDelegate(QList<SearchWidgetProperty*>* properties, PartnerList* partnerList, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    PartnerList* partnerList;
};

} // namespace TB
