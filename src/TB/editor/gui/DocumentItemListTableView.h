#pragma once

#include <QTableView>

namespace TB {

// The line grid, built for entry from the keyboard: after an edited cell closes, Tab and Return
// open the next editable cell (hidden columns and those that cannot be edited are skipped, and
// after an entered item code its customs code and name), Shift+Tab goes back, and moving past
// the last cell of the last line asks for a new line. A click stores the cell being edited and
// opens the cell clicked.
class DocumentItemListTableView : public QTableView
{
    Q_OBJECT

public:
    enum CursorMoveDirection { NoCursorMove, ForwardCursorMove, BackwardCursorMove };

    explicit DocumentItemListTableView(QWidget* parent = nullptr);

    // The name takes the width the other columns leave, which show their captions whole, but no
    // less than its own caption and a short name: a grid narrower than that scrolls sideways.
    // Also after the model is set again (an invoice made of delivery notes).
    void setModel(QAbstractItemModel* model) override;

    void setNavigationEnabled(bool enabled) { navigationEnabled = enabled; }
    bool isColumnEditable(int column) const;
    // Moves on from the cell the model accepted last, as an editor closed with the hint does.
    void navigateAfterEdit(QAbstractItemDelegate::EndEditHint hint);

public slots:
    void modelDataSet(const QModelIndex& index);

signals:
    void newItemRequested();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int firstEditableColumn() const;
    void fitColumns();
    void fitNameColumn();

    bool columnsToFit = false;
    // While the model resets itself, which it does after every edit.
    bool resetting = false;
    QMetaObject::Connection resetStarts;
    QMetaObject::Connection resetEnds;
    // While a click is handled: an editor it closes moves nowhere.
    bool pressing = false;

    QModelIndex editedIndex;
    CursorMoveDirection cursorMoveDirection = NoCursorMove;
    bool navigationEnabled = false;
};

} // namespace TB
