#pragma once

#include "nav/api/TaxpayerAddressType.h"

#include <QStringList>

namespace NAVAPI {

// The kind of a registered address; any text is kept, the schema's values are below.
TB_XML_LEAF(TaxpayerAddressTypeType, NAVCOMMON::AtomicStringType8, "taxpayerAddressType")

namespace TaxpayerAddressKind {
inline const QString Headquarters = QStringLiteral("HQ");
inline const QString Site = QStringLiteral("SITE");
inline const QString Branch = QStringLiteral("BRANCH");
inline const QStringList all = {Headquarters, Site, Branch};
}

// One registered address of a taxpayer with its kind.
class TaxpayerAddressItemType : public XML::ComplexType<TaxpayerAddressItemType, ApiBase>
{
    TB_XML_NAME("taxpayerAddressItem")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(TaxpayerAddressTypeType, taxpayerAddressType, setTaxpayerAddressType, XML::Required)
    TB_XML_MEMBER(TaxpayerAddressType, taxpayerAddress, setTaxpayerAddress, XML::Required)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI
