/*
 * Keeps one window per title: both functions scan the windows already open, and on a match the new
 * window is deleted while the old one comes forward. openAsPicker passes on to openInWorkspace
 * when it has a workspace, otherwise it scans the owner's direct children itself.
 */
#include "TB/listframework/gui/WorkspaceWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace TB {

bool openInWorkspace(QMdiArea* workspace, QMdiSubWindow* window)
{
    if (!workspace || !window)
        return false;
    const QList<QMdiSubWindow*> open = workspace->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow* existing : open) {
        if (existing != window && existing->windowTitle() == window->windowTitle()) {
            // The caller's pointer dangles from here on, so it must not touch the window after
            // this false.
            delete window;
            workspace->setActiveSubWindow(existing);
            return false;
        }
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    workspace->addSubWindow(window)->show();
    return true;
}

bool openAsPicker(QMdiArea* workspace, QWidget* owner, QMdiSubWindow* window)
{
    if (!window)
        return false;
    if (workspace) {
        // Done before the titles are compared: "Customers" opened from "Invoice 7" is looked up as
        // "Customers [Invoice 7]".
        if (owner)
            window->setWindowTitle(window->windowTitle() + QStringLiteral(" [") + owner->windowTitle() + QLatin1Char(']'));
        return openInWorkspace(workspace, window);
    }
    if (owner) {
        const QList<QMdiSubWindow*> open = owner->findChildren<QMdiSubWindow*>(Qt::FindDirectChildrenOnly);
        for (QMdiSubWindow* existing : open) {
            if (existing != window && existing->windowTitle() == window->windowTitle()) {
                delete window;
                existing->raise();
                existing->activateWindow();
                return false;
            }
        }
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showMaximized();
    return true;
}

} // namespace TB
