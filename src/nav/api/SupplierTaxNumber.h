#pragma once

#include "nav/api/ApiBase.h"
#include "nav/common/AtomicStringNotBlankType.h"

namespace NAVAPI {

// The seller's eight-digit taxpayer id in queries and digests (the invoice data carries the
// whole tax number as NAVDATA::SupplierTaxNumber).
TB_XML_LEAF(SupplierTaxNumber, NAVCOMMON::TaxpayerIdType, "supplierTaxNumber")

} // namespace NAVAPI
