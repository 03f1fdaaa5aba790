#pragma once

#include "TB/printing/LayoutStyle.h"

namespace VX {

// The texts of the partner-system layouts, Hungarian or Hungarian and English, with the title
// of a document of no known kind spelt whole and (bilingual) the pro forma title in both
// languages. The reverse-charge layouts are marked as
// such, so the printing code and the invoice data recognise them.
TB::LayoutStyle vexoStyle(bool bilingual, bool reverseCharge);

} // namespace VX
