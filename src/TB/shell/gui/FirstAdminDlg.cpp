/*
 * Limits the name to the width of its database column and checks the input when OK is pressed.
 */
#include "TB/shell/gui/FirstAdminDlg.h"

#include "TB/foundation/MessageService.h"
#include "TB/shell/User.h"

namespace TB {

FirstAdminDlg::FirstAdminDlg(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    edUser->setMaxLength(User::table().width(QStringLiteral("FUSERID")));
}

void FirstAdminDlg::accept()
{
    QString errorText;
    if (!User::validateFirstAdministrator(edUser->text(), edPassword->text(), edPasswordAgain->text(), errorText)) {
        warning(QCoreApplication::translate("QApplication", "Warning", "Main"), errorText);
        // Without the call of QDialog::accept the dialog stays open, so the input can be
        // corrected.
        return;
    }
    QDialog::accept();
}

} // namespace TB
