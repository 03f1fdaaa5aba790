/*
 * Adds an exchange token and the invoice operations to the common request envelope.
 */
#pragma once

#include "nav/api/BasicOnlineInvoiceRequestType.h"
#include "nav/api/InvoiceOperationListType.h"

namespace NAVAPI {

// Unlike the annulment request, the operations member is a block of its own, holding the
// compression flag beside the invoices.
class ManageInvoiceRequest : public XML::ComplexType<ManageInvoiceRequest, BasicOnlineInvoiceRequestType>
{
    TB_XML_NAME("ManageInvoiceRequest")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(ExchangeToken, exchangeToken, setExchangeToken, XML::Required)
    TB_XML_MEMBER(InvoiceOperationListType, invoiceOperations, setInvoiceOperations, XML::Required)
    TB_XML_COMPLEX_END

public:
    // The envelope does not count: only what the operation adds.
    bool isSet() const override { return m_exchangeToken.isSet() || m_invoiceOperations.isSet(); }
};

} // namespace NAVAPI
