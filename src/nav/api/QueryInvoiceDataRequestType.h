#pragma once

#include "nav/api/BasicOnlineInvoiceRequestType.h"
#include "nav/api/InvoiceNumberQueryType.h"

namespace NAVAPI {

// Asks for the data of one invoice given by its number.
class QueryInvoiceDataRequestType : public XML::ComplexType<QueryInvoiceDataRequestType, BasicOnlineInvoiceRequestType>
{
    TB_XML_NAME("QueryInvoiceDataRequest")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(InvoiceNumberQueryType, invoiceNumberQuery, setInvoiceNumberQuery, XML::Required)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI
