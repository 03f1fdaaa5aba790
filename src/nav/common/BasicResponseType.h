#pragma once

#include "nav/common/BasicHeaderType.h"
#include "nav/common/BasicResultType.h"

namespace NAVCOMMON {

// What every answer starts with. It reads the header and result of an answer of any root name,
// so the caller can decide success before it picks the operation's answer class.
class BasicResponseType : public XML::ComplexType<BasicResponseType, CommonBase>
{
    TB_XML_NAME("BasicResponseType")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(BasicHeaderType, header, setHeader, XML::Required)
    TB_XML_MEMBER(BasicResultType, result, setResult, XML::Required)
    TB_XML_COMPLEX_END

public:
    void fromDomElement(const QDomElement& element) override
    {
        requireAuthorityElement(element);
        readMembers(element);
    }
};

} // namespace NAVCOMMON
