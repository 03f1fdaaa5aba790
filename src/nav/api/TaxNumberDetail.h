#pragma once

#include "nav/api/ApiBase.h"
#include "nav/base/TaxNumberType.h"

namespace NAVAPI {

// The taxpayer's tax number in the answer to the taxpayer query.
TB_XML_LEAF(TaxNumberDetail, NAVBASE::TaxNumberType, "taxNumberDetail")

} // namespace NAVAPI
