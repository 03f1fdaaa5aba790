#pragma once

#include "TB/items/TrunkProperty.h"
#include "TB/listframework/gui/SearchWidget.h"
#include "TB/numbers/gui/NumberFields.h"

#include <QHash>
#include <QItemDelegate>
#include <memory>

namespace TB {

class DBConnection;
class GroupList;
class GroupTypeList;
class PartnerList;
class TrunkSearchQuery;

// The conditions of the item search: storage code, order code and name by their beginning,
// supplier, producer, group and group type chosen from lists, and per defined property a
// beginning (texts) or a lower and an upper bound (numbers, dates, times).
class TrunkSearchWidget : public SearchWidget
{
    Q_OBJECT

public:
    enum FixedRow { StorageCodeRow, OrderCodeRow, NameRow, SupplierRow, ProducerRow, GroupRow, GroupTypeRow, FixedRows };

    // The lists belong to the item window and are read when an editor opens.
    TrunkSearchWidget(PartnerList* partners, GroupList* groups, GroupTypeList* groupTypes, DBConnection* connection,
                      QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~TrunkSearchWidget() override;

    // Adds the ticked conditions, in grid order.
    void addConditionsTo(TrunkSearchQuery& query) const;
    // Why a bound typed into the grid is no number, the first by row; empty when none is. The
    // search refuses while one stands.
    QString refusal() const;

protected:
    void initProperties() override;

private:
    enum class Bound { Prefix, Lower, Upper };

    TrunkPropertyList definitions;
    QHash<const SearchWidgetProperty*, Bound> bounds;
    std::unique_ptr<class TrunkSearchPropertyDelegate> delegate;
};

// The editors of the search grid's Value column.
class TrunkSearchPropertyDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    TrunkSearchPropertyDelegate(QList<SearchWidgetProperty*>* conditions, PartnerList* partners, GroupList* groups,
                                GroupTypeList* groupTypes, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Why the bounds typed are no numbers, a line each by row; empty when none is.
    QString refusal() const { return refusals.sentences(); }

signals:
    // A bound's text was refused, or a number typed over it.
    void refusalsChanged();

private:
    SearchWidgetProperty* conditionAt(const QModelIndex& index) const;
    // The type of the property the row stands for; -1 for the fixed rows.
    int propertyType(const QModelIndex& index) const;
    // The description of the partner, group or group type chosen in a list row; false when the
    // list no longer holds it.
    bool describe(int row, int id, QString& description) const;

    QList<SearchWidgetProperty*>* conditions;
    PartnerList* partners;
    GroupList* groups;
    GroupTypeList* groupTypes;
    // A bound typed that is no number: the condition keeps what it had, the cell shows the text.
    mutable HeldRefusals refusals;
};

} // namespace TB
