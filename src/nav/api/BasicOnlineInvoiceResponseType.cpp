/*
 * Writes an answer root for storage; an optional answer with nothing set leaves no declarations
 * behind.
 */
#include "nav/api/BasicOnlineInvoiceResponseType.h"

namespace NAVAPI {

void BasicOnlineInvoiceResponseType::writeElement(QXmlStreamWriter& writer)
{
    if (isOptional() && !isSet())
        return;
    XML::writeNamespaceDeclarations(writer, XML::Schema::Api, {XML::Schema::Common});
    ComplexType::writeElement(writer);
}

} // namespace NAVAPI
