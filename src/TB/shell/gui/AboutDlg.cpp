/*
 * Builds the about box from its form and lets OK close it.
 */
#include "TB/shell/gui/AboutDlg.h"

namespace TB {

AboutDlg::AboutDlg() : QDialog(nullptr)
{
    setupUi(this);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::close);
}

AboutDlg::~AboutDlg() = default;

} // namespace TB
