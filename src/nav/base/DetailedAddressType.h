#pragma once

#include "nav/base/BaseBase.h"
#include "nav/common/CommonLeaves.h"

namespace NAVBASE {

// Address in parts down to door and lot number. The authority answers city and street in
// capitals; reading puts them (and the public place category) into their usual case.
class DetailedAddressType : public XML::ComplexType<DetailedAddressType, BaseBase>
{
    TB_XML_NAME("detailedAddress")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(NAVCOMMON::CountryCodeType, countryCode, setCountryCode, XML::Required)
    TB_XML_MEMBER(NAVCOMMON::Region, region, setRegion, XML::Optional)
    TB_XML_MEMBER(NAVCOMMON::PostalCode, postalCode, setPostalCode, XML::Required)
    TB_XML_MEMBER(NAVCOMMON::City, city, setCity, XML::Required.afterReading(&capitalizeRead))
    TB_XML_MEMBER(NAVCOMMON::StreetName, streetName, setStreetName, XML::Required.afterReading(&capitalizeRead))
    TB_XML_MEMBER(NAVCOMMON::PublicPlaceCategory, publicPlaceCategory, setPublicPlaceCategory, XML::Required.afterReading(&lowerCaseRead))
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

private:
    static void capitalizeRead(XML::BaseXMLType& part);
    static void lowerCaseRead(XML::BaseXMLType& part);
};

} // namespace NAVBASE
