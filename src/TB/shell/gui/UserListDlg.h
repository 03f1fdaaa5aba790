#pragma once

#include "TB/listframework/gui/ItemListDlgT.h"
#include "TB/shell/UserFamily.h"
#include "TB/shell/gui/UserEditorDlg.h"
#include "TB/shell/gui/UserItemEditorDelegate.h"

namespace TB {

// The MDI list of the users. The main window makes it with itself as parent and
// Qt::SubWindow and hands it to the workspace.
class UserListDlg : public ItemListDlgT<UserFamily>
{
    Q_OBJECT

public:
    explicit UserListDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void newItem() override;
    void loadSelectedItem() override;
    // Encodes a newly typed password, or keeps the stored one, before the save.
    bool saveItem() override;

private:
    // The stored name the current user was taken from; empty after New. A user saved under
    // another name is a new user, which must not take over a stored one.
    QString loadedId;
};

} // namespace TB
