#pragma once

#include "ui_AboutDlg.h"

#include <QDialog>

namespace TB {

// The about box: the maker's logo and author line, and the libraries the program is built on.
class AboutDlg : public QDialog, public Ui::frmAbout
{
    Q_OBJECT

public:
    AboutDlg();
    ~AboutDlg() override;
};

} // namespace TB
