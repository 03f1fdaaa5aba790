#pragma once

#include "nav/api/ApiLeaves.h"
#include "nav/api/BasicOnlineInvoiceResponseType.h"
#include "nav/api/TaxpayerDataType.h"

namespace NAVAPI {

// When the registered data were valid: an xs:dateTime (a time zone offset is allowed here), so
// its text is kept as the answer gives it.
TB_XML_LEAF(InfoDate, ApiBase, "infoDate")

// Whether a tax number exists and, if so, the taxpayer's registered data.
class QueryTaxpayerResponse : public XML::ComplexType<QueryTaxpayerResponse, BasicOnlineInvoiceResponseType>
{
    TB_XML_NAME("QueryTaxpayerResponse")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(InfoDate, infoDate, setInfoDate, XML::Optional)
    TB_XML_MEMBER(TaxpayerValidity, taxpayerValidity, setTaxpayerValidity, XML::Optional)
    TB_XML_MEMBER(TaxpayerDataType, taxpayerData, setTaxpayerData, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI
