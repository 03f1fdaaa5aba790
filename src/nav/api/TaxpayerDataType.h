#pragma once

#include "nav/api/TaxNumberDetail.h"
#include "nav/api/TaxpayerAddressListType.h"

#include <QStringList>

namespace NAVAPI {

TB_XML_LEAF(TaxpayerName, NAVCOMMON::SimpleText512NotBlankType, "taxpayerName")
TB_XML_LEAF(TaxpayerShortName, NAVCOMMON::SimpleText200NotBlankType, "taxpayerShortName")
TB_XML_LEAF(Incorporation, NAVCOMMON::AtomicStringType15, "incorporation")
TB_XML_LEAF(VatGroupMembership, NAVCOMMON::TaxpayerIdType, "vatGroupMembership")

namespace IncorporationKind {
inline const QString Organization = QStringLiteral("ORGANIZATION");
inline const QString SelfEmployed = QStringLiteral("SELF_EMPLOYED");
inline const QString TaxablePerson = QStringLiteral("TAXABLE_PERSON");
inline const QStringList all = {Organization, SelfEmployed, TaxablePerson};
}

// The registered data of a taxpayer in the answer to the taxpayer query. The names come in
// capitals; reading puts them into the usual case with the company forms abbreviated.
class TaxpayerDataType : public XML::ComplexType<TaxpayerDataType, ApiBase>
{
    TB_XML_NAME("taxpayerData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(TaxpayerName, taxpayerName, setTaxpayerName, XML::Required.afterReading(&normalizeRead))
    TB_XML_MEMBER(TaxpayerShortName, taxpayerShortName, setTaxpayerShortName, XML::Optional.afterReading(&normalizeRead))
    TB_XML_MEMBER(TaxNumberDetail, taxNumberDetail, setTaxNumberDetail, XML::Required)
    TB_XML_MEMBER(Incorporation, incorporation, setIncorporation, XML::Required)
    TB_XML_MEMBER(VatGroupMembership, vatGroupMembership, setVatGroupMembership, XML::Optional)
    // The schema wants at least one item inside the wrapper, so an empty list writes none.
    TB_XML_MEMBER(TaxpayerAddressListType, taxpayerAddressList, setTaxpayerAddressList, XML::Optional)
    TB_XML_COMPLEX_END

private:
    static void normalizeRead(XML::BaseXMLType& name);
};

} // namespace NAVAPI
