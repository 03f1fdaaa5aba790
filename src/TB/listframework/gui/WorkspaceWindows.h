#pragma once

class QMdiArea;
class QMdiSubWindow;

namespace TB {

// Hands a window to a workspace the way the main window's workspace does: a window whose title
// is already open there is deleted and the open one activated (false); otherwise the window is
// added, deletes itself on close and is shown (true). Windows below the shell that open further
// windows (pickers) use it, since they cannot reach the shell's workspace class.
bool openInWorkspace(QMdiArea* workspace, QMdiSubWindow* window);

} // namespace TB
