/*
 * Reads the address as the base class does, then recases three of its parts in place: city and
 * street name are lower-cased and passed through capitalizeFirstLetter, while the public place
 * category is only lower-cased.
 */
#include "nav/api/TaxpayerAddressType.h"

#include "nav/common/NameCapitalization.h"

namespace NAVAPI {

void TaxpayerAddressType::fromDomElement(const QDomElement& element)
{
    DetailedAddressType::fromDomElement(element);
    // Through the base setter: the parts keep their length, only the case changes.
    auto recase = [](auto part, auto setter, bool capitalize) {
        part.XML::BaseXMLType::setValue(capitalize ? NAVCOMMON::capitalizeFirstLetter(part.value().toLower())
                                                   : part.value().toLower());
        return setter(part);
    };
    // The helper works on its own copy of the part, so the change reaches the address only through
    // the setter passed in.
    recase(
        city(), [this](const NAVCOMMON::City& p) { setCity(p); }, true);
    recase(
        streetName(), [this](const NAVCOMMON::StreetName& p) { setStreetName(p); }, true);
    recase(
        publicPlaceCategory(), [this](const NAVCOMMON::PublicPlaceCategory& p) { setPublicPlaceCategory(p); }, false);
}

} // namespace NAVAPI
