#include "TB/app/FirstPaint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace TB {

namespace {

class FirstPaintWatcher : public QObject
{
public:
    FirstPaintWatcher(QWidget* window, std::function<void()> work) : QObject(window), work(std::move(work)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The children are painted and the backing store flushed after the window's own
            // paint event, within the same repaint.
            QTimer::singleShot(0, this, [this]() {
                const std::function<void()> run = std::move(work);
                deleteLater();
                run();
            });
        }
        return false;
    }

private:
    std::function<void()> work;
};

} // namespace

void runAfterFirstPaint(QWidget* window, std::function<void()> work)
{
    window->installEventFilter(new FirstPaintWatcher(window, std::move(work)));
}

} // namespace TB
