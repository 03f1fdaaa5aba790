#pragma once

#include "xml/ComplexType.h"
#include "xml/SchemaBase.h"

namespace NAVCOMMON {

// Schema of the classes declared in this namespace (read by the binding's macros).
inline constexpr XML::Schema tbSchema = XML::Schema::Common;

class CommonBase : public XML::SchemaBase<XML::Schema::Common>
{
};

} // namespace NAVCOMMON
