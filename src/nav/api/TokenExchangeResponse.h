/*
 * Declares the answer that hands out an exchange token: the basic response extended by the encoded
 * token and the two ends of its validity period, all three required members.
 */
#pragma once

#include "nav/api/BasicOnlineInvoiceResponseType.h"
#include "nav/common/GenericTimestampType.h"

namespace NAVAPI {

// The exchange token stays enciphered here; deciphering it is the caller's work, and nothing
// here logs it.
TB_XML_LEAF(EncodedExchangeToken, ApiBase, "encodedExchangeToken")
TB_XML_LEAF(TokenValidityFrom, NAVCOMMON::GenericTimestampType, "tokenValidityFrom")
TB_XML_LEAF(TokenValidityTo, NAVCOMMON::GenericTimestampType, "tokenValidityTo")

class TokenExchangeResponse : public XML::ComplexType<TokenExchangeResponse, BasicOnlineInvoiceResponseType>
{
    TB_XML_NAME("TokenExchangeResponse")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(EncodedExchangeToken, encodedExchangeToken, setEncodedExchangeToken, XML::Required)
    TB_XML_MEMBER(TokenValidityFrom, tokenValidityFrom, setTokenValidityFrom, XML::Required)
    TB_XML_MEMBER(TokenValidityTo, tokenValidityTo, setTokenValidityTo, XML::Required)
    TB_XML_COMPLEX_END

public:
    // Any one of the three members is enough, so a partly filled answer still counts as set. The
    // inherited response fields are not consulted: an answer holding nothing but those counts as
    // not set.
    bool isSet() const override
    {
        return m_encodedExchangeToken.isSet() || m_tokenValidityFrom.isSet() || m_tokenValidityTo.isSet();
    }
};

} // namespace NAVAPI
