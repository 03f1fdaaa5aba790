#include "TB/numbers/gui/NumberFields.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QStyleOptionViewItem>
#include <QToolTip>
#include <QVBoxLayout>
#include <functional>
#include <limits>

namespace TB {

namespace {
const char* const markName = "tbRefusalMark";
const char* const watchName = "tbNumberWatch";

// The sentence in the form, as wide as the field above it and as high as the sentence then
// wraps. Not a height-for-width item of the layout: the window's least height would be the
// sentence's at the least width, one word a line.
class RefusalLine : public QLabel
{
public:
    RefusalLine(QWidget* parent, const QWidget* field) : QLabel(parent), field(field)
    {
        setObjectName(QLatin1String("tbRefusalLine"));
        setProperty("tbRefusalOf", QVariant::fromValue(const_cast<QWidget*>(field)));
        setWordWrap(true);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        QPalette red = palette();
        red.setColor(QPalette::WindowText, QColor(QStringLiteral("#a00000")));
        setPalette(red);
    }

    // As high as the sentence wraps at the width the line was given (under a field of a grid
    // it spans the columns to the right of the field), or at the field's before that.
    QSize sizeHint() const override { return {0, heightForWidth(qMax(wrapWidth > 0 ? wrapWidth : field->width(), 120))}; }
    QSize minimumSizeHint() const override { return sizeHint(); }
    // A label with word wrap says it is one again with every text it is given.
    bool hasHeightForWidth() const override { return false; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // The width comes from the columns, not from the line: its height follows once.
        if (width() > 0 && width() != wrapWidth) {
            wrapWidth = width();
            updateGeometry();
        }
    }

private:
    const QWidget* field;
    int wrapWidth = 0;
};

// The sentence of a refused field and the tint, kept on the field (a child of it, gone with it).
class RefusalMark : public QObject
{
public:
    explicit RefusalMark(QWidget* field) : QObject(field), field(field)
    {
        setObjectName(QLatin1String(markName));
        field->installEventFilter(this);
    }
    // The line is the window's child, or the field's parent's: it goes with the field.
    ~RefusalMark() override { delete line.data(); }

    static RefusalMark* of(const QWidget* field)
    {
        return field ? static_cast<RefusalMark*>(field->findChild<QObject*>(QLatin1String(markName), Qt::FindDirectChildrenOnly))
                     : nullptr;
    }

    // Puts the field and the line under it into the field's place of its grid or box layout;
    // false when the field is in no such layout. The field keeps its parent, so its focus, its
    // tab order and what finds it by its layout stay as they were.
    bool placeInLayout()
    {
        if (inLayout)
            return true;
        QWidget* parent = field->parentWidget();
        QLayout* holder = parent ? layoutHolding(parent->layout()) : nullptr;
        auto* grid = qobject_cast<QGridLayout*>(holder);
        auto* box = qobject_cast<QBoxLayout*>(holder);
        if (!grid && !box)
            return false;
        const int index = holder->indexOf(field);
        delete line.data();
        line = new RefusalLine(parent, field);
        line->hide();
        if (grid) {
            // A row of its own under the field, from the field's column to the grid's last: a
            // sentence in a narrow column would wrap a word a line and push the form apart.
            int row = 0, at = 0, rows = 0, columns = 0;
            grid->getItemPosition(index, &row, &at, &rows, &columns);
            insertGridRow(grid, row + rows);
            grid->addWidget(line, row + rows, at, 1, grid->columnCount() - at);
        } else {
            auto* column = new QVBoxLayout;
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(1);
            const int stretch = box->stretch(index);
            delete box->takeAt(index);
            box->insertLayout(index, column, stretch);
            column->addWidget(field);
            column->addWidget(line);
        }
        inLayout = true;
        say();
        return true;
    }

    void setSentence(const QString& text, Tint tint)
    {
        sentence = text;
        const bool tinting = !text.isEmpty() && tint == Tint::Field;
        if (tinting && !tinted) {
            withoutStyleSheet([this] {
                ownPalette = field->testAttribute(Qt::WA_SetPalette);
                palette = field->palette();
                QPalette marked = field->palette();
                marked.setColor(QPalette::Base, refusalTint());
                field->setPalette(marked);
            });
            ownToolTip = field->toolTip();
            tinted = true;
        } else if (!tinting && tinted) {
            withoutStyleSheet([this] { field->setPalette(ownPalette ? palette : QPalette()); });
            field->setToolTip(ownToolTip);
            tinted = false;
        }
        if (tinted)
            field->setToolTip(text);
        say();
    }

    QString sentence;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            say();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // A style sheet keeps the palette the field had when it got the sheet and gives it back when
    // the sheet goes (a window marking the field with a border): the palette is changed with the
    // sheet set aside, so that the one kept is the one meant now.
    template <typename Change>
    void withoutStyleSheet(Change change)
    {
        const QString sheet = field->styleSheet();
        if (!sheet.isEmpty())
            field->setStyleSheet(QString());
        change();
        if (!sheet.isEmpty())
            field->setStyleSheet(sheet);
    }

    // Moves every item from the row down by one (an item reaching over it grows by one), with
    // the rows' stretch and least height; the row is left empty.
    static void insertGridRow(QGridLayout* grid, int at)
    {
        struct Placed
        {
            QLayoutItem* item;
            int row, column, rows, columns;
        };
        QList<Placed> moved;
        for (int i = grid->count() - 1; i >= 0; --i) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(i, &row, &column, &rows, &columns);
            if (row >= at)
                moved.append({grid->takeAt(i), row + 1, column, rows, columns});
            else if (row + rows > at)
                moved.append({grid->takeAt(i), row, column, rows + 1, columns});
        }
        for (int r = grid->rowCount() - 1; r >= at; --r) {
            grid->setRowStretch(r + 1, grid->rowStretch(r));
            grid->setRowMinimumHeight(r + 1, grid->rowMinimumHeight(r));
        }
        grid->setRowStretch(at, 0);
        grid->setRowMinimumHeight(at, 0);
        for (auto it = moved.crbegin(); it != moved.crend(); ++it)
            grid->addItem(it->item, it->row, it->column, it->rows, it->columns, it->item->alignment());
    }

    QLayout* layoutHolding(QLayout* layout) const
    {
        if (!layout)
            return nullptr;
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem* item = layout->itemAt(i);
            if (item->widget() == field)
                return layout;
            if (QLayout* inner = layoutHolding(item->layout()))
                return inner;
        }
        return nullptr;
    }

    // Shows the sentence where it belongs, or hides it.
    void say()
    {
        const bool shown = !sentence.isEmpty() && field->isVisible();
        if (inLayout) {
            line->setText(sentence);
            line->setVisible(!sentence.isEmpty() && !field->isHidden());
            // Wrapped anew at the field's width.
            line->updateGeometry();
            return;
        }
        if (!shown) {
            if (line)
                line->hide();
            return;
        }
        QWidget* window = field->window();
        if (!line || line->parentWidget() != window) {
            delete line.data();
            line = new QLabel(window);
            line->setObjectName(QLatin1String("tbRefusalLine"));
            line->setProperty("tbRefusalOf", QVariant::fromValue(field));
            line->setWordWrap(true);
            line->setPalette(QToolTip::palette());
            line->setAutoFillBackground(true);
            line->setFrameStyle(QFrame::Box | QFrame::Plain);
            line->setMargin(3);
            line->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
        line->setText(sentence);
        // Under the field, at least wide enough to read, within the window.
        const int width = qMin(qMax(field->width(), 260), qMax(120, window->width()));
        line->setFixedWidth(width);
        line->setFixedHeight(line->heightForWidth(width));
        QPoint at = field->mapTo(window, QPoint(0, field->height() + 1));
        at.setX(qBound(0, at.x(), qMax(0, window->width() - width)));
        if (at.y() + line->height() > window->height())
            at.setY(field->mapTo(window, QPoint(0, 0)).y() - line->height() - 1);
        line->move(at);
        line->show();
        line->raise();
    }

    QWidget* field;
    QPointer<QLabel> line;
    bool inLayout = false;
    bool tinted = false;
    bool ownPalette = false;
    QPalette palette;
    QString ownToolTip;
};
} // namespace

// Follows what the user types into a number field: a text that no more keys can make a number of
// the field is marked at once, one left unfinished when the field is left or Return is pressed
// too. A spin box is kept from putting its value's text back over a text that is no number when
// it is left, hidden, shown again or Return is pressed: the text stays as typed.
class TypedNumberWatch : public QObject
{
public:
    using Reader = std::function<TypedNumber(bool finished)>;

    TypedNumberWatch(QWidget* field, QLineEdit* edit, Reader read)
        : QObject(field), field(field), edit(edit), read(std::move(read)), box(qobject_cast<QAbstractSpinBox*>(field))
    {
        setObjectName(QLatin1String(watchName));
        connect(edit, &QLineEdit::textEdited, this, [this](const QString& text) {
            edited = text;
            judge(false);
        });
        connect(edit, &QLineEdit::textChanged, this, &TypedNumberWatch::textSet);
        field->installEventFilter(this);
        // A spin box puts its value's text in with the line edit's signals blocked; the line
        // edit repaints whatever put the text in.
        if (box)
            edit->installEventFilter(this);
    }

    // A text set by the program (a value shown) is no typing of the user's.
    void textSet(const QString& text)
    {
        if (text == edited || (edited.isNull() && shownRefusal(field).isEmpty()))
            return;
        edited = QString();
        showRefusal(field, QString());
    }

    static TypedNumberWatch* of(const QWidget* field)
    {
        return field ? static_cast<TypedNumberWatch*>(
                           field->findChild<QObject*>(QLatin1String(watchName), Qt::FindDirectChildrenOnly))
                     : nullptr;
    }

    // The text stands as the user's (typed, or shown again as typed before).
    bool isTyped() const { return !edited.isNull() && edit->text() == edited; }
    // Puts a text the user typed before back, as the user's, refused as it was.
    void showTyped(const QString& text)
    {
        edit->setText(text);
        edited = edit->text();
        judge(true);
    }
    // A text of the user's that is no number of the field.
    bool holds() const { return isTyped() && !read(true).isNumber(); }

    void judge(bool finished)
    {
        if (!isTyped())
            return;
        const TypedNumber typed = read(finished);
        showRefusal(field, typed.state == TypedNumber::Refused || (finished && !typed.isNumber()) ? typed.refusal : QString());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == edit && watched != field) {
            // Not while painting: the mark changes the palette.
            if (event->type() == QEvent::Paint && !edited.isNull() && edit->text() != edited)
                QMetaObject::invokeMethod(
                    this, [this] { textSet(edit->text()); }, Qt::QueuedConnection);
            return false;
        }
        switch (event->type()) {
        case QEvent::FocusOut:
            judge(true);
            if (box && holds()) {
                QCoreApplication::sendEvent(edit, event);
                box->update();
                emit box->editingFinished();
                return true;
            }
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter)
                break;
            judge(true);
            if (box && holds()) {
                emit box->editingFinished();
                return true;
            }
            break;
        }
        case QEvent::Hide:
        case QEvent::Show:
            return box && holds();
        default:
            break;
        }
        return false;
    }

private:
    QWidget* field;
    QLineEdit* edit;
    Reader read;
    QAbstractSpinBox* box;
    QString edited;
};

void showRefusal(QWidget* field, const QString& sentence, Tint tint)
{
    if (!field)
        return;
    RefusalMark* mark = RefusalMark::of(field);
    if (!mark && sentence.isEmpty())
        return;
    if (!mark)
        mark = new RefusalMark(field);
    mark->setSentence(sentence, tint);
}

QString shownRefusal(const QWidget* field)
{
    const RefusalMark* mark = RefusalMark::of(field);
    return mark ? mark->sentence : QString();
}

void prepareRefusalLine(QWidget* field)
{
    if (!field)
        return;
    RefusalMark* mark = RefusalMark::of(field);
    if (!mark)
        mark = new RefusalMark(field);
    mark->placeInLayout();
}

QColor refusalTint()
{
    static const QColor tint(QStringLiteral("#f8cfcf"));
    return tint;
}

QString numberRefusal(const QWidget* editor)
{
    if (const auto* whole = qobject_cast<const WholeSpinBox*>(editor))
        return whole->typed().refusal;
    if (const auto* number = qobject_cast<const NumberSpinBox*>(editor))
        return number->typed().refusal;
    if (const auto* edit = qobject_cast<const QLineEdit*>(editor)) {
        const auto* validator = qobject_cast<const NumberValidator*>(edit->validator());
        const TypedNumberWatch* watch = TypedNumberWatch::of(edit);
        if (validator && watch && watch->isTyped())
            return readTypedNumber(edit->text(), validator->rule(), true).refusal;
    }
    return QString();
}

QWidget* firstRefusedNumber(std::initializer_list<QWidget*> fields, QString& sentence)
{
    for (QWidget* field : fields) {
        sentence = numberRefusal(field);
        if (!sentence.isEmpty())
            return field;
    }
    return nullptr;
}

QString typedTextOf(const QWidget* editor)
{
    if (const auto* whole = qobject_cast<const WholeSpinBox*>(editor))
        return whole->typedText();
    if (const auto* number = qobject_cast<const NumberSpinBox*>(editor))
        return number->typedText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(editor))
        return edit->text();
    return QString();
}

void showTypedText(QWidget* editor, const QString& text)
{
    if (auto* whole = qobject_cast<WholeSpinBox*>(editor)) {
        whole->showTyped(text);
    } else if (auto* number = qobject_cast<NumberSpinBox*>(editor)) {
        number->showTyped(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        if (TypedNumberWatch* watch = TypedNumberWatch::of(edit))
            watch->showTyped(text);
        else
            edit->setText(text);
    }
}

QString HeldRefusals::sentences() const
{
    QStringList lines;
    for (const Held& one : held)
        lines << one.sentence;
    return lines.join(QLatin1Char('\n'));
}

bool HeldRefusals::refuse(QWidget* editor, int row)
{
    const QString refused = numberRefusal(editor);
    if (refused.isEmpty()) {
        held.remove(row);
        return false;
    }
    held.insert(row, {typedTextOf(editor), refused});
    showRefusal(editor, refused);
    return true;
}

bool HeldRefusals::paint(QPainter* painter, const QStyleOptionViewItem& option, int row) const
{
    const auto it = held.constFind(row);
    if (it == held.cend())
        return false;
    painter->save();
    painter->fillRect(option.rect, refusalTint());
    painter->setPen(option.palette.color(QPalette::Text));
    painter->setFont(option.font);
    const QRect area = option.rect.adjusted(3, 0, -3, 0);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(it->text, Qt::ElideRight, area.width()));
    painter->restore();
    return true;
}

NumberValidator::NumberValidator(const NumberRule& rule, QObject* parent) : QValidator(parent), numberRule(rule) {}

QValidator::State NumberValidator::validate(QString& input, int&) const
{
    // Never Invalid: the line edit would drop the key and keep the keys around it, making a
    // number nobody typed.
    return readTypedNumber(input, numberRule, false).isNumber() ? Acceptable : Intermediate;
}

NumberValidator* setNumberRule(QLineEdit* edit, const NumberRule& rule)
{
    auto* validator = new NumberValidator(rule, edit);
    edit->setValidator(validator);
    delete TypedNumberWatch::of(edit);
    new TypedNumberWatch(edit, edit,
                         [edit, validator](bool finished) { return readTypedNumber(edit->text(), validator->rule(), finished); });
    prepareRefusalLine(edit);
    return validator;
}

namespace {
QString withoutAffixes(const QString& text, const QString& prefix, const QString& suffix)
{
    QString bare = text;
    if (!prefix.isEmpty() && bare.startsWith(prefix))
        bare.remove(0, prefix.size());
    if (!suffix.isEmpty() && bare.endsWith(suffix))
        bare.chop(suffix.size());
    return bare.trimmed();
}

// Never Invalid: the box would drop the key and keep the keys around it.
QValidator::State stateOf(const TypedNumber& typed)
{
    return typed.isNumber() ? QValidator::Acceptable : QValidator::Intermediate;
}
} // namespace

NumberSpinBox::NumberSpinBox(QWidget* parent) : QDoubleSpinBox(parent)
{
    watch = new TypedNumberWatch(this, lineEdit(), [this](bool finished) {
        return isTouched() ? readTypedNumber(bare(text()), numberRule, finished)
                           : TypedNumber{TypedNumber::Number, shownValue, {}};
    });
    connect(this, &QDoubleSpinBox::textChanged, watch, &TypedNumberWatch::textSet);
    setRule(NumberRules::anyNumber());
}

void NumberSpinBox::setRule(const NumberRule& rule)
{
    numberRule = rule;
    // The box holds its number with every decimal: the rule decides what is typed and the one
    // rounding of every figure how it is written (textFromValue), not the spin box's own rounding
    // of the double, which would open 0.00000000015 as 0,0000000001.
    setDecimals(std::numeric_limits<double>::max_exponent10 + std::numeric_limits<double>::digits10);
    setRange(rule.minimum, rule.maximum);
    prepareRefusalLine(this);
}

void NumberSpinBox::showNumber(double value)
{
    shownValue = value;
    // A stored number beyond what can be typed (a return's negative quantity) shows as it is.
    if (value < minimum() || value > maximum())
        setRange(qMin(minimum(), value), qMax(maximum(), value));
    setValue(value);
    shownText = text();
}

void NumberSpinBox::showTyped(const QString& text) { watch->showTyped(prefix() + text + suffix()); }

bool NumberSpinBox::isTouched() const { return shownText.isNull() || text() != shownText; }

TypedNumber NumberSpinBox::typed() const
{
    if (!isTouched())
        return {TypedNumber::Number, shownValue, QString()};
    return readTypedNumber(bare(text()), numberRule, true);
}

QString NumberSpinBox::typedText() const { return bare(text()); }

QValidator::State NumberSpinBox::validate(QString& text, int&) const
{
    return stateOf(readTypedNumber(bare(text), numberRule, false));
}

void NumberSpinBox::fixup(QString&) const
{
    // Nothing is taken out of what was typed (the base drops group separators).
}

double NumberSpinBox::valueFromText(const QString& text) const
{
    const TypedNumber typed = readTypedNumber(bare(text), numberRule, true);
    return typed.isNumber() ? typed.value : value();
}

QString NumberSpinBox::textFromValue(double value) const { return typedNumberText(value, numberRule); }

QAbstractSpinBox::StepEnabled NumberSpinBox::stepEnabled() const
{
    // Stepping would put a number over the text typed.
    return watch->holds() ? StepNone : QDoubleSpinBox::stepEnabled();
}

QString NumberSpinBox::bare(const QString& text) const { return withoutAffixes(text, prefix(), suffix()); }

WholeSpinBox::WholeSpinBox(QWidget* parent) : QSpinBox(parent)
{
    watch =
        new TypedNumberWatch(this, lineEdit(), [this](bool finished) { return readTypedNumber(bare(text()), rule(), finished); });
    connect(this, &QSpinBox::textChanged, watch, &TypedNumberWatch::textSet);
}

void WholeSpinBox::setField(const QString& caption)
{
    field = caption;
    prepareRefusalLine(this);
}

NumberRule WholeSpinBox::rule() const { return NumberRules::whole(minimum(), maximum()).named(field); }

void WholeSpinBox::showTyped(const QString& text) { watch->showTyped(prefix() + text + suffix()); }

TypedNumber WholeSpinBox::typed() const { return readTypedNumber(bare(text()), rule(), true); }

QString WholeSpinBox::typedText() const { return bare(text()); }

QValidator::State WholeSpinBox::validate(QString& text, int&) const
{
    return stateOf(readTypedNumber(bare(text), rule(), false));
}

void WholeSpinBox::fixup(QString&) const
{
    // Nothing is taken out of what was typed (the base drops group separators).
}

int WholeSpinBox::valueFromText(const QString& text) const
{
    const TypedNumber typed = readTypedNumber(bare(text), rule(), true);
    return typed.isNumber() ? int(typed.value) : value();
}

QAbstractSpinBox::StepEnabled WholeSpinBox::stepEnabled() const { return watch->holds() ? StepNone : QSpinBox::stepEnabled(); }

QString WholeSpinBox::bare(const QString& text) const { return withoutAffixes(text, prefix(), suffix()); }

} // namespace TB
