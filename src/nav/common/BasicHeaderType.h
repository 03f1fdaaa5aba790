#pragma once

#include "nav/common/CommonLeaves.h"
#include "nav/common/GenericTimestampType.h"

namespace NAVCOMMON {

TB_XML_LEAF(RequestId, EntityIdType, "requestId")
TB_XML_LEAF(Timestamp, GenericTimestampType, "timestamp")

// The header of every request and answer. A new header already speaks this program's request and
// header versions; the caller adds the request id and the timestamp.
class BasicHeaderType : public XML::ComplexType<BasicHeaderType, CommonBase>
{
    TB_XML_NAME("header")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(RequestId, requestId, setRequestId, XML::Required)
    TB_XML_MEMBER(Timestamp, timestamp, setTimestamp, XML::Required)
    TB_XML_MEMBER(RequestVersion, requestVersion, setRequestVersion, XML::Required)
    TB_XML_MEMBER(HeaderVersionType, headerVersion, setHeaderVersion, XML::Optional)
    TB_XML_COMPLEX_END

public:
    BasicHeaderType();
};

} // namespace NAVCOMMON
