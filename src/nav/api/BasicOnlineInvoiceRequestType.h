#pragma once

#include "nav/api/SoftwareType.h"
#include "nav/common/BasicRequestType.h"

namespace NAVAPI {

// Base of every request root: header, user, software, then the operation's members. The root
// declares the api namespace as default and "common" for the header and user blocks.
class BasicOnlineInvoiceRequestType : public XML::ComplexType<BasicOnlineInvoiceRequestType, NAVCOMMON::BasicRequestType>
{
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(SoftwareType, software, setSoftware, XML::Required)
    TB_XML_COMPLEX_END

public:
    void writeElement(QXmlStreamWriter& writer) override;
};

TB_XML_LEAF(TokenExchangeRequest, BasicOnlineInvoiceRequestType, "TokenExchangeRequest")

} // namespace NAVAPI
