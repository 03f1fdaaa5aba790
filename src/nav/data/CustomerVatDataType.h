#pragma once

#include "nav/data/CustomerTaxNumberType.h"
#include "nav/data/DataLeaves.h"

namespace NAVDATA {

// The buyer's VAT identification, a choice: a Hungarian tax number, a community VAT number or a
// third state's tax id. The builder sets one of them.
class CustomerVatDataType : public XML::ComplexType<CustomerVatDataType, DataBase>
{
    TB_XML_NAME("customerVatData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(CustomerTaxNumberType, customerTaxNumber, setCustomerTaxNumber, XML::Optional)
    TB_XML_MEMBER(CommunityVatNumber, communityVatNumber, setCommunityVatNumber, XML::Optional)
    TB_XML_MEMBER(ThirdStateTaxId, thirdStateTaxId, setThirdStateTaxId, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA
