/*
 * Edits the cells of a record table with a widget chosen per row, and writes back only what the
 * user changed. The view calls createEditor, then setEditorData, which fills the widget and stores
 * its visible state on it as a property, and later setModelData, which compares that state with
 * the present one. An untouched editor stores nothing; a changed one first passes the held
 * refusals and only then reaches the row's store function. Refused texts are kept by row number,
 * and loading, storing and painting all consult them.
 */
#include "TB/listframework/gui/FieldEditorDelegate.h"

#include "TB/listframework/Numbers.h"
#include "TB/numbers/gui/NumberFields.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace TB {

namespace {
// The opening state is a dynamic property of the editor itself, so it goes away with the widget
// and also works for editors that another delegate made.
const char* const openedState = "tbOpenedState";

// What the user sees in an editor; equal before and after means untouched.
QVariant editorState(const QWidget* editor)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(editor))
        return edit->text();
    // The text is compared, not the value, so a half typed or unreadable number counts as a change
    // too.
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(editor))
        return spin->text();
    // An editable combo box may hold a typed text that is no entry (yet).
    if (const auto* combo = qobject_cast<const QComboBox*>(editor))
        return combo->isEditable() ? QVariant(combo->currentText()) : QVariant(combo->currentIndex());
    if (const auto* text = qobject_cast<const QTextEdit*>(editor))
        return text->toPlainText();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(editor))
        return text->toPlainText();
    // A check box is its tick; a push button (a picker beside a cell) holds nothing typed.
    if (const auto* button = qobject_cast<const QAbstractButton*>(editor))
        return button->isCheckable() ? QVariant(button->isChecked()) : QVariant(button->text());
    // A check list: which entries are ticked.
    if (const auto* list = qobject_cast<const QListWidget*>(editor)) {
        // With three entries, the first and the last ticked, this gives 2, 0, 2, the numbers of
        // Qt::Checked and Qt::Unchecked.
        QVariantList ticks;
        for (int i = 0; i < list->count(); ++i)
            ticks << int(list->item(i)->checkState());
        return ticks;
    }
    // Setting an invalid variant as a dynamic property leaves none behind, so an editor of another
    // kind has no known opening, counts as changed and is stored each time.
    return QVariant();
}

// The value an editor starts from: the edit role where the model gives one (a number shown as
// formatted text), else what is shown.
QVariant editValue(const QModelIndex& index)
{
    const QVariant value = index.data(Qt::EditRole);
    return value.isValid() ? value : index.data(Qt::DisplayRole);
}
}

bool cellEditorChanged(const QWidget* editor)
{
    const QVariant opened = editor->property(openedState);
    return !opened.isValid() || opened != editorState(editor);
}

void rememberCellEditorOpening(QWidget* editor)
{
    // The first state wins: a later call would otherwise take what the user has typed meanwhile
    // for the opening state, and the change would go unnoticed.
    if (!editor->property(openedState).isValid())
        editor->setProperty(openedState, editorState(editor));
}

RowEditor RowEditor::lineEdit(const QValidator* validator, QLineEdit::EchoMode echo)
{
    return {[validator, echo](QWidget* parent) {
                auto* edit = new QLineEdit(parent);
                // No line edit takes a control character (a pasted NUL or line break).
                edit->setValidator(validator ? validator : &KM::sharedTextValidator);
                edit->setEchoMode(echo);
                return static_cast<QWidget*>(edit);
            },
            [](QWidget* editor, const QModelIndex& index) {
                static_cast<QLineEdit*>(editor)->setText(index.data(Qt::DisplayRole).toString());
            },
            [](QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) {
                model->setData(index, static_cast<QLineEdit*>(editor)->text(), Qt::EditRole);
            }};
}

namespace {
// Each row of the table is one field, so the vertical header names it; both spin boxes pass this
// name on for the sentence of a refusal.
QString rowCaption(const QModelIndex& index) { return index.model()->headerData(index.row(), Qt::Vertical).toString(); }
}

RowEditor RowEditor::spinBox(int minimum, int maximum)
{
    return {[minimum, maximum](QWidget* parent) {
                auto* spin = new WholeSpinBox(parent);
                spin->setRange(minimum, maximum);
                return static_cast<QWidget*>(spin);
            },
            [](QWidget* editor, const QModelIndex& index) {
                auto* spin = static_cast<WholeSpinBox*>(editor);
                spin->setField(rowCaption(index));
                // With a range of 0 to 100 and a stored 250 the box cannot show the value. The
                // opening state is taken from what it does show, so closing it untouched leaves
                // 250 in the model.
                spin->setValue(index.data(Qt::DisplayRole).toInt());
            },
            [](QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) {
                model->setData(index, int(static_cast<WholeSpinBox*>(editor)->typed().value), Qt::EditRole);
            }};
}

RowEditor RowEditor::doubleSpinBox(const NumberRule& rule)
{
    return {[](QWidget* parent) { return static_cast<QWidget*>(new NumberSpinBox(parent)); },
            [rule](QWidget* editor, const QModelIndex& index) {
                auto* spin = static_cast<NumberSpinBox*>(editor);
                // The rule gets its name here and not in create, because only the index knows the
                // row's caption.
                spin->setRule(rule.named(rowCaption(index)));
                // The edit role matters here: a display text such as "1,50" would convert to 0,
                // since QVariant reads numbers with a decimal point only.
                spin->showNumber(editValue(index).toDouble());
            },
            [](QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) {
                model->setData(index, static_cast<NumberSpinBox*>(editor)->typed().value, Qt::EditRole);
            }};
}

RowEditor RowEditor::codeComboBox(const QMap<int, QString>& names)
{
    // The names are captured by value, so the caller's map need not outlive the editor. QMap runs
    // through its keys in ascending order, which puts the entries in code order.
    return comboBox([names]() {
        QList<QPair<QString, QVariant>> entries;
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            entries.append({it.value(), it.key()});
        return entries;
    });
}

RowEditor RowEditor::comboBox(Entries entries)
{
    return {[entries](QWidget* parent) {
                auto* combo = new QComboBox(parent);
                combo->setEditable(false);
                for (const auto& [text, id] : entries())
                    combo->addItem(text, id);
                return static_cast<QWidget*>(combo);
            },
            [](QWidget* editor, const QModelIndex& index) {
                auto* combo = static_cast<QComboBox*>(editor);
                // The search gives -1 for an id without an entry, say 7 among 1 to 3. The box then
                // shows no choice, and store writes nothing until the user picks one.
                combo->setCurrentIndex(combo->findData(index.data(Qt::UserRole)));
            },
            [](QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) {
                auto* combo = static_cast<QComboBox*>(editor);
                if (combo->currentIndex() >= 0)
                    model->setData(index, combo->currentData(), Qt::UserRole);
            }};
}

FieldEditorDelegate::FieldEditorDelegate(QObject* parent) : QItemDelegate(parent) {}

FieldEditorDelegate::FieldEditorDelegate(QList<RowEditor> rows, QObject* parent) : QItemDelegate(parent), rows(std::move(rows)) {}

// The pointer leads into rows and holds only until setRows replaces them, so callers use it at
// once and do not keep it.
const RowEditor* FieldEditorDelegate::rowEditor(const QModelIndex& index) const
{
    if (index.column() != 0 || index.row() < 0 || index.row() >= rows.size())
        return nullptr;
    return &rows.at(index.row());
}

QWidget* FieldEditorDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    const RowEditor* row = rowEditor(index);
    if (row && row->create)
        return row->create(parent);
    auto* edit = new QLineEdit(parent);
    edit->setValidator(&KM::sharedTextValidator);
    return edit;
}

void FieldEditorDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const RowEditor* row = rowEditor(index);
    if (row && row->load)
        row->load(editor, index);
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        edit->setText(index.data(Qt::DisplayRole).toString());
    // A text typed before and not taken is typed on, refused as it was.
    if (refusals.holds(index.row()))
        showTypedText(editor, refusals.typedText(index.row()));
    // This overwrites an earlier state on purpose: the view calls setEditorData again when the
    // data changes under an open editor, and what was reloaded is then the untouched state.
    editor->setProperty(openedState, editorState(editor));
}

void FieldEditorDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const QVariant opened = editor->property(openedState);
    // A row with a held refusal goes on even when untouched. Its refused text was put back as the
    // opening state, so equality alone would pass for a stored value.
    if (opened.isValid() && opened == editorState(editor) && !refusals.holds(index.row()))
        return; // Left as it was shown: what is stored stays, as the user saw it.
    // Read before refuse, which can change the answer. Held before and not refused now means that
    // a readable number replaced the text, and the dialog must hear of that as well as of a new
    // refusal.
    const bool held = refusals.holds(index.row());
    const bool refused = refusals.refuse(editor, index.row());
    if (held || refused)
        emit const_cast<FieldEditorDelegate*>(this)->refusalsChanged();
    // The model keeps its former value; the refused text lives only in refusals.
    if (refused)
        return;
    const RowEditor* row = rowEditor(index);
    if (row && row->store)
        row->store(editor, model, index);
    else if (auto* edit = qobject_cast<QLineEdit*>(editor))
        model->setData(index, edit->text(), Qt::EditRole);
}

void FieldEditorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The text typed and not taken, as the cell holds it for the user to type on.
    if (index.column() == 0 && refusals.paint(painter, option, index.row()))
        return;
    QItemDelegate::paint(painter, option, index);
}

void FieldEditorDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // The editor covers the whole cell, whatever the size of the text in it.
    editor->setGeometry(option.rect);
}

} // namespace TB
