/*
 * Writes the invoice data document as an element that carries its own namespace declarations.
 */
#include "nav/data/InvoiceDataType.h"

namespace NAVDATA {

void InvoiceDataType::writeElement(QXmlStreamWriter& writer)
{
    // Leaves before the declarations, which the writer would otherwise put on whatever element it
    // starts next.
    if (isOptional() && !isSet())
        return;
    XML::writeNamespaceDeclarations(writer, XML::Schema::Data, {XML::Schema::Base, XML::Schema::Common});
    ComplexType::writeElement(writer);
}

} // namespace NAVDATA
