#pragma once

#include <QString>

namespace TB {

// The texts of the document model and of its saves keep the context their translations were
// made in.
QString trDocument(const char* source);
// "There are no document with the specified id", translated.
QString documentNotFoundText();

} // namespace TB
