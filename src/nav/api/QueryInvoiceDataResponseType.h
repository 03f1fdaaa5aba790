#pragma once

#include "nav/api/BasicOnlineInvoiceResponseType.h"
#include "nav/api/InvoiceDataResultType.h"

namespace NAVAPI {

// The data of the invoice asked for; no result when the tax authority does not know it.
class QueryInvoiceDataResponseType : public XML::ComplexType<QueryInvoiceDataResponseType, BasicOnlineInvoiceResponseType>
{
    TB_XML_NAME("QueryInvoiceDataResponse")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(InvoiceDataResultType, invoiceDataResult, setInvoiceDataResult, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI
