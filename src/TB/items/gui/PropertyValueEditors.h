#pragma once

#include <QString>
#include <QVariant>

class QValidator;
class QWidget;

namespace TB {

// The editor of a value of a property type, shared by the value grid and the search: a spin
// box over the whole int range, a spin box of numbers with the decimals a double column keeps
// (typed with a decimal comma or point), a date edit, a time edit, or a line edit (texts and types
// without values). Refusals of a number name the caption.
QWidget* createPropertyValueEditor(int type, QWidget* parent, const QValidator* textValidator = nullptr,
                                   const QString& caption = QString());
void setPropertyEditorValue(QWidget* editor, int type, const QVariant& value);
// The editor's value in the type's form (QString, int, double, QDate, QTime); a number shown and
// left as it was exactly as it was given.
QVariant propertyEditorValue(QWidget* editor, int type);

} // namespace TB
