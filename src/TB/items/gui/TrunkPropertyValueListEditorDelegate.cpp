#include "TB/items/gui/TrunkPropertyValueListEditorDelegate.h"

#include "TB/items/TrunkPropertyValue.h"
#include "TB/items/gui/PropertyValueEditors.h"
#include "TB/numbers/gui/NumberFields.h"

#include <QDate>
#include <QTime>

namespace TB {

namespace {
// What the editor showed when it was filled: the value stays as it is unless the user changed it.
const char* const shownValueProperty = "tbShownValue";
}

TrunkPropertyValueListEditorDelegate::TrunkPropertyValueListEditorDelegate(TrunkPropertyValueList* values, QObject* parent)
    : QItemDelegate(parent), values(values), textLength(this, 0, TrunkPropertyValue::TextWidth)
{
}

int TrunkPropertyValueListEditorDelegate::typeOf(const QModelIndex& index) const
{
    if (!values || !index.isValid() || index.row() >= values->entries().size())
        return -1;
    return values->entries().at(index.row()).property().type();
}

QWidget* TrunkPropertyValueListEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                                            const QModelIndex& index) const
{
    if (!index.isValid() || !index.model())
        return nullptr;
    const int type = typeOf(index);
    if (type < 0)
        return nullptr;
    return createPropertyValueEditor(type, parent, &textLength, values->entries().at(index.row()).property().getName());
}

void TrunkPropertyValueListEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const int type = typeOf(index);
    if (type < 0 || index.column() != 0)
        return;
    QVariant value = values->entries().at(index.row()).value();
    // A date or time without value starts at today or now, not at the editors' 2000-01-01.
    if (!value.isValid() && type == TrunkProperty::Date)
        value = QDate::currentDate();
    else if (!value.isValid() && type == TrunkProperty::Time)
        value = QTime(QTime::currentTime().hour(), QTime::currentTime().minute());
    setPropertyEditorValue(editor, type, value);
    editor->setProperty(shownValueProperty, propertyEditorValue(editor, type));
    // A text typed before and not taken is typed on, refused as it was.
    if (refusals.holds(index.row()))
        showTypedText(editor, refusals.typedText(index.row()));
}

void TrunkPropertyValueListEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                                        const QModelIndex& index) const
{
    const int type = typeOf(index);
    if (type < 0 || index.column() != 0)
        return;
    // Types without values (Undefined, or a code this program does not know) keep what they hold.
    if (type < TrunkProperty::Text || type > TrunkProperty::Time)
        return;
    // A number that cannot be read or kept leaves the value as it was, and the save refuses.
    const bool held = refusals.holds(index.row());
    const bool refused = refusals.refuse(editor, index.row());
    if (held || refused)
        emit const_cast<TrunkPropertyValueListEditorDelegate*>(this)->refusalsChanged();
    if (refused)
        return;
    const QVariant value = propertyEditorValue(editor, type);
    if (value == editor->property(shownValueProperty))
        return;
    model->setData(index, value, Qt::EditRole);
}

void TrunkPropertyValueListEditorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                                 const QModelIndex& index) const
{
    // The text typed and not taken, as the value holds it for the user to type on.
    if (index.column() == 0 && refusals.paint(painter, option, index.row()))
        return;
    QItemDelegate::paint(painter, option, index);
}

void TrunkPropertyValueListEditorDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                                const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

} // namespace TB
