#pragma once

#include "nav/api/ApiBase.h"
#include "nav/base/DetailedAddressType.h"

namespace NAVAPI {

// A taxpayer's address in the answer to the taxpayer query.
TB_XML_LEAF(TaxpayerAddressType, NAVBASE::DetailedAddressType, "taxpayerAddress")

} // namespace NAVAPI
