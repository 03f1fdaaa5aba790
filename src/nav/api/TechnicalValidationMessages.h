#pragma once

#include "nav/api/ApiBase.h"
#include "nav/common/TechnicalValidationResultType.h"

namespace NAVAPI {

// A technical validation message as answers carry it: the element in api, its members in common.
TB_XML_LEAF(TechnicalValidationMessages, NAVCOMMON::TechnicalValidationResultType, "technicalValidationMessages")

} // namespace NAVAPI
