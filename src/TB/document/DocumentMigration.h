#pragma once

#include "TB/foundation/DbVersion.h"

namespace TB {

// For the schema upgrade: how the document headers move into the structure of 1.8
// (number prefixes, business documents as type 2 with their subtype, status and tax policy),
// what the unique final numbers of 1.15 need of them, the issued numbers and individual VAT
// exemption that 1.21 fixes in them, the single-entrepreneur flag that 1.23 fixes, and the
// exemption case of each line's VAT rate that 1.29 fixes in the lines.
DbVersion::DataSteps documentDataSteps();

} // namespace TB
