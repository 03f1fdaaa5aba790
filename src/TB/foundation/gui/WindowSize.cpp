#include "TB/foundation/gui/WindowSize.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace TB {

namespace {
QString sizeKey(const QString& key) { return QStringLiteral("WindowSizes/") + key; }

// Sizes the window when it is first shown (the layout's hint is known only then) and remembers
// each later size.
class WindowSizeKeeper : public QObject
{
public:
    WindowSizeKeeper(QWidget* window, const QString& key, const QSize& least) : QObject(window), key(key), least(least)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && !sized) {
            sized = true;
            const QSize stored = QSettings().value(sizeKey(key)).toSize();
            QSize size = stored.isValid() ? stored : window->sizeHint().expandedTo(least);
            if (const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen())
                size = size.boundedTo(screen->availableGeometry().size());
            applied = size.expandedTo(window->minimumSizeHint());
            window->resize(applied);
        } else if (event->type() == QEvent::Resize && sized && window->size() != applied && window->isVisible() &&
                   !window->isMaximized() && !window->isFullScreen()) {
            applied = window->size();
            QSettings().setValue(sizeKey(key), window->size());
        }
        return false;
    }

private:
    QString key;
    QSize least;
    bool sized = false;
    QSize applied;
};
}

QRect fittedGeometry(const QRect& window, const QSize& minimum, const QRect& available, const QMargins& frame)
{
    const QSize framing(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize size = window.size().boundedTo(available.size() - framing).expandedTo(minimum);
    const int x = qMax(available.left(), qMin(window.x(), available.x() + available.width() - size.width() - framing.width()));
    const int y = qMax(available.top(), qMin(window.y(), available.y() + available.height() - size.height() - framing.height()));
    return QRect(QPoint(x, y), size);
}

namespace {
// The frame the window manager put around the window; none before it is shown.
QMargins frameOf(const QWidget* window)
{
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom());
}

// Fits the window once the window manager has framed it, then goes.
class FrameFitter : public QObject
{
public:
    explicit FrameFitter(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = static_cast<QWidget*>(watched);
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowStateChange) &&
            window->isVisible() && !window->isMaximized() && !window->isFullScreen() && !frameOf(window).isNull()) {
            window->removeEventFilter(this);
            deleteLater();
            // Only the frame is added to the fit made before: a window given a size beyond the
            // screen on purpose since is left as it is.
            const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
            const QRect now(window->pos(), window->size());
            if (screen && fittedGeometry(now, window->minimumSize(), screen->availableGeometry()) == now)
                fitToScreen(window);
        }
        return false;
    }
};
}

QSize screenRoom(const QWidget* window)
{
    const QScreen* screen = window && window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    QMargins frame = window ? frameOf(window) : QMargins();
    // Before it is shown: a title bar and thin borders, a little more than most themes draw.
    if (frame.isNull())
        frame = QMargins(4, 28, 4, 8);
    return available.shrunkBy(frame);
}

void fitToScreen(QWidget* window)
{
    const QScreen* screen = window ? (window->screen() ? window->screen() : QGuiApplication::primaryScreen()) : nullptr;
    if (!screen)
        return;
    const QRect now(window->pos(), window->size());
    const QRect fitted = fittedGeometry(now, window->minimumSize(), screen->availableGeometry(), frameOf(window));
    if (fitted.size() != now.size())
        window->resize(fitted.size());
    if (fitted.topLeft() != now.topLeft())
        window->move(fitted.topLeft());
}

void fitToScreenWhenFramed(QWidget* window)
{
    if (window)
        new FrameFitter(window);
}

void keepWindowSize(QWidget* window, const QString& key, const QSize& least)
{
    if (!window)
        return;
    // Until it is shown (the content's hint is known then) it has at least that size.
    if (least.isValid())
        window->resize(least);
    new WindowSizeKeeper(window, key, least);
    fitToScreenWhenFramed(window);
}

} // namespace TB
