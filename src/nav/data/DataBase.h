#pragma once

#include "xml/ComplexType.h"
#include "xml/SchemaBase.h"

namespace NAVDATA {

// Schema of the classes declared in this namespace (read by the binding's macros).
inline constexpr XML::Schema tbSchema = XML::Schema::Data;

class DataBase : public XML::SchemaBase<XML::Schema::Data>
{
};

} // namespace NAVDATA
