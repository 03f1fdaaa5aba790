#pragma once

#include "TB/foundation/MessageService.h"

#include <QDateTime>
#include <QMutex>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace TB {

// The intervals of the online invoice reporting, the same for the sender thread and the document
// lists; tests shorten them.
struct ReportingTimings
{
    int leaseMs = 300000;       // a claim, or an evaluated status, keeps a row for its owner this long
    int graceMs = 120000;       // a send with an unknown outcome waits this long before the authority is asked
    int pollMs = 10000;         // a sent row's status is asked again after this long
    int stepPauseMs = 10000;    // the sender's pause before its first step and after each step
    int backoffFirstMs = 10000; // the first pause of sending after a failure, doubled on each further one ...
    int backoffMaxMs = 600000;  // ... up to this, which errors that no retry mends get at once
    // Questions about an invoice in a row without an answer for it (each after a wait growing as
    // sending's pause does), after which it is no longer asked until the user asks again.
    int unansweredLimit = 10;
};

// What tests replace, in one place: the answers to messages and questions, the clock, the file
// and folder choosers and the modal list chooser of the windows, and the waits and intervals. An empty
// function keeps the program's own behaviour: messages are logged and answered with the default
// button (start-up installs the message boxes), the clock is the system's, and each window asks
// with its own file dialog or runs its chooser modally. A chooser gets the window that asks as
// its parent; an empty answer is a cancel.
struct Seams
{
    MessageHandler messages;
    std::function<QDateTime()> clock;
    // A file to read (the dialog's caption and name filter given).
    std::function<QString(QWidget* parent, const QString& caption, const QString& filter)> openFile;
    // A file to write, the proposed name and the name filters offered; the filter chosen is
    // given back in selectedFilter.
    std::function<QString(QWidget* parent, const QString& proposedName, const QString& filter, QString& selectedFilter)> saveFile;
    // A folder, starting in the one given.
    std::function<QString(QWidget* parent, const QString& startFolder)> folder;
    // Runs a list chooser that is ready to be shown and answers its result (the dialog's exec).
    std::function<int(QDialog* chooser)> runChooser;
    // Each wait of a mail's conversation with the server, in milliseconds.
    int mailWaitMs = 30000;
    // The pause after start-up or an editor's opening before the next editor's widgets are built
    // ahead, in milliseconds; negative: never built ahead.
    int spareEditorDelayMs = 500;
    // The pause between two looks at the shared tables' change counters, in milliseconds (lists
    // and choice boxes follow what other workstations change); negative: no looks.
    int tableChangesMs = 3000;
    ReportingTimings reporting;
    // How long a start waits for another workstation's upgrade of the database before it gives up.
    int upgradeWaitMs = 15 * 60 * 1000;
    // Shown while the program waits for another workstation: the sentence, given again as the wait
    // goes on, and an empty text when the wait is over. False: the user stopped waiting. Empty: the
    // sentence is logged and the wait goes on.
    std::function<bool(const QString& text)> waitNotice;
    // Told of every password digest the login and the user editor compute; tests count the work.
    std::function<void()> passwordDigested;
    // Told of each step an order's import of the partner system reaches, by its name; tests stop
    // the program there.
    std::function<void(const QString& step)> importStep;
};

namespace SeamsDetail {
QMutex& lock();
Seams& registry();
template <typename T>
struct Same
{
    using Type = T;
};
}

// One member of the registry. Read under a lock: the reporting thread reads the clock.
template <typename T>
T seam(T Seams::*member)
{
    QMutexLocker locker(&SeamsDetail::lock());
    return SeamsDetail::registry().*member;
}

template <typename T>
void setSeam(T Seams::*member, typename SeamsDetail::Same<T>::Type value)
{
    QMutexLocker locker(&SeamsDetail::lock());
    SeamsDetail::registry().*member = std::move(value);
}

// Gives one member, or every member, its default back.
template <typename T>
void resetSeam(T Seams::*member)
{
    setSeam(member, Seams().*member);
}
void resetSeams();

} // namespace TB
