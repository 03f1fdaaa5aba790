/*
 * Writes a request root, handing over the api and common namespaces before the inherited code
 * writes the element.
 */
#include "nav/api/BasicOnlineInvoiceRequestType.h"

namespace NAVAPI {

void BasicOnlineInvoiceRequestType::writeElement(QXmlStreamWriter& writer)
{
    if (isOptional() && !isSet())
        return;
    XML::writeNamespaceDeclarations(writer, XML::Schema::Api, {XML::Schema::Common});
    ComplexType::writeElement(writer);
}

} // namespace NAVAPI
