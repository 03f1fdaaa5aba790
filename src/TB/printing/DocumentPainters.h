#pragma once

namespace KM {
class DocumentPainter;
}

namespace TB {

// A new painter of the layout of a built-in print format; null for an id without one.
KM::DocumentPainter* makeDocumentPainter(int formatId);

} // namespace TB
