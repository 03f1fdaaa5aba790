#pragma once

#include "nav/api/BasicOnlineInvoiceResponseType.h"
#include "nav/api/ProcessingResultListType.h"

namespace NAVAPI {

// The processing state of a transaction's invoices, one result per invoice operation.
class QueryTransactionStatusResponse : public XML::ComplexType<QueryTransactionStatusResponse, BasicOnlineInvoiceResponseType>
{
    TB_XML_NAME("QueryTransactionStatusResponse")
    TB_XML_COMPLEX_BEGIN
    // Optional: the schema wants at least one result inside the wrapper.
    TB_XML_MEMBER(ProcessingResultListType, processingResults, setProcessingResults, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI
