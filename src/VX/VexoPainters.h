#pragma once

namespace KM {
class DocumentPainter;
}

namespace VX {

// A new painter of the layout of a partner-system format; null for an id without one.
KM::DocumentPainter* makeDocumentPainter(int formatId);
// Appends the partner-system formats with their layouts to the registry (after the built-in
// ones: see TB::DocumentFormats).
void registerDocumentFormats();

} // namespace VX
