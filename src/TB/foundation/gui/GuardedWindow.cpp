/*
 * Closes windows in two steps, so that a refusal comes before anything is lost: busyReason and
 * askEach inspect and ask, then closeAll or closeAgreed close. guardOf finds the guard behind a
 * plain window or an MDI sub-window, and the agreement reaches it through dropAgreed, which
 * mayClose reads. The windows are held by QPointer, so one destroyed in between turns null and is
 * passed over.
 */
#include "TB/foundation/gui/GuardedWindow.h"

#include "TB/foundation/gui/BusyWindow.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace TB {

GuardedWindow::~GuardedWindow() = default;

QString GuardedWindow::busyWith() const { return QString(); }

// The order matters: an agreement already given skips the question, and without unsaved work
// nothing is asked.
bool GuardedWindow::mayClose() { return dropAgreed || !hasUnsavedWork() || askToDropUnsavedWork(); }

WindowsClosing::WindowsClosing(const QList<QWidget*>& windows)
{
    for (QWidget* window : windows)
        this->windows << window;
}

GuardedWindow* WindowsClosing::guardOf(QWidget* window)
{
    if (!window)
        return nullptr;
    // GuardedWindow is no QObject, so only dynamic_cast can reach it from the widget.
    if (auto* guard = dynamic_cast<GuardedWindow*>(window))
        return guard;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window))
        return dynamic_cast<GuardedWindow*>(sub->widget());
    return nullptr;
}

QString WindowsClosing::busyReason(QWidget* window)
{
    if (!window)
        return QString();
    QString reason;
    if (GuardedWindow* guard = guardOf(window))
        reason = guard->busyWith();
    const auto* sub = qobject_cast<QMdiSubWindow*>(window);
    // The window's own reason goes first. The general one covers a BusyWindow held on the
    // sub-window or on the widget inside it.
    if (reason.isEmpty() && (BusyWindow::holds(window) || (sub && BusyWindow::holds(sub->widget()))))
        reason = QCoreApplication::translate("TB::WindowsClosing", "it is waiting for work in progress to end");
    if (reason.isEmpty())
        return QString();
    return QCoreApplication::translate("TB::WindowsClosing",
                                       "The window \"%1\" cannot be closed now: %2. Try again once it has ended.")
        .arg(window->windowTitle(), reason);
}

bool WindowsClosing::hasUnsavedWork(QWidget* window)
{
    GuardedWindow* guard = guardOf(window);
    return guard && guard->hasUnsavedWork();
}

QString WindowsClosing::busyReason() const
{
    for (const QPointer<QWidget>& window : windows)
        if (const QString reason = busyReason(window); !reason.isEmpty())
            return reason;
    return QString();
}

bool WindowsClosing::askEach()
{
    agreedWindows.clear();
    for (const QPointer<QWidget>& window : std::as_const(windows)) {
        GuardedWindow* guard = guardOf(window);
        if (!window || !guard || !guard->hasUnsavedWork())
            continue;
        // The user sees which window the question is about.
        auto* sub = qobject_cast<QMdiSubWindow*>(window.data());
        if (sub && sub->mdiArea()) {
            sub->mdiArea()->setActiveSubWindow(sub);
        } else {
            window->raise();
            window->activateWindow();
        }
        if (!guard->askToDropUnsavedWork()) {
            // If the first window agreed and the second refuses, the first agreement is dropped
            // too, so a later closeAgreed closes nothing.
            agreedWindows.clear();
            return false;
        }
        agreedWindows << window;
    }
    return true;
}

bool WindowsClosing::closeWithoutAsking(QWidget* window)
{
    // A window that is already gone counts as closed, so closing the others goes on.
    if (!window)
        return true;
    GuardedWindow* guard = guardOf(window);
    if (guard)
        guard->dropAgreed = true;
    // The guard is the window itself or the widget inside it and may go with the close, so it is
    // touched afterwards only while the window still exists.
    const QPointer<QWidget> alive = window;
    const bool closed = window->close();
    // A window that stays (it refused, or is only hidden) asks its questions again.
    if (guard && alive)
        guard->dropAgreed = false;
    return closed;
}

bool WindowsClosing::closeAll()
{
    for (const QPointer<QWidget>& window : std::as_const(windows))
        if (!closeWithoutAsking(window))
            return false;
    return true;
}

bool WindowsClosing::closeAgreed()
{
    for (const QPointer<QWidget>& window : std::as_const(agreedWindows))
        if (!closeWithoutAsking(window))
            return false;
    return true;
}

} // namespace TB
