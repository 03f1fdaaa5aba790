#pragma once

#include "TB/listframework/gui/ItemListDlgT.h"
#include "TB/shell/UserFamily.h"

namespace TB {

// The editor of one user; OK is enabled for administrators only.
class UserEditorDlg : public ItemEditorDlgT<UserFamily>
{
    Q_OBJECT

public:
    explicit UserEditorDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    bool validate(QString& error) override;
};

} // namespace TB
