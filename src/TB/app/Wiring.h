#pragma once

namespace TB {

// Hands the lower layers what they get from above: the program's version in the software block
// it reports to the tax authority, and the partner system's window in the main menu. Start-up
// calls it first; calling it again changes nothing.
void wireLayers();

} // namespace TB
