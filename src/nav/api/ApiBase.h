#pragma once

#include "xml/ComplexType.h"
#include "xml/SchemaBase.h"

namespace NAVAPI {

// Schema of the classes declared in this namespace (read by the binding's macros).
inline constexpr XML::Schema tbSchema = XML::Schema::Api;

class ApiBase : public XML::SchemaBase<XML::Schema::Api>
{
};

} // namespace NAVAPI
