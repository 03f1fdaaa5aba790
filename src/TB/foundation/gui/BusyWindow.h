#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QWidget;

namespace TB {

// Held while a window waits on the GUI thread for a call (a request to the tax authority, a
// save): the window's enabled buttons are disabled, Escape and closing are refused and the wait
// cursor shows, so that nothing can run the window's actions a second time meanwhile.
// Everything is restored when the object goes.
class BusyWindow : public QObject
{
    Q_OBJECT

public:
    explicit BusyWindow(QWidget* window);
    ~BusyWindow() override;

    // Shows the wait at once, before a call that delivers no events while it waits (a database
    // statement): the cursor, the disabled buttons, and the windows repainted where a question
    // box that has just closed covered them.
    void showNow();

    // Whether a BusyWindow holds the window now: it cannot be closed until the wait has ended.
    static bool holds(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window;
    QList<QPointer<QAbstractButton>> disabled;
};

// Held while a question or dialog is answered: over a wait cursor the arrow shows, as the user is
// asked, not kept waiting.
class AskingCursor
{
public:
    AskingCursor();
    ~AskingCursor();
    AskingCursor(const AskingCursor&) = delete;
    AskingCursor& operator=(const AskingCursor&) = delete;

private:
    bool waiting;
};

} // namespace TB
