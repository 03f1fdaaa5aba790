#pragma once

#include "nav/api/PointerType.h"
#include "nav/common/ResultLeaves.h"

namespace NAVAPI {

TB_XML_LEAF(ValidationResultCode, NAVCOMMON::BusinessResultCodeType, "validationResultCode")
// The api schema bounds a business message at 512 characters (a technical one at 1024).
TB_XML_LEAF(Message, NAVCOMMON::SimpleText512NotBlankType, "message")

// One business validation message of a processing result: "WARN", "ERROR" or "INFO", stored as
// it comes, with an optional code, text and pointer into the invoice data.
class BusinessValidationResultType : public XML::ComplexType<BusinessValidationResultType, ApiBase>
{
    TB_XML_NAME("businessValidationMessages")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(ValidationResultCode, validationResultCode, setValidationResultCode, XML::Required)
    TB_XML_MEMBER(NAVCOMMON::ValidationErrorCode, validationErrorCode, setValidationErrorCode, XML::Optional)
    TB_XML_MEMBER(Message, message, setMessage, XML::Optional)
    TB_XML_MEMBER(PointerType, pointer, setPointer, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI
