#pragma once

#include "TB/printing/LayoutStyle.h"

namespace VX {

// The partner-system layouts draw as the 2019 family does, with their own title of a document
// of no known kind, the legal note spelt as the decree has it, and (bilingual) the pro forma
// title in both languages.
TB::LayoutStyle vexoStyle(TB::LayoutStyle base, bool bilingual, const char* family);

} // namespace VX
