#pragma once

#include "nav/common/CommonLeaves.h"

namespace NAVCOMMON {

TB_XML_LEAF(Login, LoginType, "login")
TB_XML_LEAF(TaxNumber, TaxpayerIdType, "taxNumber")
TB_XML_LEAF(PredecessorTaxNumber, TaxpayerIdType, "predecessorTaxNumber")

// The technical user of a request. It only carries the credentials' digests: the caller computes
// them, and nothing here logs them.
class UserHeaderType : public XML::ComplexType<UserHeaderType, CommonBase>
{
    TB_XML_NAME("user")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(Login, login, setLogin, XML::Required)
    TB_XML_MEMBER(PasswordHash, passwordHash, setPasswordHash, XML::Required)
    TB_XML_MEMBER(TaxNumber, taxNumber, setTaxNumber, XML::Required)
    TB_XML_MEMBER(PredecessorTaxNumber, predecessorTaxNumber, setPredecessorTaxNumber, XML::Optional)
    TB_XML_MEMBER(RequestSignature, requestSignature, setRequestSignature, XML::Required)
    TB_XML_COMPLEX_END
};

} // namespace NAVCOMMON
