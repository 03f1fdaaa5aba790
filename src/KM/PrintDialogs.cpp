/*
 * Keeps one set of dialog functions for the whole program, filled with Qt's own dialogs on first
 * use and handed out by reference. setPrintDialogs() overwrites its members one by one and puts
 * the Qt version wherever the caller left one empty, so users of printDialogs() can call a member
 * without testing it first.
 */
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
    dialogs.saveFileNameIn = [](QWidget* parent, const QString& caption, const QString& offered, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, offered, filter);
    };
    // A file name is not markup.
    const auto box = [](QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text) {
        QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
        // With the default Qt::AutoText a text that looks like HTML would be shown formatted, its
        // tags gone.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    // The box is captured by value, since the local lambda is gone once defaults() returns.
    dialogs.error = [box](QWidget* parent, const QString& title, const QString& text) {
        box(QMessageBox::Critical, parent, title, text);
    };
    dialogs.notice = [box](QWidget* parent, const QString& title, const QString& text) {
        box(QMessageBox::Information, parent, title, text);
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
    // Built afresh because installed() may already hold replacements: an empty member goes back to
    // Qt's dialog, not to the function set before.
    const PrintDialogs fallback = defaults();
    PrintDialogs& target = installed();
    target.print = dialogs.print ? dialogs.print : fallback.print;
    target.pageSetup = dialogs.pageSetup ? dialogs.pageSetup : fallback.pageSetup;
    target.saveFileNameIn = dialogs.saveFileNameIn ? dialogs.saveFileNameIn : fallback.saveFileNameIn;
    target.error = dialogs.error ? dialogs.error : fallback.error;
    target.notice = dialogs.notice ? dialogs.notice : fallback.notice;
}

const PrintDialogs& printDialogs() { return installed(); }

} // namespace KM
