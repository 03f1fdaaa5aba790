#include "TB/editor/gui/DocumentItemListTableView.h"

#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/editor/gui/DocumentItemNumericDelegates.h"

#include <QHeaderView>
#include <QKeyEvent>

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
    if (!model)
        return;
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
    if (!editedIndex.isValid() || !navigationEnabled || !model())
        return;
    const CursorMoveDirection direction = cursorMoveDirection;
    cursorMoveDirection = NoCursorMove;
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
        const bool codeEntered =
            column == DocumentItemListTableModel::ItemCode && !model()->data(editedIndex, Qt::EditRole).toString().isEmpty();
        for (int next = column + 1; next < columns; ++next) {
            if (codeEntered && (next == DocumentItemListTableModel::CustomsCode || next == DocumentItemListTableModel::Name))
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
        // The model's reset after the edit lost the current cell: it stays where it was.
        setCurrentIndex(model()->index(row, column));
    }
    editedIndex = QModelIndex();
}

} // namespace TB
