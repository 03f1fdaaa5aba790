#pragma once

#include "ui_AbstractItemListDlg.h"

#include <QList>
#include <QMdiSubWindow>
#include <QModelIndex>
#include <functional>

class QFrame;

namespace TB {

// An MDI list window over one keyed table: New, Edit, Delete, Refresh, Select and Close.
// Opened by another window it is also a picker: Select hands the record of the selected row
// over through itemSelected and closes the window. Every signal carries the window's current
// record, valid only during the signal.
class AbstractItemListDlg : public QMdiSubWindow, public Ui::AbstractItemListDlg
{
    Q_OBJECT

public:
    explicit AbstractItemListDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~AbstractItemListDlg() override;

    virtual void selectItem(void* item) = 0;
    virtual void setEditable(bool editable);
    virtual bool isEditable();

    // After a login or a logout: without a user only Close is left; with one, the user's
    // rights decide as when the window was opened.
    void followLogin(bool loggedIn);

    // Inserts a widget among the buttons; 0 is above New.
    void insertButton(QWidget* widget, int position);

    // Makes the window the picker of another window: its four signals go to the owner's slots,
    // and Select, which hands the chosen record over, is enabled.
    template <typename Owner>
    void reportTo(Owner* owner, void (Owner::*added)(void*), void (Owner::*changed)(void*), void (Owner::*deleted)(void*),
                  void (Owner::*selected)(void*))
    {
        connect(this, &AbstractItemListDlg::itemAdded, owner, added);
        connect(this, &AbstractItemListDlg::itemChanged, owner, changed);
        connect(this, &AbstractItemListDlg::itemDeleted, owner, deleted);
        connect(this, &AbstractItemListDlg::itemSelected, owner, selected);
        btnSelect->setEnabled(true);
    }

    // Set by a picker's owner: the sentence why the record may not be chosen, empty when it
    // may. A refused record is not handed over, and the window stays open to change it.
    std::function<QString(const void* item)> refuseSelection;

    // The row the user last clicked or activated, -1 when there is none.
    int selectedRow() const { return selectedRowNumber; }

Q_SIGNALS:
    void itemAdded(void* item);
    void itemChanged(void* item);
    void itemDeleted(void* item);
    void itemSelected(void* item);

public Q_SLOTS:
    virtual void onAddItem();
    virtual void onEditItem();
    virtual void onDeleteItem();
    virtual void onRefreshList();
    virtual void onSelectItem();
    virtual void onSelectTableItem(QModelIndex index);

public:
    virtual void newItem();
    virtual void loadSelectedItem();
    virtual void* currentItem() = 0;
    virtual bool editItem();
    virtual bool saveItem();
    virtual bool deleteItem();
    // Why the current record may not be deleted (what still uses it); empty when it may.
    virtual QString deleteRefusal();

protected:
    // Whether the logged-in user may change the window's table.
    virtual bool userMayChange() const { return editable; }
    // No row is remembered any more; Edit, Delete and Select wait for the next click.
    void forgetSelectedRow() { selectedRowNumber = -1; }

private:
    QFrame* innerFrame;
    bool editable = false;
    int selectedRowNumber = -1;
    // The reading controls a logout disabled, enabled again by the next login.
    QList<QWidget*> heldAtLogout;
};

} // namespace TB
