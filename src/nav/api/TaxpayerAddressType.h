#pragma once

#include "nav/api/ApiBase.h"
#include "nav/base/DetailedAddressType.h"

namespace NAVAPI {

// A taxpayer's address in the answer to the taxpayer query. The authority answers city and
// street in capitals; reading puts them (and the public place category) into their usual case.
class TaxpayerAddressType : public NAVBASE::DetailedAddressType
{
public:
    TaxpayerAddressType() { setSchema(tbSchema); }
    TaxpayerAddressType(const TaxpayerAddressType& other) : DetailedAddressType(other) { setSchema(tbSchema); }
    TaxpayerAddressType& operator=(const TaxpayerAddressType& other) = default;
    using DetailedAddressType::operator=;

    QString elementName() const override { return QStringLiteral("taxpayerAddress"); }
    void fromDomElement(const QDomElement& element) override;
};

} // namespace NAVAPI
