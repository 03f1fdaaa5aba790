/*
 * Builds the transaction status query on the basic request: the id of the transaction is required,
 * while the member for getting the original request back is optional and may stay unset.
 */
#pragma once

#include "nav/api/ApiLeaves.h"
#include "nav/api/BasicOnlineInvoiceRequestType.h"
#include "nav/api/OperationLeaves.h"

namespace NAVAPI {

// Asks for the processing state of a transaction's invoices.
class QueryTransactionStatusRequestType
    : public XML::ComplexType<QueryTransactionStatusRequestType, BasicOnlineInvoiceRequestType>
{
    TB_XML_NAME("QueryTransactionStatusRequest")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(TransactionId, transactionId, setTransactionId, XML::Required)
    TB_XML_MEMBER(ReturnOriginalRequest, returnOriginalRequest, setReturnOriginalRequest, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI
