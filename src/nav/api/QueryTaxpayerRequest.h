#pragma once

#include "nav/api/BasicOnlineInvoiceRequestType.h"

namespace NAVAPI {

// The first eight digits of the tax number asked about (the user block has its own taxNumber).
TB_XML_LEAF(ShortTaxNumberType, NAVCOMMON::TaxpayerIdType, "taxNumber")

// Asks for the registered data of a Hungarian taxpayer.
class QueryTaxpayerRequest : public XML::ComplexType<QueryTaxpayerRequest, BasicOnlineInvoiceRequestType>
{
    TB_XML_NAME("QueryTaxpayerRequest")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(ShortTaxNumberType, taxNumber, setTaxNumber, XML::Required)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI
