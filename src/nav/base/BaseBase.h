#pragma once

#include "xml/ComplexType.h"
#include "xml/SchemaBase.h"

namespace NAVBASE {

// Schema of the classes declared in this namespace (read by the binding's macros).
inline constexpr XML::Schema tbSchema = XML::Schema::Base;

class BaseBase : public XML::SchemaBase<XML::Schema::Base>
{
};

} // namespace NAVBASE
