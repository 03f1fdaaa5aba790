#pragma once

#include "nav/base/BaseBase.h"
#include "nav/common/CommonLeaves.h"

namespace NAVBASE {

// Address as country, region, postal code, city and one free-text line.
class SimpleAddressType : public XML::ComplexType<SimpleAddressType, BaseBase>
{
    TB_XML_NAME("simpleAddress")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(NAVCOMMON::CountryCodeType, countryCode, setCountryCode, XML::Required)
    TB_XML_MEMBER(NAVCOMMON::Region, region, setRegion, XML::Optional)
    TB_XML_MEMBER(NAVCOMMON::PostalCode, postalCode, setPostalCode, XML::Required)
    TB_XML_MEMBER(NAVCOMMON::City, city, setCity, XML::Required)
    TB_XML_MEMBER(NAVCOMMON::AdditionalAddressDetail, additionalAddressDetail, setAdditionalAddressDetail, XML::Required)
    TB_XML_COMPLEX_END

public:
    // The set parts as one display line: postal code, city, detail, country code, region.
    QString toString() const;
};

} // namespace NAVBASE
