#pragma once

#include "nav/data/TaxNumberElements.h"

namespace NAVDATA {

// The buyer's tax number: the base schema's three parts (written in base) and, for a member of a
// VAT group, the member's own number (written in data).
class CustomerTaxNumberType : public XML::ComplexType<CustomerTaxNumberType, NAVBASE::TaxNumberType>
{
    TB_XML_NAME("customerTaxNumber")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(GroupMemberTaxNumber, groupMemberTaxNumber, setGroupMemberTaxNumber, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA
