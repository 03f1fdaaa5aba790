#pragma once

namespace VX {

// Gives the partner-system formats their layouts (see TB::registerDocumentPainters).
void registerDocumentPainters();

} // namespace VX
