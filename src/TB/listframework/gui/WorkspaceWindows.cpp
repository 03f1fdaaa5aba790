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
            delete window;
            workspace->setActiveSubWindow(existing);
            return false;
        }
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    workspace->addSubWindow(window)->show();
    return true;
}

} // namespace TB
