#include "nav/api/TaxpayerDataType.h"

#include "nav/common/NameCapitalization.h"

namespace NAVAPI {

void TaxpayerDataType::normalizeRead(XML::BaseXMLType& name)
{
    // Through the leaf's own setter, so the length bound still holds.
    name.setValue(NAVCOMMON::normalizeCompanyName(name.value()));
}

} // namespace NAVAPI
