#pragma once

namespace TB {

// Hands the lower layers what they get from above: whose id the list framework stamps saves
// with, the data migrations of the schema upgrade, and the program's version in the software
// block it reports to the tax authority. Start-up calls it first; calling it again changes nothing.
void wireLayers();

} // namespace TB
