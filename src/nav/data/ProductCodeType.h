#pragma once

#include "nav/data/DataLeaves.h"

namespace NAVDATA {

// A classification code of a product or service: its category (ProductCodeCategory) and, a
// choice, the code ([A-Z0-9]{2,30}) or, for the category OWN, the seller's own value.
class ProductCodeType : public XML::ComplexType<ProductCodeType, DataBase>
{
    TB_XML_NAME("productCode")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(ProductCodeCategoryType, productCodeCategory, setProductCodeCategory, XML::Required)
    TB_XML_MEMBER(ProductCodeValueType, productCodeValue, setProductCodeValue, XML::Optional)
    TB_XML_MEMBER(ProductCodeOwnValue, productCodeOwnValue, setProductCodeOwnValue, XML::Optional)
    TB_XML_COMPLEX_END
};

TB_XML_LEAF(ProductFeeCode, ProductCodeType, "productFeeCode")

// The codes of a line, at least one when the element is there.
class ProductCodesType : public XML::ComplexType<ProductCodesType, DataBase>
{
    TB_XML_NAME("productCodes")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<ProductCodeType>, productCode, setProductCode, XML::Required)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA
