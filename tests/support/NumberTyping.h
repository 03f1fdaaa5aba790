#pragma once

#include "TB/numbers/gui/NumberFields.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QtTest>

// What a number field shows after the user typed into it, and the sentence it shows beside itself
// then (empty when it shows none).
struct TypedInto
{
    QString shown;
    QString refusal;
};

// What the user does after the keys: nothing more, Return, or leaving the field (Tab, a click
// elsewhere).
enum class Then { Stay, Return, Leave };

// Leaves the field as the focus moving elsewhere does.
inline void leaveField(QWidget* field)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// Types into a number field (a line edit with a number rule, a number or whole spin box) as a
// user does: everything selected, then the keys one by one into the field itself, or the whole
// text pasted at once; then what follows.
inline TypedInto typeInto(QWidget* field, const QString& keys, bool paste = false, Then then = Then::Stay)
{
    TypedInto result;
    auto* box = qobject_cast<QAbstractSpinBox*>(field);
    QLineEdit* edit = box ? field->findChild<QLineEdit*>() : qobject_cast<QLineEdit*>(field);
    if (!edit)
        return result;
    if (box)
        box->selectAll();
    else
        edit->selectAll();
    if (paste)
        edit->insert(keys);
    else
        QTest::keyClicks(field, keys);
    if (then == Then::Return)
        QTest::keyClick(field, Qt::Key_Return);
    else if (then == Then::Leave)
        leaveField(field);
    result.shown = edit->text();
    result.refusal = TB::shownRefusal(field);
    return result;
}
