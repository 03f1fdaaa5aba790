#pragma once

#include "nav/base/BaseBase.h"
#include "nav/common/CommonLeaves.h"

namespace NAVBASE {

// Address in parts down to door and lot number. Read as it stands: invoice addresses are data
// (the taxpayer answer puts its capitals into the usual case itself, NAVAPI::TaxpayerAddressType).
class DetailedAddressType : public XML::ComplexType<DetailedAddressType, BaseBase>
{
    TB_XML_NAME("detailedAddress")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(NAVCOMMON::CountryCodeType, countryCode, setCountryCode, XML::Required)
    TB_XML_MEMBER(NAVCOMMON::Region, region, setRegion, XML::Optional)
    TB_XML_MEMBER(NAVCOMMON::PostalCode, postalCode, setPostalCode, XML::Required)
    TB_XML_MEMBER(NAVCOMMON::City, city, setCity, XML::Required)
    TB_XML_MEMBER(NAVCOMMON::StreetName, streetName, setStreetName, XML::Required)
    TB_XML_MEMBER(NAVCOMMON::PublicPlaceCategory, publicPlaceCategory, setPublicPlaceCategory, XML::Required)
    TB_XML_MEMBER(NAVCOMMON::Number, number, setNumber, XML::Optional)
    TB_XML_MEMBER(NAVCOMMON::Building, building, setBuilding, XML::Optional)
    TB_XML_MEMBER(NAVCOMMON::Staircase, staircase, setStaircase, XML::Optional)
    TB_XML_MEMBER(NAVCOMMON::Floor, floor, setFloor, XML::Optional)
    TB_XML_MEMBER(NAVCOMMON::Door, door, setDoor, XML::Optional)
    TB_XML_MEMBER(NAVCOMMON::LotNumber, lotNumber, setLotNumber, XML::Optional)
    TB_XML_COMPLEX_END

public:
    // The set parts as one display line ("1234 Kert utca 5 Szeged floor 2 door 4 HU").
    QString toString() const;
};

} // namespace NAVBASE
