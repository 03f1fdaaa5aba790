#pragma once

#include <QVariant>

class QValidator;
class QWidget;

namespace TB {

// The editor of a value of a property type, shared by the value grid and the search: a spin
// box over the whole int range, a double spin box with 2 decimals, a date edit, a time edit, or
// a line edit (texts and types without values).
QWidget* createPropertyValueEditor(int type, QWidget* parent, const QValidator* textValidator = nullptr);
void setPropertyEditorValue(QWidget* editor, int type, const QVariant& value);
// The editor's value in the type's form (QString, int, double, QDate, QTime).
QVariant propertyEditorValue(QWidget* editor, int type);

} // namespace TB
