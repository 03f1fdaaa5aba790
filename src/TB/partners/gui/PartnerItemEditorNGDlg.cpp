#include "TB/partners/gui/PartnerItemEditorNGDlg.h"

PartnerItemEditorNGDlg::PartnerItemEditorNGDlg(QWidget* parent) : QDialog(parent)
{
    ui.setupUi(this);
    ui.tabWidget->setCurrentWidget(ui.tabGeneral);
}

// The button box closes the dialog by itself; there is nothing to take over.
void PartnerItemEditorNGDlg::on_buttonBox_accepted() {}

void PartnerItemEditorNGDlg::on_buttonBox_rejected() {}
