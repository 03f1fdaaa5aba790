#pragma once

#include "nav/api/TaxpayerAddressItemType.h"
#include "xml/BaseNodeListContainer.h"

namespace NAVAPI {

// The registered addresses of a taxpayer, wrapper "taxpayerAddressList".
class TaxpayerAddressListType : public XML::BaseNodeListContainer<TaxpayerAddressItemType>
{
public:
    TaxpayerAddressListType() : BaseNodeListContainer(QStringLiteral("taxpayerAddressList"), tbSchema) {}
};

} // namespace NAVAPI
