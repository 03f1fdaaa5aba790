#pragma once

#include "xml/ComplexType.h"
#include "xml/SchemaBase.h"

namespace NAVANNULMENT {

// Schema of the classes declared in this namespace (read by the binding's macros).
inline constexpr XML::Schema tbSchema = XML::Schema::Annul;

class AnnulmentBase : public XML::SchemaBase<XML::Schema::Annul>
{
};

} // namespace NAVANNULMENT
