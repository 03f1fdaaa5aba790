#pragma once

#include "nav/data/DataLeaves.h"

namespace NAVDATA {

// The discount granted on a line: description, amount and rate (a fraction, 0.15 for 15 %).
class DiscountDataType : public XML::ComplexType<DiscountDataType, DataBase>
{
    TB_XML_NAME("lineDiscountData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(DiscountDescription, discountDescription, setDiscountDescription, XML::Optional)
    TB_XML_MEMBER(DiscountValue, discountValue, setDiscountValue, XML::Optional)
    TB_XML_MEMBER(DiscountRate, discountRate, setDiscountRate, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA
