/*
 * Builds the rows of the item search, edits their values and turns the ticked rows into calls on a
 * query. The widget fills the inherited list of conditions, and the delegate works on that same
 * list through a pointer, so an edit lands in the condition that addConditionsTo reads later. Rows
 * are told apart by their position: the first seven by their FixedRow value, the later ones by the
 * property definition they point to, with bounds telling which end of a range they stand for. A
 * number that cannot be read is held by the delegate, which signals the widget to show why.
 */
#include "TB/items/gui/TrunkSearchWidget.h"

#include "KM/StringValidator.h"
#include "TB/foundation/DBConnection.h"
#include "TB/items/TrunkSearchQuery.h"
#include "TB/items/gui/ItemCombos.h"
#include "TB/items/gui/PropertyValueEditors.h"
#include "TB/listframework/Numbers.h"
#include "TB/masterdata/GroupType.h"
#include "TB/partners/PartnerList.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QLineEdit>
#include <QTime>

namespace TB {

namespace {
// Indexed by FixedRow, so the order must match the enum, and a new fixed row needs its caption at
// the same place: initProperties reads up to FixedRows. The texts are only marked here; tr
// translates them when the rows are made.
const char* const fixedCaptions[] = {
    QT_TRANSLATE_NOOP("TB::TrunkSearchWidget", "Storage code"), QT_TRANSLATE_NOOP("TB::TrunkSearchWidget", "Order code"),
    QT_TRANSLATE_NOOP("TB::TrunkSearchWidget", "Name"),         QT_TRANSLATE_NOOP("TB::TrunkSearchWidget", "Supplier"),
    QT_TRANSLATE_NOOP("TB::TrunkSearchWidget", "Producer"),     QT_TRANSLATE_NOOP("TB::TrunkSearchWidget", "Group"),
    QT_TRANSLATE_NOOP("TB::TrunkSearchWidget", "Group type")};

// Relies on the four list rows standing side by side in the enum, from SupplierRow (3) to
// GroupTypeRow (6).
bool isListRow(int row) { return row >= TrunkSearchWidget::SupplierRow && row <= TrunkSearchWidget::GroupTypeRow; }

// The text a property value shows in the grid.
QString shownValue(int type, const QVariant& value)
{
    // This is display text only; the condition keeps the value itself. A time of 08:30 shows as
    // 08:30:00, and whole numbers take the default branch.
    switch (type) {
    case TrunkProperty::Double:
        return formatDecimal(value.toDouble(), 2);
    case TrunkProperty::Date:
        return hungarianLocale().toString(value.toDate(), QLocale::ShortFormat);
    case TrunkProperty::Time:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return value.toString();
    }
}
}

TrunkSearchWidget::TrunkSearchWidget(PartnerList* partners, GroupList* groups, GroupTypeList* groupTypes,
                                     DBConnection* connection, QWidget* parent, Qt::WindowFlags flags)
    : SearchWidget(parent, flags)
{
    // Without a connection or database the definitions are loaded through an invalid QSqlDatabase,
    // not a null pointer. initProperties makes rows from the definitions, so they are loaded
    // before the rows are set up.
    QSqlDatabase* db = connection ? connection->database() : nullptr;
    definitions.loadFromDB(db ? *db : QSqlDatabase());
    setupProperties();
    // The delegate gets the address of the list, not a copy, so it also sees rows that are rebuilt
    // later. It has no parent, which leaves the unique_ptr as its sole owner.
    delegate = std::make_unique<TrunkSearchPropertyDelegate>(&properties, partners, groups, groupTypes);
    twProperties->setItemDelegateForColumn(ValueColumn, delegate.get());
    prepareRefusalLine(twProperties);
    connect(delegate.get(), &TrunkSearchPropertyDelegate::refusalsChanged, this,
            [this] { showRefusal(twProperties, refusal(), Tint::None); });
}

QString TrunkSearchWidget::refusal() const { return delegate->refusal(); }

// The view does not own its delegate, and the members of this class are destroyed before the base
// class part, so the view has to let go of the delegate first.
TrunkSearchWidget::~TrunkSearchWidget() { twProperties->setItemDelegateForColumn(ValueColumn, nullptr); }

void TrunkSearchWidget::initProperties()
{
    SearchWidget::initProperties();
    // The keys are addresses of conditions, so entries from an earlier fill must not outlive it.
    bounds.clear();
    const QString beginning = QLatin1Char(' ') + tr("(begin like)");
    for (int row = 0; row < FixedRows; ++row) {
        const QString caption = tr(fixedCaptions[row]) + (row <= NameRow ? beginning : QString());
        properties.append(new SearchWidgetProperty(row, QString(), caption, QString(), QString(), nullptr));
    }
    // The number can run ahead of the list position, because a definition of another type uses up
    // a number without getting a row. With a text, an undefined and a date property the numbers
    // are 7, 9 and 10, while the rows are 7, 8 and 9.
    int number = FixedRows;
    // Each condition keeps the address of its definition, hence the loop by reference: a copy
    // would leave the pointer dangling. The definitions must stay in place as long as the
    // conditions are in use.
    for (TrunkProperty& definition : definitions) {
        switch (definition.type()) {
        case TrunkProperty::Text:
            properties.append(
                new SearchWidgetProperty(number, QString(), definition.getName() + beginning, QString(), QString(), &definition));
            bounds.insert(properties.constLast(), Bound::Prefix);
            number += 1;
            break;
        case TrunkProperty::Integer:
        case TrunkProperty::Double:
        case TrunkProperty::Date:
        case TrunkProperty::Time:
            // A range takes two independent rows that share one definition; ticking just one of
            // them leaves the other end open.
            properties.append(new SearchWidgetProperty(number, QString(), definition.getName() + QStringLiteral(" (>=)"),
                                                       QString(), QString(), &definition));
            bounds.insert(properties.constLast(), Bound::Lower);
            properties.append(new SearchWidgetProperty(number + 1, QString(), definition.getName() + QStringLiteral(" (<=)"),
                                                       QString(), QString(), &definition));
            bounds.insert(properties.constLast(), Bound::Upper);
            number += 2;
            break;
        default:
            number += 1;
            break;
        }
    }
}

void TrunkSearchWidget::addConditionsTo(TrunkSearchQuery& query) const
{
    for (int row = 0; row < properties.size(); ++row) {
        const SearchWidgetProperty* condition = properties.at(row);
        if (!condition->checked)
            continue;
        // The cases go by list position, not by the number a condition was given. Here continue
        // moves on to the next row of the loop, so only property rows get past the switch.
        switch (row) {
        case StorageCodeRow:
            query.addStorageCodePrefix(condition->value.toString());
            continue;
        case OrderCodeRow:
            query.addOrderCodePrefix(condition->value.toString());
            continue;
        case NameRow:
            query.addNamePrefix(condition->value.toString());
            continue;
        // From here to the group type the query gets itemData, the id of the chosen entry, and not
        // the text shown in the cell.
        case SupplierRow:
            query.addSupplier(condition->itemData);
            continue;
        case ProducerRow:
            query.addProducer(condition->itemData);
            continue;
        case GroupRow:
            query.addGroup(condition->itemData);
            continue;
        case GroupTypeRow:
            query.addGroupType(condition->itemData);
            continue;
        default:
            break;
        }
        // The cast holds because initProperties puts nothing but a TrunkProperty address or null
        // into source.
        const auto* definition = static_cast<const TrunkProperty*>(condition->source);
        if (!definition)
            continue;
        // For an unknown key value() would return Prefix, the first enumerator. initProperties
        // enters each property row into bounds, so a range row must keep being entered there as
        // well.
        switch (bounds.value(condition)) {
        case Bound::Prefix:
            query.addPropertyPrefix(*definition, condition->value.toString());
            break;
        case Bound::Lower:
            query.addPropertyLowerBound(*definition, condition->value);
            break;
        case Bound::Upper:
            query.addPropertyUpperBound(*definition, condition->value);
            break;
        }
    }
}

TrunkSearchPropertyDelegate::TrunkSearchPropertyDelegate(QList<SearchWidgetProperty*>* conditions, PartnerList* partners,
                                                         GroupList* groups, GroupTypeList* groupTypes, QObject* parent)
    : QItemDelegate(parent), conditions(conditions), partners(partners), groups(groups), groupTypes(groupTypes)
{
}

SearchWidgetProperty* TrunkSearchPropertyDelegate::conditionAt(const QModelIndex& index) const
{
    if (!conditions || !index.isValid() || index.row() >= conditions->size())
        return nullptr;
    return conditions->at(index.row());
}

// The -1 lies below the range from Integer to Time that the callers test, so the name row is
// handled as plain text, just like a text property.
int TrunkSearchPropertyDelegate::propertyType(const QModelIndex& index) const
{
    const SearchWidgetProperty* condition = conditionAt(index);
    if (!condition || !condition->source)
        return -1;
    return static_cast<const TrunkProperty*>(condition->source)->type();
}

QWidget* TrunkSearchPropertyDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (!index.isValid() || !index.model() || index.column() != SearchWidget::ValueColumn)
        return nullptr;
    const int row = index.row();
    if (row == TrunkSearchWidget::StorageCodeRow || row == TrunkSearchWidget::OrderCodeRow) {
        auto* edit = new QLineEdit(parent);
        edit->setValidator(&KM::sharedUpperCaseValidator);
        return edit;
    }
    if (isListRow(row)) {
        auto* combo = new QComboBox(parent);
        if (row == TrunkSearchWidget::SupplierRow || row == TrunkSearchWidget::ProducerRow) {
            // The list is shared with the item window, so whatever filter it carries is replaced
            // each time an editor opens. The same goes for the groups and group types below.
            if (partners) {
                partners->clearFilter();
                partners->addFilter(1);
                partners->addFilter(0);
            }
            fillPartnerCombo(partners, combo, true);
        } else if (row == TrunkSearchWidget::GroupRow) {
            if (groups)
                groups->clearFilter();
            fillGroupCombo(groups, combo, true);
        } else {
            // The types of the group chosen in the group row; none before one is chosen.
            if (groupTypes) {
                groupTypes->clearFilter();
                groupTypes->addFilter(conditions->at(TrunkSearchWidget::GroupRow)->itemData.toInt());
            }
            fillGroupTypeCombo(groupTypes, combo, true);
        }
        return combo;
    }
    const int type = propertyType(index);
    // The test by range needs Double and Date to lie between Integer and Time in the enum. A type
    // found here also proves that conditionAt is not null in the next line.
    if (type >= TrunkProperty::Integer && type <= TrunkProperty::Time) {
        QWidget* editor = createPropertyValueEditor(type, parent, nullptr, conditionAt(index)->getName());
        // These are starting values, which setEditorData replaces if the condition already has a
        // value. Seconds are dropped: opened at 14:35:48, a time editor starts at 14:35:00.
        if (type == TrunkProperty::Date)
            setPropertyEditorValue(editor, type, QDate::currentDate());
        else if (type == TrunkProperty::Time)
            setPropertyEditorValue(editor, type, QTime(QTime::currentTime().hour(), QTime::currentTime().minute()));
        return editor;
    }
    // A search text holds no control character (a pasted NUL or line break).
    auto* edit = new QLineEdit(parent);
    edit->setValidator(&KM::sharedTextValidator);
    return edit;
}

void TrunkSearchPropertyDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const SearchWidgetProperty* condition = conditionAt(index);
    if (!condition || index.column() != SearchWidget::ValueColumn)
        return;
    if (isListRow(index.row())) {
        // Index -1 leaves the combo box without a choice, both when nothing was chosen yet and
        // when findData does not find the id. setModelData then returns early and the condition
        // stays as it was.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(condition->itemData.toString().isEmpty() ? -1 : combo->findData(condition->itemData.toInt()));
        return;
    }
    const int type = propertyType(index);
    if (type >= TrunkProperty::Integer && type <= TrunkProperty::Time) {
        // A bound not given yet keeps the editor's start (today, now, 0).
        if (!condition->value.toString().isEmpty())
            setPropertyEditorValue(editor, type, condition->value);
        // A text typed before and not taken is typed on, refused as it was.
        if (refusals.holds(index.row()))
            showTypedText(editor, refusals.typedText(index.row()));
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(condition->value.toString());
}

void TrunkSearchPropertyDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    SearchWidgetProperty* condition = conditionAt(index);
    if (!condition || index.column() != SearchWidget::ValueColumn)
        return;
    const int row = index.row();
    if (isListRow(row)) {
        auto* combo = qobject_cast<QComboBox*>(editor);
        if (!combo || combo->currentIndex() < 0)
            return;
        // The id goes into itemData for the query, the text into value for display. The
        // description is replaced only if describe finds the entry.
        condition->itemData = combo->currentData().toInt();
        condition->value = combo->currentText();
        QString description;
        if (describe(row, condition->itemData.toInt(), description)) {
            condition->description = description;
            model->setData(model->index(row, SearchWidget::DescriptionColumn), description, Qt::EditRole);
        }
        model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    const int type = propertyType(index);
    if (type >= TrunkProperty::Integer && type <= TrunkProperty::Time) {
        // A bound that is no number leaves the condition as it was; the search refuses it.
        const bool held = refusals.holds(row);
        // The earlier state is read before refuse is called, since that call may change it. The
        // signal goes out if a refusal stood before or stands now: when 12 is typed over a refused
        // text, held is true and refused is false, so the message is renewed and the number is
        // then stored.
        const bool refused = refusals.refuse(editor, row);
        if (held || refused)
            emit const_cast<TrunkSearchPropertyDelegate*>(this)->refusalsChanged();
        if (refused)
            return;
        // The condition keeps the value as the editor gave it, and the grid gets only its text, so
        // the search does not depend on how a number or date is formatted.
        condition->value = propertyEditorValue(editor, type);
        model->setData(index, shownValue(type, condition->value), Qt::EditRole);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        condition->value = edit->text();
        model->setData(index, edit->text(), Qt::EditRole);
    }
}

void TrunkSearchPropertyDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The text typed and not taken, as the bound holds it for the user to type on.
    if (index.column() == SearchWidget::ValueColumn && refusals.paint(painter, option, index.row()))
        return;
    QItemDelegate::paint(painter, option, index);
}

bool TrunkSearchPropertyDelegate::describe(int row, int id, QString& description) const
{
    // Partners are searched one by one for the id. The separators are written even around an empty
    // part: without a city the text begins with the postal code and two commas.
    if ((row == TrunkSearchWidget::SupplierRow || row == TrunkSearchWidget::ProducerRow) && partners) {
        for (const Partner& partner : std::as_const(*partners)) {
            if (partner.getId() == id) {
                description = partner.getPostalCode() + QStringLiteral(", ") + partner.getCity() + QStringLiteral(", ") +
                              partner.addressText();
                return true;
            }
        }
    } else if (row == TrunkSearchWidget::GroupRow && groups) {
        // Only the id of this object counts for the search; its description is read after findById
        // reports a hit. The group type below works the same way. On a miss the caller's
        // description is not touched.
        Group group(id, QString(), QString(), 0);
        if (groups->findById(group)) {
            description = group.description();
            return true;
        }
    } else if (row == TrunkSearchWidget::GroupTypeRow && groupTypes) {
        GroupType type(id, QString(), 0, QString());
        if (groupTypes->findById(type)) {
            description = type.description();
            return true;
        }
    }
    return false;
}

void TrunkSearchPropertyDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                       const QModelIndex&) const
{
    // The editor covers the whole cell, not just the text area that QItemDelegate would give it.
    editor->setGeometry(option.rect);
}

} // namespace TB
