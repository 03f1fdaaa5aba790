#pragma once

#include "ui_FirstAdminDlg.h"

#include <QDialog>

namespace TB {

// Asks for the name and password of the first administrator of an empty user table; OK is
// taken only when the name and the two passwords pass the checks.
class FirstAdminDlg : public QDialog, public Ui::FirstAdminDlg
{
    Q_OBJECT

public:
    explicit FirstAdminDlg(QWidget* parent = nullptr);

public slots:
    void accept() override;
};

} // namespace TB
