#pragma once

namespace TB {

// Gives every built-in print format its layout: registers a painter maker per format id with
// the document model, whose format registry then creates one painter prototype per format.
// Start-up runs it before the formats are registered.
void registerDocumentPainters();

} // namespace TB
