#pragma once

#include "nav/common/CommonBase.h"
#include "nav/common/ResultLeaves.h"

namespace NAVCOMMON {

// A technical validation message. Its members stay in the common namespace wherever the message
// is held; the holders give the message itself its element name.
class TechnicalValidationResultType : public XML::ComplexType<TechnicalValidationResultType, CommonBase>
{
    TB_XML_NAME("TechnicalValidationResultType")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(ValidationResultCode, validationResultCode, setValidationResultCode, XML::Required)
    TB_XML_MEMBER(ValidationErrorCode, validationErrorCode, setValidationErrorCode, XML::Optional)
    TB_XML_MEMBER(Message, message, setMessage, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVCOMMON
