/*
 * Applies number rules to line edits and spin boxes and tells the user why a text is refused. The
 * spin boxes strip prefix and suffix, let readTypedNumber judge the text and emit refused, which
 * their constructors connect to showRefusal; setNumberRule does the same for a line edit's
 * validator. showRefusal keeps one bubble per window and shows one at a time. Before taking a
 * value, a form can ask numberRefusal, or HeldRefusals for the rows of a table.
 */
#include "TB/foundation/gui/NumberFields.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

namespace TB {

namespace {
// A tool tip goes at the release of the very key it speaks of; this stays to be read.
class RefusalBubble : public QLabel
{
public:
    explicit RefusalBubble(QWidget* window) : QLabel(window, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    {
        setObjectName(QStringLiteral("tbRefusalBubble"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setWordWrap(true);
        setPalette(QToolTip::palette());
        setFont(QToolTip::font());
        setAutoFillBackground(true);
        setFrameStyle(QFrame::Box | QFrame::Plain);
        setMargin(4);
        expiry.setSingleShot(true);
        connect(&expiry, &QTimer::timeout, this, &QWidget::hide);
    }

    // Shows the sentence under the area (global coordinates). While the user types on in the
    // field it stays, however fast the next key comes; it goes when the focus leaves the field.
    void say(const QString& sentence, const QRect& under, QWidget* field)
    {
        setText(sentence);
        // The text's width plus margin and frame on both sides and 8 spare pixels: a text of 300
        // with a frame of 1 gives 318, while one of 600 is held to 440 and wraps.
        const int natural = fontMetrics().horizontalAdvance(sentence) + 2 * (margin() + frameWidth()) + 8;
        setFixedWidth(qMin(natural, widest));
        // The height depends on the wrapped width, so the width must be fixed first.
        setFixedHeight(heightForWidth(width()));
        QPoint at = under.bottomLeft() + QPoint(0, 2);
        if (const QScreen* screen = QApplication::screenAt(under.center())) {
            const QRect room = screen->availableGeometry();
            // The bubble is kept within the screen from left to right. The inner qMax keeps the
            // upper bound from falling below the lower one when the bubble is wider than the
            // screen.
            at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - width())));
            // Without room below the field, the bubble goes above it.
            if (at.y() + height() > room.bottom())
                at.setY(under.top() - height() - 2);
        }
        move(at);
        show();
        // Longer sentences stay longer, from 5 to 15 seconds: 20 characters reach the lower bound,
        // 100 give 9 seconds. Starting again restarts the time for a repeated refusal.
        expiry.start(qBound(5000, 3000 + 60 * int(sentence.size()), 15000));
        // The bubble serves all fields of its window, so it must stop watching the field it spoke
        // of before.
        disconnect(focusLeft);
        // A refusal said as the field closes (its focus already gone) stays its time.
        if (holdsFocus(field))
            focusLeft = connect(qApp, &QApplication::focusChanged, this, [this, watched = QPointer<QWidget>(field)] {
                // A field deleted meanwhile leaves watched null, which counts as focus lost and
                // hides the bubble.
                if (!holdsFocus(watched))
                    hide();
            });
    }

private:
    static bool holdsFocus(const QWidget* field)
    {
        const QWidget* focus = QApplication::focusWidget();
        return field && focus && (focus == field || field->isAncestorOf(focus));
    }

    static constexpr int widest = 440;
    QTimer expiry;
    QMetaObject::Connection focusLeft;
};

// The bubble shown last in the whole program, whichever window owns it. It is deleted with its
// window, and the pointer then turns null.
QPointer<RefusalBubble> currentBubble;
} // namespace

void showRefusal(QWidget* anchor, const QString& sentence)
{
    if (!anchor || sentence.isEmpty() || !anchor->isVisible())
        return;
    QWidget* window = anchor->window();
    // RefusalBubble has no Q_OBJECT, so a search by type alone would match any QLabel; the object
    // name picks out the bubble.
    auto* bubble = window->findChild<RefusalBubble*>(QStringLiteral("tbRefusalBubble"), Qt::FindDirectChildrenOnly);
    if (!bubble)
        bubble = new RefusalBubble(window);
    if (currentBubble && currentBubble != bubble)
        currentBubble->hide();
    currentBubble = bubble;
    bubble->say(sentence, QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()), anchor);
}

QString shownRefusal() { return currentBubble && currentBubble->isVisible() ? currentBubble->text() : QString(); }

// An empty result means that nothing is refused, which is also the answer for an editor of another
// kind or a line edit without a NumberValidator.
QString numberRefusal(const QWidget* editor)
{
    if (const auto* whole = qobject_cast<const WholeSpinBox*>(editor))
        return whole->typed().refusal;
    if (const auto* number = qobject_cast<const NumberSpinBox*>(editor))
        return number->typed().refusal;
    if (const auto* edit = qobject_cast<const QLineEdit*>(editor))
        if (const auto* validator = qobject_cast<const NumberValidator*>(edit->validator()))
            return readTypedNumber(edit->text(), validator->rule(), true).refusal;
    return QString();
}

// Keeps one refusal per row: a new one replaces the row's earlier sentence, and an accepted text
// removes it. True tells the caller that the text was refused.
bool HeldRefusals::refuse(QWidget* editor, int row)
{
    const QString refused = numberRefusal(editor);
    if (refused.isEmpty()) {
        refusals.remove(row);
        return false;
    }
    refusals.insert(row, refused);
    showRefusal(editor, refused);
    return true;
}

NumberValidator* setNumberRule(QLineEdit* edit, const NumberRule& rule)
{
    // The line edit owns the validator, so the returned pointer is valid no longer than the edit.
    auto* validator = new NumberValidator(rule, edit);
    edit->setValidator(validator);
    QObject::connect(validator, &NumberValidator::refused, edit,
                     [edit](const QString& sentence) { showRefusal(edit, sentence); });
    return validator;
}

namespace {
// Removes each affix once if present, then the outer blanks: with the suffix " %", both "12 %" and
// "12" give "12".
QString withoutAffixes(const QString& text, const QString& prefix, const QString& suffix)
{
    QString bare = text;
    if (!prefix.isEmpty() && bare.startsWith(prefix))
        bare.remove(0, prefix.size());
    if (!suffix.isEmpty() && bare.endsWith(suffix))
        bare.chop(suffix.size());
    return bare.trimmed();
}

QValidator::State stateOf(const TypedNumber& typed)
{
    switch (typed.state) {
    case TypedNumber::Number:
        return QValidator::Acceptable;
    case TypedNumber::Incomplete:
        return QValidator::Intermediate;
    case TypedNumber::Refused:
        break;
    }
    // Invalid makes the editor reject the change, so the text before the keystroke stays.
    return QValidator::Invalid;
}
} // namespace

NumberSpinBox::NumberSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    setRule(NumberRules::anyNumber());
    connect(this, &NumberSpinBox::refused, this, [this](const QString& sentence) { showRefusal(this, sentence); });
}

void NumberSpinBox::setRule(const NumberRule& rule)
{
    // The rule is stored first because setDecimals redraws the text through textFromValue, which
    // reads it. The decimals come before the range, as the spin box rounds its limits to them.
    numberRule = rule;
    setDecimals(rule.decimals);
    setRange(rule.minimum, rule.maximum);
}

void NumberSpinBox::showNumber(double value)
{
    // The exact value is kept beside the text because the spin box rounds its own: 12.3456 shown
    // with two decimals still comes back from typed as 12.3456 while the text is unchanged.
    shownValue = value;
    setValue(value);
    shownText = text();
}

// Before the first showNumber there is no text to compare with, so the field counts as touched.
// Typing the shown text again counts as untouched.
bool NumberSpinBox::isTouched() const { return shownText.isNull() || text() != shownText; }

TypedNumber NumberSpinBox::typed() const
{
    if (!isTouched())
        return {TypedNumber::Number, shownValue, QString()};
    return readTypedNumber(bare(text()), numberRule, true);
}

QValidator::State NumberSpinBox::validate(QString& text, int&) const
{
    const TypedNumber typed = readTypedNumber(bare(text), numberRule, false);
    if (typed.state == TypedNumber::Refused)
        tell(typed.refusal);
    return stateOf(typed);
}

// Reports why the finished text is no number but leaves the input as it is; nothing is corrected
// here.
void NumberSpinBox::fixup(QString& input) const
{
    const TypedNumber typed = readTypedNumber(bare(input), numberRule, true);
    if (!typed.isNumber())
        tell(typed.refusal);
}

double NumberSpinBox::valueFromText(const QString& text) const
{
    const TypedNumber typed = readTypedNumber(bare(text), numberRule, true);
    // A text that is no number keeps the present value instead of turning into 0.
    return typed.isNumber() ? typed.value : value();
}

QString NumberSpinBox::textFromValue(double value) const
{
    // Shows no more decimals than the rule lets the user type.
    return typedNumberText(value, qMin(numberRule.shownDecimals, numberRule.decimals));
}

QString NumberSpinBox::bare(const QString& text) const { return withoutAffixes(text, prefix(), suffix()); }

void NumberSpinBox::tell(const QString& sentence) const
{
    // validate and fixup are const in the spin box; telling changes nothing of it.
    emit const_cast<NumberSpinBox*>(this)->refused(sentence);
}

WholeSpinBox::WholeSpinBox(QWidget* parent) : QSpinBox(parent)
{
    connect(this, &WholeSpinBox::refused, this, [this](const QString& sentence) { showRefusal(this, sentence); });
}

void WholeSpinBox::setField(const QString& caption) { field = caption; }

// Built at each call from the present limits and caption, so a later setRange or setField takes
// effect at once.
NumberRule WholeSpinBox::rule() const { return NumberRules::whole(minimum(), maximum()).named(field); }

// Reads the text each time, not value(), which may still hold the number from before a refused
// text.
TypedNumber WholeSpinBox::typed() const { return readTypedNumber(bare(text()), rule(), true); }

QValidator::State WholeSpinBox::validate(QString& text, int&) const
{
    const TypedNumber typed = readTypedNumber(bare(text), rule(), false);
    if (typed.state == TypedNumber::Refused)
        tell(typed.refusal);
    return stateOf(typed);
}

void WholeSpinBox::fixup(QString& input) const
{
    const TypedNumber typed = readTypedNumber(bare(input), rule(), true);
    if (!typed.isNumber())
        tell(typed.refusal);
}

int WholeSpinBox::valueFromText(const QString& text) const
{
    const TypedNumber typed = readTypedNumber(bare(text), rule(), true);
    return typed.isNumber() ? int(typed.value) : value();
}

QString WholeSpinBox::bare(const QString& text) const { return withoutAffixes(text, prefix(), suffix()); }

void WholeSpinBox::tell(const QString& sentence) const { emit const_cast<WholeSpinBox*>(this)->refused(sentence); }

} // namespace TB
