#include "TB/editor/gui/DocumentItemListTableView.h"

#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/editor/gui/DocumentItemNumericDelegates.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>

namespace TB {

DocumentItemListTableView::DocumentItemListTableView(QWidget* parent) : QTableView(parent)
{
    // Another column shown, hidden or sized: the name takes what is left.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column) {
        if (column != DocumentItemListTableModel::Name)
            fitNameColumn();
    });
    using Model = DocumentItemListTableModel;
    setItemDelegateForColumn(Model::Amount, new DocumentItemListAmountDelegate(this));
    setItemDelegateForColumn(Model::UnitPrice, new DocumentItemListPriceDelegate(this));
    setItemDelegateForColumn(Model::Preference, new DocumentItemListPercentageDelegate(this));
    setItemDelegateForColumn(Model::NetItemPrice, new DocumentItemListPriceDelegate(this));
    setItemDelegateForColumn(Model::ItemTotal, new DocumentItemListTotalDelegate(this));
}

void DocumentItemListTableView::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    disconnect(resetStarts);
    disconnect(resetEnds);
    if (!model)
        return;
    resetStarts = connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { resetting = true; });
    resetEnds = connect(model, &QAbstractItemModel::modelReset, this, [this] { resetting = false; });
    // Stretched by fitNameColumn, which keeps it from shrinking below what reads.
    horizontalHeader()->setSectionResizeMode(DocumentItemListTableModel::Name, QHeaderView::Interactive);
    // Sized when shown: a window built ahead is laid out only then.
    columnsToFit = true;
    if (isVisible())
        fitColumns();
}

void DocumentItemListTableView::showEvent(QShowEvent* event)
{
    QTableView::showEvent(event);
    if (columnsToFit)
        fitColumns();
}

void DocumentItemListTableView::fitColumns()
{
    columnsToFit = false;
    const QHeaderView* header = horizontalHeader();
    for (int column = 0; column < header->count(); ++column)
        if (column != DocumentItemListTableModel::Name)
            setColumnWidth(column, qMax(header->sectionSizeHint(column), header->defaultSectionSize()));
    fitNameColumn();
}

void DocumentItemListTableView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    fitNameColumn();
}

void DocumentItemListTableView::fitNameColumn()
{
    const QHeaderView* header = horizontalHeader();
    if (!model() || isColumnHidden(DocumentItemListTableModel::Name))
        return;
    int others = 0;
    for (int column = 0; column < header->count(); ++column)
        if (column != DocumentItemListTableModel::Name && !header->isSectionHidden(column))
            others += header->sectionSize(column);
    const int least = qMax(header->sectionSizeHint(DocumentItemListTableModel::Name), 20 * fontMetrics().averageCharWidth());
    const int width = qMax(least, viewport()->width() - others);
    if (header->sectionSize(DocumentItemListTableModel::Name) != width)
        setColumnWidth(DocumentItemListTableModel::Name, width);
}

bool DocumentItemListTableView::isColumnEditable(int column) const
{
    if (!model() || isColumnHidden(column))
        return false;
    const int row = editedIndex.isValid() ? editedIndex.row() : qMax(0, currentIndex().row());
    return model()->flags(model()->index(row, column)).testFlag(Qt::ItemIsEditable);
}

int DocumentItemListTableView::firstEditableColumn() const
{
    const int columns = model() ? model()->columnCount() : 0;
    for (int column = 0; column < columns; ++column)
        if (isColumnEditable(column))
            return column;
    return -1;
}

void DocumentItemListTableView::keyPressEvent(QKeyEvent* event)
{
    // The reset of the model after an edit hides the editor that holds the focus, and Qt then
    // makes up a Tab for the grid: no key of the user's, it neither moves nor opens a cell.
    if (resetting && !event->spontaneous() && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)) {
        event->accept();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cursorMoveDirection = ForwardCursorMove;
        qCDebug(itemEditorTableLog) << "enter -> forward";
        break;
    case Qt::Key_Backtab:
        cursorMoveDirection = BackwardCursorMove;
        qCDebug(itemEditorTableLog) << "tab -> backward";
        break;
    case Qt::Key_Tab:
        cursorMoveDirection = event->modifiers().testFlag(Qt::ShiftModifier) ? BackwardCursorMove : ForwardCursorMove;
        qCDebug(itemEditorTableLog) << (cursorMoveDirection == ForwardCursorMove ? "tab -> forward" : "tab -> backward");
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(event);
}

void DocumentItemListTableView::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex clicked = indexAt(event->position().toPoint());
    pressing = true;
    QTableView::mousePressEvent(event);
    pressing = false;
    // The edit that the click stored reset the model, which lost the cell clicked.
    if (clicked.isValid() && !currentIndex().isValid())
        setCurrentIndex(model()->index(clicked.row(), clicked.column()));
}

void DocumentItemListTableView::modelDataSet(const QModelIndex& index)
{
    editedIndex = index;
    qCDebug(itemEditorTableLog) << "Edited at " << index;
}

void DocumentItemListTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    navigateAfterEdit(hint);
}

void DocumentItemListTableView::navigateAfterEdit(QAbstractItemDelegate::EndEditHint hint)
{
    // The key that closed this editor, if any, counts only for it: a Return that wrote nothing
    // must not move the editor a later click closes.
    const CursorMoveDirection direction = std::exchange(cursorMoveDirection, NoCursorMove);
    if (!editedIndex.isValid() || !navigationEnabled || !model())
        return;
    // A click closed the editor: the cell clicked becomes current and opens.
    if (pressing) {
        editedIndex = QModelIndex();
        return;
    }
    qCDebug(itemEditorTableLog) << "closeEditor" << hint << direction;
    const bool forward = hint == QAbstractItemDelegate::EditNextItem ||
                         ((hint == QAbstractItemDelegate::NoHint || hint == QAbstractItemDelegate::SubmitModelCache) &&
                          direction == ForwardCursorMove);
    const bool backward = hint == QAbstractItemDelegate::EditPreviousItem ||
                          (hint == QAbstractItemDelegate::NoHint && direction == BackwardCursorMove);
    const int row = editedIndex.row();
    const int column = editedIndex.column();
    const int columns = model()->columnCount();
    if (forward) {
        // A code that filled the line skips what the item gave; an unknown code leaves the name to type.
        const bool codeFilled =
            column == DocumentItemListTableModel::ItemCode && !model()->data(editedIndex, Qt::EditRole).toString().isEmpty() &&
            !model()->data(model()->index(row, DocumentItemListTableModel::Name), Qt::EditRole).toString().isEmpty();
        for (int next = column + 1; next < columns; ++next) {
            if (codeFilled && (next == DocumentItemListTableModel::CustomsCode || next == DocumentItemListTableModel::Name))
                continue;
            if (isColumnEditable(next)) {
                const QModelIndex cell = model()->index(row, next);
                setCurrentIndex(cell);
                edit(cell);
                editedIndex = QModelIndex();
                return;
            }
        }
        const bool lastRow = row == model()->rowCount() - 1;
        if (lastRow)
            emit newItemRequested();
        const int first = firstEditableColumn();
        if (first >= 0 && row + 1 < model()->rowCount())
            setCurrentIndex(model()->index(row + 1, first));
        if (lastRow)
            scrollToBottom();
    } else if (backward) {
        bool moved = false;
        for (int previous = column - 1; previous >= 0 && !moved; --previous) {
            if (isColumnEditable(previous)) {
                setCurrentIndex(model()->index(row, previous));
                moved = true;
            }
        }
        if (!moved)
            setCurrentIndex(currentIndex().row() == 0 ? editedIndex : model()->index(row - 1, column));
    } else if (!currentIndex().isValid()) {
        // The model's reset after the edit lost the current cell: it stays where it was, without
        // its editor opening again. The focus left the cell (a click elsewhere): the cell clicked
        // becomes current after this and opens its own editor.
        const EditTriggers triggers = editTriggers();
        setEditTriggers(triggers & ~CurrentChanged);
        setCurrentIndex(model()->index(row, column));
        setEditTriggers(triggers);
    }
    editedIndex = QModelIndex();
}

} // namespace TB
