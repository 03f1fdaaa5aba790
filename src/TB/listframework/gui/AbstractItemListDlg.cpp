/*
 * Runs the buttons and the table of a list window and leaves the record itself to virtual steps
 * that a derived window fills in. A click or activation remembers the row and loads its record;
 * New, Edit and Delete are chains in a fixed order, such as load, edit, save and signal, and a
 * step that returns false ends the chain before the signal. The remembered row number is the state
 * they share: at -1, Edit, Delete and Select do nothing.
 */
#include "TB/listframework/gui/AbstractItemListDlg.h"

#include "TB/foundation/MessageService.h"

#include <QCoreApplication>
#include <QFrame>

namespace TB {

AbstractItemListDlg::AbstractItemListDlg(QWidget* parent, Qt::WindowFlags flags)
    : QMdiSubWindow(parent, flags), innerFrame(new QFrame())
{
    setWidget(innerFrame);
    setupUi(innerFrame);

    connect(btnNew, &QPushButton::released, this, &AbstractItemListDlg::onAddItem);
    connect(btnEdit, &QPushButton::released, this, &AbstractItemListDlg::onEditItem);
    connect(btnDelete, &QPushButton::released, this, &AbstractItemListDlg::onDeleteItem);
    connect(btnRefresh, &QPushButton::released, this, &AbstractItemListDlg::onRefreshList);
    connect(btnSelect, &QPushButton::released, this, &AbstractItemListDlg::onSelectItem);
    connect(tviewItemList, &QTableView::clicked, this, &AbstractItemListDlg::onSelectTableItem);
    connect(tviewItemList, &QTableView::activated, this, &AbstractItemListDlg::onSelectTableItem);
    // A double click emits clicked first, so the row is already remembered here. onEditItem does
    // not test editable, so the record also opens for a user who may only read it.
    connect(tviewItemList, &QTableView::doubleClicked, this, &AbstractItemListDlg::onEditItem);
    connect(btnClose, &QPushButton::pressed, this, &QWidget::close);

    setEditable(false);
}

AbstractItemListDlg::~AbstractItemListDlg()
{
    setWidget(nullptr);
    delete innerFrame;
}

void AbstractItemListDlg::setEditable(bool value)
{
    btnNew->setEnabled(value);
    btnEdit->setEnabled(value);
    btnDelete->setEnabled(value);
    editable = value;
}

bool AbstractItemListDlg::isEditable() { return editable; }

void AbstractItemListDlg::followLogin(bool loggedIn)
{
    if (!loggedIn) {
        // Select is enabled only in a picker: what was usable comes back at the next login.
        for (QWidget* widget :
             {static_cast<QWidget*>(btnRefresh), static_cast<QWidget*>(btnSelect), static_cast<QWidget*>(tviewItemList)}) {
            // Only a control that is enabled now is noted, so a second logout in a row adds
            // nothing, and the next login leaves a Select that was off as it was.
            if (widget->isEnabled()) {
                widget->setEnabled(false);
                heldAtLogout.append(widget);
            }
        }
        setEditable(false);
        return;
    }
    for (QWidget* widget : std::as_const(heldAtLogout))
        widget->setEnabled(true);
    heldAtLogout.clear();
    // The base userMayChange returns editable, which the logout set to false; the rights come back
    // through an override that asks for them anew, as ItemListDlgT does.
    setEditable(userMayChange());
}

void AbstractItemListDlg::insertButton(QWidget* widget, int position) { buttonFrameLayout->insertWidget(position, widget); }

void AbstractItemListDlg::onAddItem()
{
    newItem();
    if (!editItem() || !saveItem())
        return;
    emit itemAdded(currentItem());
}

void AbstractItemListDlg::onEditItem()
{
    if (selectedRowNumber < 0)
        return;
    loadSelectedItem();
    if (!editItem() || !saveItem())
        return;
    emit itemChanged(currentItem());
}

void AbstractItemListDlg::onDeleteItem()
{
    if (selectedRowNumber < 0)
        return;
    loadSelectedItem();
    // A record still in use is refused before the question, not after it.
    const QString refusal = deleteRefusal();
    if (!refusal.isEmpty()) {
        warning(windowTitle(), refusal);
        return;
    }
    if (!askYesNo(QCoreApplication::translate("TB::AbstractItemListDlg", "Question"),
                  QCoreApplication::translate("TB::AbstractItemListDlg", "Do your really want to delete the selected item?"),
                  Button::Yes))
        return;
    // The database goes first, and the row leaves the table only after deleteItem succeeded.
    // ItemListDlgT keeps the current record as its own copy, so itemDeleted can still carry it
    // once the row is gone.
    if (!deleteItem())
        return;
    if (tviewItemList->model() && tviewItemList->model()->removeRows(selectedRowNumber, 1, QModelIndex()))
        selectedRowNumber = -1;
    emit itemDeleted(currentItem());
}

void AbstractItemListDlg::onRefreshList()
{
    // The reload may put another record, or none, under the remembered row number.
    selectedRowNumber = -1;
    tviewItemList->resizeColumnsToContents();
}

void AbstractItemListDlg::onSelectItem()
{
    if (selectedRowNumber < 0)
        return;
    loadSelectedItem();
    void* item = currentItem();
    if (!item)
        return;
    if (refuseSelection) {
        const QString refusal = refuseSelection(item);
        if (!refusal.isEmpty()) {
            warning(windowTitle(), refusal);
            return;
        }
    }
    // The signal goes out before the window closes, while the record it points to still exists.
    emit itemSelected(item);
    close();
}

void AbstractItemListDlg::onSelectTableItem(QModelIndex index)
{
    if (index.row() < 0)
        return;
    if (index.isValid() && index.column() >= 0 && index.model()) {
        selectedRowNumber = index.row();
        loadSelectedItem();
    }
    if (isEditable()) {
        btnEdit->setEnabled(true);
        btnDelete->setEnabled(true);
    }
}

// The defaults do nothing and agree to everything, so an override can ask the base first and a
// window without a step of its own still completes the chain.
void AbstractItemListDlg::newItem() {}

void AbstractItemListDlg::loadSelectedItem() {}

bool AbstractItemListDlg::editItem() { return true; }

bool AbstractItemListDlg::saveItem() { return true; }

bool AbstractItemListDlg::deleteItem() { return true; }

QString AbstractItemListDlg::deleteRefusal() { return QString(); }

} // namespace TB
