/*
 * Writes the annulment as its own root, testing for emptiness before any namespace declaration
 * reaches the writer.
 */
#include "nav/annul/InvoiceAnnulmentType.h"

namespace NAVANNULMENT {

void InvoiceAnnulmentType::writeElement(QXmlStreamWriter& writer)
{
    if (isOptional() && !isSet())
        return;
    XML::writeNamespaceDeclarations(writer, XML::Schema::Annul, {});
    ComplexType::writeElement(writer);
}

} // namespace NAVANNULMENT
