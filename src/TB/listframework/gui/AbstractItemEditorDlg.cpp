#include "TB/listframework/gui/AbstractItemEditorDlg.h"

#include "TB/foundation/MessageService.h"
#include "TB/listframework/gui/FieldEditorDelegate.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>

namespace TB {

AbstractItemEditorDlg::AbstractItemEditorDlg(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
}

void AbstractItemEditorDlg::setModified(bool value)
{
    if (value == modified)
        return;
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(value);
    modified = value;
}

bool AbstractItemEditorDlg::isModified() { return modified; }

void AbstractItemEditorDlg::setModel(QAbstractItemModel* model)
{
    tviewItemEditor->setModel(model);
    if (model && model->columnCount() == 1)
        tviewItemEditor->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void AbstractItemEditorDlg::accept()
{
    // Moving the current cell away commits and closes a cell editor that is still open,
    // also one on the first row, so that validate sees what the user typed.
    tviewItemEditor->setCurrentIndex(QModelIndex());
    tviewItemEditor->selectRow(0);
    // A number that was not taken leaves the record as it was, which the user did not choose.
    const auto* fields = qobject_cast<const FieldEditorDelegate*>(tviewItemEditor->itemDelegate());
    QString error = fields ? fields->refusal() : QString();
    if (!error.isEmpty() || !validate(error)) {
        // Input to correct: a warning, as the title says; nothing went wrong.
        if (!error.isEmpty())
            warning(QCoreApplication::translate("TB::AbstractItemEditorDlg", "Invalid input data"), error);
        return;
    }
    QDialog::accept();
}

} // namespace TB
