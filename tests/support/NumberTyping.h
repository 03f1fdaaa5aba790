#pragma once

#include "TB/foundation/gui/NumberFields.h"

#include <QLineEdit>
#include <QStringList>
#include <QtTest>

// What a number field shows after the user typed into it, and the refusals it said meanwhile.
struct TypedInto
{
    QString shown;
    QStringList refusals;
};

// Types into a number field (a line edit with a number rule, a number or whole spin box) as a
// user does: everything selected, then the keys one by one, or the whole text pasted at once.
inline TypedInto typeInto(QWidget* field, const QString& keys, bool paste = false)
{
    TypedInto result;
    const auto collect = [&result](const QString& sentence) { result.refusals << sentence; };
    QLineEdit* edit = qobject_cast<QLineEdit*>(field);
    QMetaObject::Connection told;
    if (auto* box = qobject_cast<TB::NumberSpinBox*>(field))
        told = QObject::connect(box, &TB::NumberSpinBox::refused, collect);
    else if (auto* whole = qobject_cast<TB::WholeSpinBox*>(field))
        told = QObject::connect(whole, &TB::WholeSpinBox::refused, collect);
    else if (auto* validator = edit ? qobject_cast<const TB::NumberValidator*>(edit->validator()) : nullptr)
        told = QObject::connect(validator, &TB::NumberValidator::refused, collect);
    if (!edit)
        edit = field->findChild<QLineEdit*>();
    if (!edit) {
        QObject::disconnect(told);
        return result;
    }
    edit->selectAll();
    if (paste)
        edit->insert(keys);
    else
        QTest::keyClicks(edit, keys);
    QObject::disconnect(told);
    result.shown = edit->text();
    return result;
}
