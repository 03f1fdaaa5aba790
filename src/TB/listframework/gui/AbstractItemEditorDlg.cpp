#include "TB/listframework/gui/AbstractItemEditorDlg.h"

#include "TB/foundation/MessageService.h"
#include "TB/listframework/gui/FieldEditorDelegate.h"
#include "TB/numbers/gui/NumberFields.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPushButton>

namespace TB {

AbstractItemEditorDlg::AbstractItemEditorDlg(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
    prepareRefusalLine(tviewItemEditor);
    tviewItemEditor->viewport()->installEventFilter(this);
}

bool AbstractItemEditorDlg::eventFilter(QObject* watched, QEvent* event)
{
    // A cell editor is a child of the view's viewport, shown once its delegate filled it.
    if (watched == tviewItemEditor->viewport() && event->type() == QEvent::ChildAdded) {
        if (auto* editor = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()))
            editor->installEventFilter(this);
    } else if (event->type() == QEvent::Show && watched->isWidgetType() &&
               static_cast<QWidget*>(watched)->parentWidget() == tviewItemEditor->viewport()) {
        rememberCellEditorOpening(static_cast<QWidget*>(watched));
    }
    return QDialog::eventFilter(watched, event);
}

void AbstractItemEditorDlg::setModified(bool value)
{
    if (value == modified)
        return;
    buttonBox->button(QDialogButtonBox::Ok)->setEnabled(value);
    modified = value;
}

bool AbstractItemEditorDlg::isModified() { return modified; }

QList<QMap<int, QVariant>> AbstractItemEditorDlg::shownValues() const
{
    // Every role each cell answers: a model may hold what the user chose in any of them (a text
    // only in the display role, a code only in Qt::UserRole, a tick in Qt::CheckStateRole), Qt's
    // own roles and as many of the model's own after them.
    QList<QMap<int, QVariant>> values;
    const QAbstractItemModel* model = tviewItemEditor->model();
    if (!model)
        return values;
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            QMap<int, QVariant> cell = model->itemData(index);
            for (int role = Qt::UserRole; role < 2 * Qt::UserRole; ++role)
                if (const QVariant value = model->data(index, role); value.isValid())
                    cell.insert(role, value);
            values << cell;
        }
    }
    return values;
}

void AbstractItemEditorDlg::showEvent(QShowEvent* event)
{
    // What the family's set-up filled in before the user sees it is no change of the user's.
    if (!shownOnce) {
        shownOnce = true;
        shownAtStart = shownValues();
    }
    // A text a cell did not take is said under the table as soon as its editor closes: the
    // fields' delegate holds it, or the model.
    disconnect(followedDelegate);
    disconnect(followedModel);
    if (const auto* fields = qobject_cast<const FieldEditorDelegate*>(tviewItemEditor->itemDelegate()))
        followedDelegate = connect(fields, &FieldEditorDelegate::refusalsChanged, this, &AbstractItemEditorDlg::showHeldRefusal);
    if (const QAbstractItemModel* model = tviewItemEditor->model())
        followedModel = connect(model, &QAbstractItemModel::dataChanged, this, &AbstractItemEditorDlg::showHeldRefusal);
    showHeldRefusal();
    QDialog::showEvent(event);
}

QString AbstractItemEditorDlg::heldRefusal() const
{
    const auto* fields = qobject_cast<const FieldEditorDelegate*>(tviewItemEditor->itemDelegate());
    return fields ? fields->refusal() : QString();
}

void AbstractItemEditorDlg::showHeldRefusal() { showRefusal(tviewItemEditor, heldRefusal(), Tint::None); }

bool AbstractItemEditorDlg::hasUnsavedWork()
{
    // A cell editor still open (a child of the view's viewport) may hold typing not committed yet;
    // one left as it opened holds none.
    bool typing = false;
    for (const QWidget* child : tviewItemEditor->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        typing = typing || (child->isVisible() && cellEditorChanged(child));
    // A text typed that was not taken is typed work too, which no value shows.
    return isModified() && (typing || !heldRefusal().isEmpty() || shownValues() != shownAtStart);
}

bool AbstractItemEditorDlg::askToDropUnsavedWork()
{
    return askYesNo(QCoreApplication::translate("TB::AbstractItemEditorDlg", "Question"),
                    QCoreApplication::translate("TB::AbstractItemEditorDlg",
                                                "\"%1\" has changes that are not saved. Close the window and discard them?")
                        .arg(windowTitle()),
                    Button::No);
}

void AbstractItemEditorDlg::setModel(QAbstractItemModel* model)
{
    tviewItemEditor->setModel(model);
    shownAtStart = shownValues();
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
    showHeldRefusal();
    QString error = heldRefusal();
    if (!error.isEmpty() || !validate(error)) {
        // Input to correct: a warning, as the title says; nothing went wrong.
        if (!error.isEmpty())
            warning(QCoreApplication::translate("TB::AbstractItemEditorDlg", "Invalid input data"), error);
        return;
    }
    QDialog::accept();
}

void AbstractItemEditorDlg::reject()
{
    if (!mayClose())
        return;
    QDialog::reject();
}

} // namespace TB
