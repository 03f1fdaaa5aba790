/*
 * Gives each default-constructed header the request version from XML::requestVersion().
 */
#include "nav/common/BasicHeaderType.h"

namespace NAVCOMMON {

BasicHeaderType::BasicHeaderType() { m_requestVersion.setValue(XML::requestVersion()); }

} // namespace NAVCOMMON
