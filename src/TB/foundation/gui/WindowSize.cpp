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

QRect fittedGeometry(const QRect& window, const QSize& minimum, const QRect& available)
{
    const QSize size = window.size().boundedTo(available.size()).expandedTo(minimum);
    const int x = qMax(available.left(), qMin(window.x(), available.x() + available.width() - size.width()));
    const int y = qMax(available.top(), qMin(window.y(), available.y() + available.height() - size.height()));
    return QRect(QPoint(x, y), size);
}

void fitToScreen(QWidget* window)
{
    const QScreen* screen = window ? (window->screen() ? window->screen() : QGuiApplication::primaryScreen()) : nullptr;
    if (!screen)
        return;
    const QRect now(window->pos(), window->size());
    const QRect fitted = fittedGeometry(now, window->minimumSize(), screen->availableGeometry());
    if (fitted.size() != now.size())
        window->resize(fitted.size());
    if (fitted.topLeft() != now.topLeft())
        window->move(fitted.topLeft());
}

void keepWindowSize(QWidget* window, const QString& key, const QSize& least)
{
    if (!window)
        return;
    // Until it is shown (the content's hint is known then) it has at least that size.
    if (least.isValid())
        window->resize(least);
    new WindowSizeKeeper(window, key, least);
}

} // namespace TB
