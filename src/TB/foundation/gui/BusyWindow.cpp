/*
 * Blocks a window for as long as an object lives: the constructor adds a wait cursor, disables
 * buttons, filters events and raises a counter kept as a property of the window, and the
 * destructor takes these back. As the counter sits on the window, holds needs no pointer to a
 * holder and nested holders add up. AskingCursor lays an arrow over the same cursor stack.
 */
#include "TB/foundation/gui/BusyWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

namespace TB {

namespace {
// How many BusyWindow objects hold the window: a wait may begin inside another.
const char* const holdersProperty = "tbBusyWindowHolders";
}

BusyWindow::BusyWindow(QWidget* window) : window(window)
{
    // Set even without a window, since the destructor restores one cursor in either case.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (!window)
        return;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        // Only buttons enabled now are recorded. A nested holder finds the outer one's buttons
        // disabled already, so its end does not enable them too early.
        if (button->isEnabled()) {
            button->setEnabled(false);
            disabled.append(button);
        }
    }
    window->installEventFilter(this);
    window->setProperty(holdersProperty, window->property(holdersProperty).toInt() + 1);
}

BusyWindow::~BusyWindow()
{
    if (window) {
        window->removeEventFilter(this);
        window->setProperty(holdersProperty, qMax(0, window->property(holdersProperty).toInt() - 1));
    }
    for (const QPointer<QAbstractButton>& button : std::as_const(disabled))
        if (button)
            button->setEnabled(true);
    QApplication::restoreOverrideCursor();
}

bool BusyWindow::holds(const QWidget* window) { return window && window->property(holdersProperty).toInt() > 0; }

void BusyWindow::showNow() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

bool BusyWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window) {
        if (event->type() == QEvent::Close) {
            // An ignored close event makes QWidget::close return false, so callers learn that the
            // window stayed.
            event->ignore();
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
    }
    return QObject::eventFilter(watched, event);
}

AskingCursor::AskingCursor() : waiting(QApplication::overrideCursor() != nullptr)
{
    if (waiting)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}

AskingCursor::~AskingCursor()
{
    if (waiting)
        QApplication::restoreOverrideCursor();
}

} // namespace TB
