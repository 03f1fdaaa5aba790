/*
 * Adds an exchange token and a list of annulments to the common request envelope.
 */
#pragma once

#include "nav/api/AnnulmentOperationType.h"
#include "nav/api/BasicOnlineInvoiceRequestType.h"

namespace NAVAPI {

// A request with only header, user and software filled in counts as unset; a token or a single
// annulment is enough to change that.
class ManageAnnulmentRequestType : public XML::ComplexType<ManageAnnulmentRequestType, BasicOnlineInvoiceRequestType>
{
    TB_XML_NAME("ManageAnnulmentRequest")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(ExchangeToken, exchangeToken, setExchangeToken, XML::Required)
    TB_XML_MEMBER(AnnulmentOperationListType, annulmentOperations, setAnnulmentOperations, XML::Required)
    TB_XML_COMPLEX_END

public:
    // The envelope does not count: only what the operation adds.
    bool isSet() const override { return m_exchangeToken.isSet() || !m_annulmentOperations.isEmpty(); }
};

} // namespace NAVAPI
