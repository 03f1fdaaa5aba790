#pragma once

#include "xml/BaseXMLType.h"

namespace XML {

// Puts every object of a class into one schema's namespace. A copy is put back into that
// namespace, whatever namespace the source had been given later; assignment takes the source's.
template <Schema S>
class SchemaBase : public BaseXMLType
{
public:
    static constexpr Schema schema = S;

    SchemaBase() { setSchema(S); }
    SchemaBase(const SchemaBase& other) : BaseXMLType(other) { setSchema(S); }
    SchemaBase& operator=(const SchemaBase& other) = default;
};

} // namespace XML
