#pragma once

#include "nav/api/SoftwareType.h"
#include "nav/common/BasicResponseType.h"

namespace NAVAPI {

// Base of every answer root: header, result, software, then the operation's members. Read by
// itself it accepts any root, as the envelope of an answer not yet identified; the operations'
// answer classes check their root name. Written back (for storage) it declares its namespaces
// like a request.
class BasicOnlineInvoiceResponseType : public XML::ComplexType<BasicOnlineInvoiceResponseType, NAVCOMMON::BasicResponseType>
{
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(SoftwareType, software, setSoftware, XML::Required)
    TB_XML_COMPLEX_END

public:
    void fromDomElement(const QDomElement& element) override
    {
        requireAuthorityElement(element);
        readMembers(element);
    }
    void writeElement(QXmlStreamWriter& writer) override;
};

} // namespace NAVAPI
