/*
 * Matches a property type with an input widget and carries values into and out of it. The three
 * functions switch over the same type numbers, so a value has to be written and read with the type
 * the editor was created for. Where the widget does not fit the type, a write does nothing and a
 * read gives an invalid variant.
 */
#include "TB/items/gui/PropertyValueEditors.h"

#include "TB/items/TrunkProperty.h"
#include "TB/numbers/gui/NumberFields.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTimeEdit>
#include <limits>

namespace TB {

QWidget* createPropertyValueEditor(int type, QWidget* parent, const QValidator* textValidator, const QString& caption)
{
    switch (type) {
    case TrunkProperty::Integer: {
        auto* spin = new WholeSpinBox(parent);
        // A QSpinBox covers 0 to 99 by default and would clamp a stored -5 or 250.
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        spin->setField(caption);
        return spin;
    }
    case TrunkProperty::Double: {
        auto* spin = new NumberSpinBox(parent);
        spin->setRule(NumberRules::anyNumber().named(caption));
        return spin;
    }
    case TrunkProperty::Date: {
        auto* edit = new QDateEdit(parent);
        edit->setCalendarPopup(true);
        return edit;
    }
    case TrunkProperty::Time: {
        auto* edit = new QTimeEdit(parent);
        edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
        return edit;
    }
    default: {
        auto* edit = new QLineEdit(parent);
        edit->setValidator(textValidator);
        return edit;
    }
    }
}

void setPropertyEditorValue(QWidget* editor, int type, const QVariant& value)
{
    switch (type) {
    case TrunkProperty::Integer:
        // The base class is enough to show a value; reading needs WholeSpinBox for typed().
        if (auto* spin = qobject_cast<QSpinBox*>(editor))
            spin->setValue(value.toInt());
        break;
    case TrunkProperty::Double:
        if (auto* spin = qobject_cast<NumberSpinBox*>(editor))
            spin->showNumber(value.toDouble());
        break;
    case TrunkProperty::Date:
        if (auto* edit = qobject_cast<QDateEdit*>(editor))
            edit->setDate(value.toDate());
        break;
    case TrunkProperty::Time:
        if (auto* edit = qobject_cast<QTimeEdit*>(editor))
            edit->setTime(value.toTime());
        break;
    default:
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(value.toString());
        break;
    }
}

QVariant propertyEditorValue(QWidget* editor, int type)
{
    switch (type) {
    case TrunkProperty::Integer:
        if (auto* spin = qobject_cast<WholeSpinBox*>(editor)) {
            // What typed() reports as a number wins; otherwise the value the box holds is
            // returned.
            const TypedNumber typed = spin->typed();
            return typed.isNumber() ? int(typed.value) : spin->value();
        }
        break;
    case TrunkProperty::Double:
        if (auto* spin = qobject_cast<NumberSpinBox*>(editor)) {
            const TypedNumber typed = spin->typed();
            return typed.isNumber() ? typed.value : spin->number();
        }
        break;
    case TrunkProperty::Date:
        if (auto* edit = qobject_cast<QDateEdit*>(editor))
            return edit->date();
        break;
    case TrunkProperty::Time:
        if (auto* edit = qobject_cast<QTimeEdit*>(editor))
            return edit->time();
        break;
    default:
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            return edit->text();
        break;
    }
    // Reached when the editor is null or its class does not belong to the type.
    return QVariant();
}

} // namespace TB
