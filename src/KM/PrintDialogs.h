#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QWidget;

namespace KM {

// The dialogs and messages of printing go through these replaceable functions, so that
// tests (and the program's own message service) can stand in for the platform's dialogs.
struct PrintDialogs
{
    // The print dialog for the printer, modal; true when the user accepted it.
    std::function<bool(QPrinter* printer, QWidget* parent)> print;
    // The page set-up dialog for the printer; true when accepted.
    std::function<bool(QPrinter* printer, QWidget* parent)> pageSetup;
    // Asks for the name of a file to save, offering the given one (its folder and name); empty
    // when cancelled.
    std::function<QString(QWidget* parent, const QString& caption, const QString& offered, const QString& filter)> saveFileNameIn;
    // Tells the user that something failed.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> error;
    // Tells the user something to know before going on.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> notice;
};

// Installs the functions; members left empty fall back to the platform's dialogs.
void setPrintDialogs(const PrintDialogs& dialogs);
const PrintDialogs& printDialogs();

} // namespace KM
