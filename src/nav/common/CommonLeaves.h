#pragma once

#include "nav/common/AtomicStringNotBlankType.h"
#include "nav/common/CryptoType.h"
#include "xml/Integer.h"

namespace NAVCOMMON {

// Country code of an address or a VAT number: the schema takes only capitals ([A-Z]{2}).
class CountryCodeType : public AtomicStringType2
{
public:
    void setValue(const QString& text) override { AtomicStringType2::setValue(text.toUpper()); }
    QString elementName() const override { return QStringLiteral("countryCode"); }
};

// The header version element; every new one holds the version this program speaks.
class HeaderVersionType : public AtomicStringType15
{
public:
    HeaderVersionType() { setValue(XML::headerVersion()); }
    QString elementName() const override { return QStringLiteral("headerVersion"); }
};

TB_XML_LEAF(VatCodeType, AtomicStringType1, "vatCode")
TB_XML_LEAF(CountyCodeType, AtomicStringType2, "countyCode")
TB_XML_LEAF(CurrencyType, AtomicStringType4, "currencyCode", 3)
TB_XML_LEAF(PostalCode, AtomicStringType15, "postalCode", 10)
TB_XML_LEAF(RequestVersion, AtomicStringType15, "requestVersion")

// Address parts; their lengths are those of the address types of the base schema.
TB_XML_LEAF(Region, SimpleText50NotBlankType, "region")
TB_XML_LEAF(City, SimpleText255NotBlankType, "city")
TB_XML_LEAF(AdditionalAddressDetail, SimpleText255NotBlankType, "additionalAddressDetail")
TB_XML_LEAF(StreetName, SimpleText255NotBlankType, "streetName")
TB_XML_LEAF(PublicPlaceCategory, SimpleText50NotBlankType, "publicPlaceCategory")
TB_XML_LEAF(Number, SimpleText50NotBlankType, "number")
TB_XML_LEAF(Building, SimpleText50NotBlankType, "building")
TB_XML_LEAF(Staircase, SimpleText50NotBlankType, "staircase")
TB_XML_LEAF(Floor, SimpleText50NotBlankType, "floor")
TB_XML_LEAF(Door, SimpleText50NotBlankType, "door")
TB_XML_LEAF(LotNumber, SimpleText50NotBlankType, "lotNumber")

TB_XML_LEAF(PageType, XML::Integer, "page")

TB_XML_LEAF(PasswordHash, CryptoType, "passwordHash")
TB_XML_LEAF(RequestSignature, CryptoType, "requestSignature")

} // namespace NAVCOMMON
