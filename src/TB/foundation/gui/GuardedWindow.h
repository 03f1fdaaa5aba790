#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QWidget;

namespace TB {

// A window that may hold work the user has not saved. Its closeEvent asks before that work is
// dropped (mayClose); closing several windows at once (the quit of the program, the end of the
// desktop session, a login as another user) asks every such window before any of them is closed
// (WindowsClosing), so that one "No" keeps them all as they were.
class GuardedWindow
{
public:
    virtual ~GuardedWindow();

    // Changes that closing the window would drop.
    virtual bool hasUnsavedWork() = 0;
    // The window's own question whether to drop them: true when the user agrees.
    virtual bool askToDropUnsavedWork() = 0;
    // What the window waits for on the GUI thread, as a sentence; empty while it waits for
    // nothing. A window that waits is not closed.
    virtual QString busyWith() const;

protected:
    // For closeEvent: the user agreed already (closing it with others), it holds no unsaved work,
    // or the user agrees now.
    bool mayClose();

private:
    friend class WindowsClosing;
    bool dropAgreed = false;
};

// Closes windows together: the ones that wait are found and the ones with unsaved work asked
// before anything is closed.
class WindowsClosing
{
public:
    explicit WindowsClosing(const QList<QWidget*>& windows);

    // The window's guard: the window itself or, for a sub-window that wraps a widget, that
    // widget's. Null for a window that guards nothing.
    static GuardedWindow* guardOf(QWidget* window);
    // Why the window cannot be closed now (it waits for a call), as a sentence naming it; empty
    // when it can.
    static QString busyReason(QWidget* window);
    static bool hasUnsavedWork(QWidget* window);

    // The sentence of the first window that cannot be closed now; empty when all can.
    QString busyReason() const;
    // Asks each window that holds unsaved work, brought to the front first, one after the other.
    // False at the first refusal: nothing is closed and no agreement is kept. The windows whose
    // work the user agreed to drop are remembered (agreed).
    bool askEach();
    const QList<QPointer<QWidget>>& agreed() const { return agreedWindows; }
    // Closes every window, or only the agreed ones, without asking again. False when one still
    // refused: it stays open, with those after it.
    bool closeAll();
    bool closeAgreed();

private:
    static bool closeWithoutAsking(QWidget* window);

    QList<QPointer<QWidget>> windows;
    QList<QPointer<QWidget>> agreedWindows;
};

} // namespace TB
