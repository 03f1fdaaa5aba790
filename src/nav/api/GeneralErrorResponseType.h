#pragma once

#include "nav/api/BasicOnlineInvoiceResponseType.h"
#include "nav/api/TechnicalValidationMessages.h"
#include "xml/BaseNodeList.h"

namespace NAVAPI {

// The answer to a request that failed: the envelope and the technical validation messages.
class GeneralErrorResponseType : public XML::ComplexType<GeneralErrorResponseType, BasicOnlineInvoiceResponseType>
{
    TB_XML_NAME("GeneralErrorResponse")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<TechnicalValidationMessages>, technicalValidationMessages, setTechnicalValidationMessages,
                  XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI
