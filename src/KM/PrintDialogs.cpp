#include "KM/PrintDialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>

namespace KM {

namespace {
PrintDialogs defaults()
{
    PrintDialogs dialogs;
    dialogs.print = [](QPrinter* printer, QWidget* parent) {
        QPrintDialog dialog(printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    dialogs.pageSetup = [](QPrinter* printer, QWidget* parent) {
        QPageSetupDialog dialog(printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    dialogs.saveFileName = [](QWidget* parent, const QString& caption, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, QString(), filter);
    };
    dialogs.saveFileNameIn = [](QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, folder, filter);
    };
    dialogs.error = [](QWidget* parent, const QString& title, const QString& text) {
        // A file name is not markup.
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    return dialogs;
}

PrintDialogs& installed()
{
    static PrintDialogs dialogs = defaults();
    return dialogs;
}
}

void setPrintDialogs(const PrintDialogs& dialogs)
{
    const PrintDialogs fallback = defaults();
    PrintDialogs& target = installed();
    target.print = dialogs.print ? dialogs.print : fallback.print;
    target.pageSetup = dialogs.pageSetup ? dialogs.pageSetup : fallback.pageSetup;
    target.saveFileName = dialogs.saveFileName ? dialogs.saveFileName : fallback.saveFileName;
    target.saveFileNameIn = dialogs.saveFileNameIn ? dialogs.saveFileNameIn : fallback.saveFileNameIn;
    target.error = dialogs.error ? dialogs.error : fallback.error;
}

const PrintDialogs& printDialogs() { return installed(); }

} // namespace KM
