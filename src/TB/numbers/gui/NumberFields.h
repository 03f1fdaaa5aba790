#pragma once

#include "TB/numbers/TypedNumber.h"

#include <QColor>
#include <QDoubleSpinBox>
#include <QMap>
#include <QSpinBox>
#include <QValidator>
#include <initializer_list>

class QLineEdit;
class QPainter;
class QStyleOptionViewItem;

namespace TB {

class TypedNumberWatch;

// The validator of a line edit of numbers: every key stays as typed, and only a number of the
// rule is acceptable; the field says why another text is not (setNumberRule).
class NumberValidator : public QValidator
{
    Q_OBJECT

public:
    NumberValidator(const NumberRule& rule, QObject* parent);

    const NumberRule& rule() const { return numberRule; }
    State validate(QString& input, int& pos) const override;

private:
    NumberRule numberRule;
};

// Says why a field holds a text that is no value of it, for as long as the text stands: the field
// is tinted and the sentence shows in a line under it (in the field's layout; over the window
// under a field that has no layout, as a cell editor). An empty sentence takes both away.
// Tint::None leaves the field as it looks (a table whose cells carry their own mark).
enum class Tint { Field, None };
void showRefusal(QWidget* field, const QString& sentence, Tint tint = Tint::Field);
// The sentence shown beside the field; empty when none.
QString shownRefusal(const QWidget* field);
// Makes room for the sentence under the field in its layout, before the window is shown, so
// that the sentence becomes part of the form instead of covering the fields below it. Number
// fields do it when they get their rule.
void prepareRefusalLine(QWidget* field);
// The colour of a refused field or cell.
QColor refusalTint();

// Why the text a number box (or a line edit with a number rule) holds cannot be taken, read as
// finished; empty when it can, when the user has not typed into it, or for any other widget.
QString numberRefusal(const QWidget* editor);
// The first of the fields whose text cannot be taken (numberRefusal), with why; none when each
// can.
QWidget* firstRefusedNumber(std::initializer_list<QWidget*> fields, QString& sentence);
// What the user typed into a number editor (without the box's unit); empty for other widgets.
QString typedTextOf(const QWidget* editor);
// Shows again in a number editor what the user typed before and was not taken (a cell opened
// again), refused as it was.
void showTypedText(QWidget* editor, const QString& text);

// What the user typed into the number editors of an item view that is no number, by row: the
// record keeps its value, the cell shows the text as typed and marked, and the window's OK or
// save refuses naming the field until the row's number is typed again.
class HeldRefusals
{
public:
    // Holds the editor's text and says why under it when it is no number; false when it is one
    // (the row's text is then forgotten).
    bool refuse(QWidget* editor, int row);
    void forget(int row) { held.remove(row); }
    bool holds(int row) const { return held.contains(row); }
    QString typedText(int row) const { return held.value(row).text; }
    // Every sentence held, a line each by row; empty when none is held.
    QString sentences() const;
    // Paints the cell of a held row as the cell shows it: the typed text, marked. False for a
    // row that holds nothing.
    bool paint(QPainter* painter, const QStyleOptionViewItem& option, int row) const;

private:
    struct Held
    {
        QString text;
        QString sentence;
    };
    QMap<int, Held> held;
};

// Gives the line edit a validator of the rule and marks a text typed into it that is no number
// of the rule, as the field says why beside it.
NumberValidator* setNumberRule(QLineEdit* edit, const NumberRule& rule);

// A spin box of numbers with the decimals of a rule, shown as they are carried ("0,123456789",
// "2,00"), typed with a decimal comma or point. What the user types stays as typed: a text that is
// no number of the rule is marked with the sentence beside the box, and the box keeps it when it
// is left (the value stays the one before; typed() says why it cannot be taken).
class NumberSpinBox : public QDoubleSpinBox
{
    Q_OBJECT

public:
    explicit NumberSpinBox(QWidget* parent = nullptr);

    // Sets the range of the box too; the box keeps every decimal of its number.
    void setRule(const NumberRule& rule);
    const NumberRule& rule() const { return numberRule; }

    // Shows a stored value; typed() gives it back exactly, unrounded, while the user leaves it.
    void showNumber(double value);
    // Shows again what the user typed before and was not taken (a cell opened again), refused.
    void showTyped(const QString& text);
    bool isTouched() const;
    // The number the box holds: the one shown while untouched, else the value typed last.
    double number() const { return isTouched() ? value() : shownValue; }
    // What the box holds, read as finished: the number shown when untouched.
    TypedNumber typed() const;
    // The text typed, without the box's unit.
    QString typedText() const;

    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& input) const override;
    double valueFromText(const QString& text) const override;
    QString textFromValue(double value) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    QString bare(const QString& text) const;

    NumberRule numberRule;
    double shownValue = 0;
    QString shownText;
    TypedNumberWatch* watch;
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
    // Shows again what the user typed before and was not taken, refused.
    void showTyped(const QString& text);
    // What the box holds, read as finished.
    TypedNumber typed() const;
    // The text typed, without the box's unit.
    QString typedText() const;

    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& input) const override;
    int valueFromText(const QString& text) const override;

protected:
    StepEnabled stepEnabled() const override;

private:
    QString bare(const QString& text) const;

    QString field;
    TypedNumberWatch* watch;
};

} // namespace TB
