#pragma once

#include "ui_PartnerItemEditorNGDlg.h"

#include <QDialog>

// A partner editor laid out in two tabs, "General" and "Address". It is a form only: it loads,
// checks and stores nothing; partners are edited in TB::PartnerItemEditorDlg.
class PartnerItemEditorNGDlg : public QDialog
{
    Q_OBJECT

public:
    explicit PartnerItemEditorNGDlg(QWidget* parent = nullptr);

private Q_SLOTS:
    void on_buttonBox_accepted();
    void on_buttonBox_rejected();

private:
    Ui::PartnerItemEditorNGDlg ui;
};
