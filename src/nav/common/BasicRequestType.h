#pragma once

#include "nav/common/BasicHeaderType.h"
#include "nav/common/UserHeaderType.h"

namespace NAVCOMMON {

// What every request starts with. Only the request roots derived from it are written.
class BasicRequestType : public XML::ComplexType<BasicRequestType, CommonBase>
{
    TB_XML_NAME("BasicRequestType")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(BasicHeaderType, header, setHeader, XML::Required)
    TB_XML_MEMBER(UserHeaderType, user, setUser, XML::Required)
    TB_XML_COMPLEX_END
};

} // namespace NAVCOMMON
