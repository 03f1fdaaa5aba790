#pragma once

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace TB {

// Hands a window to a workspace the way the main window's workspace does: a window whose title
// is already open there is deleted and the open one activated (false); otherwise the window is
// added, deletes itself on close and is shown (true). Windows below the shell that open further
// windows (pickers) use it, since they cannot reach the shell's workspace class.
bool openInWorkspace(QMdiArea* workspace, QMdiSubWindow* window);

// Opens a list window (made with the owner as parent) as the owner's picker. With a workspace
// its title gets " [<owner's title>]", so that every owner has a picker of its own there;
// without one it opens maximized inside the owner. When that owner's picker of the same title
// is open already, the new window is deleted and the open one brought forward with its
// connections (false).
bool openAsPicker(QMdiArea* workspace, QWidget* owner, QMdiSubWindow* window);

} // namespace TB
