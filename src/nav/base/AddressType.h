#pragma once

#include "nav/base/DetailedAddressType.h"
#include "nav/base/SimpleAddressType.h"

namespace NAVBASE {

// The address choice: the caller sets one form. Its element name comes from the element classes
// (NAVDATA::SupplierAddress, ...).
class AddressType : public XML::ComplexType<AddressType, BaseBase>
{
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(SimpleAddressType, simpleAddress, setSimpleAddress, XML::Optional)
    TB_XML_MEMBER(DetailedAddressType, detailedAddress, setDetailedAddress, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVBASE
