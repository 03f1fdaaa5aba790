#pragma once

#include "NumberTyping.h"
#include "TB/listframework/gui/AbstractItemEditorDlg.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <functional>

// Plays the user of the modal editor dialogs that a list window opens: whenever one is up,
// the action runs on it. An action that leaves the dialog open (a refused OK) is followed by
// closing it unsaved, as a Cancel the user agreed to, so that the list window's flow always ends.
class ModalDriver
{
public:
    using Action = std::function<void(TB::AbstractItemEditorDlg*)>;

    explicit ModalDriver(Action action) : action(std::move(action))
    {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this]() {
            auto* dialog = qobject_cast<TB::AbstractItemEditorDlg*>(QApplication::activeModalWidget());
            if (!dialog || busy)
                return;
            busy = true;
            ++shown;
            titles << dialog->windowTitle();
            okEnabled << dialog->buttonBox->button(QDialogButtonBox::Ok)->isEnabled();
            this->action(dialog);
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
            busy = false;
        });
        timer.start();
    }

    int shown = 0;
    QStringList titles;
    QList<bool> okEnabled;

private:
    Action action;
    QTimer timer;
    bool busy = false;
};

// Writes a value into the row of the editor's one-record table.
inline void setField(TB::AbstractItemEditorDlg* dialog, int row, const QVariant& value, int role = Qt::EditRole)
{
    QAbstractItemModel* model = dialog->tviewItemEditor->model();
    model->setData(model->index(row, 0), value, role);
}

// Presses OK as a user does: a disabled button cannot be pressed.
inline void pressOk(TB::AbstractItemEditorDlg* dialog)
{
    QPushButton* ok = dialog->buttonBox->button(QDialogButtonBox::Ok);
    if (ok->isEnabled())
        ok->click();
}

// Opens the editor of a row as a click on it does, types into it as a user does (everything
// selected, then the keys, or the text pasted at once) and presses OK: what the number field
// showed and said, whether the dialog was accepted, and, when it was not, what the table says
// under itself and what the row's editor shows when it is opened again.
struct TypedAtOk
{
    TypedInto typed;
    bool accepted = false;
    QString underTable;
    QString reopened;
};
inline TypedAtOk typeIntoRowAndOk(TB::AbstractItemEditorDlg* dialog, int row, const QString& keys, bool paste)
{
    TypedAtOk result;
    QTableView* view = dialog->tviewItemEditor;
    const QModelIndex cell = view->model()->index(row, 0);
    // Making the cell current opens its editor, as the dialog's edit triggers say.
    view->setCurrentIndex(cell);
    QWidget* editor = view->indexWidget(cell);
    if (!editor)
        return result;
    result.typed = typeInto(editor, keys, paste);
    pressOk(dialog);
    result.accepted = dialog->result() == QDialog::Accepted;
    if (result.accepted)
        return result;
    result.underTable = TB::shownRefusal(view);
    view->setCurrentIndex(cell);
    if (QWidget* again = view->indexWidget(cell))
        result.reopened = TB::typedTextOf(again);
    return result;
}
