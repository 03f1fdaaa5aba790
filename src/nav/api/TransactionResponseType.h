#pragma once

#include "nav/api/BasicOnlineInvoiceResponseType.h"
#include "nav/api/OperationLeaves.h"

namespace NAVAPI {

// The answer of an operation that starts a transaction: the envelope and the transaction id.
class TransactionResponseType : public XML::ComplexType<TransactionResponseType, BasicOnlineInvoiceResponseType>
{
    TB_XML_NAME("ManageInvoiceResponse")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(TransactionId, transactionId, setTransactionId, XML::Required)
    TB_XML_COMPLEX_END

public:
    bool isSet() const override { return m_transactionId.isSet(); }
};

TB_XML_LEAF(ManageInvoiceResponse, TransactionResponseType, "ManageInvoiceResponse")
TB_XML_LEAF(ManageAnnulmentResponse, TransactionResponseType, "ManageAnnulmentResponse")

} // namespace NAVAPI
