#pragma once

#include "TB/foundation/TypedNumber.h"

#include <QDoubleSpinBox>
#include <QMap>
#include <QSpinBox>

class QLineEdit;

namespace TB {

// Shows a refusal in a bubble under the widget, as a tool tip is shown but until it has been
// read: it stays while the user types on and goes when the focus leaves the widget, after a
// time that grows with the sentence, with the widget's window, or at the next refusal. Nothing
// is shown for a hidden widget.
void showRefusal(QWidget* anchor, const QString& sentence);
// The sentence the bubble shows; empty when none is shown.
QString shownRefusal();

// Why the number a number box (or a line edit with a number rule) holds cannot be taken; empty
// when it can, or for any other widget.
QString numberRefusal(const QWidget* editor);

// The refusals of the number editors of an item view, by row: a number that was not taken leaves
// the record as it was and is held, so that the window's OK or save refuses until the row's
// number is taken or left as it was shown.
class HeldRefusals
{
public:
    // Holds and shows under the editor why its number cannot be taken; false when it can (the
    // row's refusal is then forgotten).
    bool refuse(QWidget* editor, int row);
    void forget(int row) { refusals.remove(row); }
    // The first by row; empty when none is held.
    QString first() const { return refusals.isEmpty() ? QString() : refusals.first(); }

private:
    QMap<int, QString> refusals;
};

// Gives the line edit a validator of the rule whose refusals show under the field.
NumberValidator* setNumberRule(QLineEdit* edit, const NumberRule& rule);

// A spin box of numbers with the decimals of a rule, shown as they are carried ("0,123456789",
// "2,00"), typed with a decimal comma or point. A key that the rule refuses is not taken and the
// refusal shows under the box; so does a text left that is no number, which keeps the value before.
class NumberSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit NumberSpinBox(QWidget* parent = nullptr);

    // Sets the decimals and the range of the box too.
    void setRule(const NumberRule& rule);
    const NumberRule& rule() const { return numberRule; }

    // Shows a stored value; typed() gives it back exactly, unrounded, while the user leaves the box.
    void showNumber(double value);
    bool isTouched() const;
    // The number the box holds: the one shown while untouched, else the value typed last.
    double number() const { return isTouched() ? value() : shownValue; }
    // What the box holds, read as finished: the number shown when untouched.
    TypedNumber typed() const;

    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& input) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;

signals:
    void refused(const QString& sentence);

private:
    QString bare(const QString& text) const;
    void tell(const QString& sentence) const;

    NumberRule numberRule;
    double shownValue = 0;
    QString shownText;
};

// The same for whole numbers, with the range of the box.
class WholeSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit WholeSpinBox(QWidget* parent = nullptr);

    // The caption that refusals name; the range is the box's own.
    void setField(const QString& caption);
    NumberRule rule() const;
    // What the box holds, read as finished.
    TypedNumber typed() const;

    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& input) const override;
    int valueFromText(const QString& text) const override;

signals:
    void refused(const QString& sentence);

private:
    QString bare(const QString& text) const;
    void tell(const QString& sentence) const;

    QString field;
};

} // namespace TB
