/*
 * Fills, compares and formats the name, address and contact data of a party to a document.
 * sellerFromSettings copies the company settings into a new party and leaves the address part to
 * takeAddress, which works for any entity with an address. The result holds its own values, so
 * later changes to the settings do not reach it.
 */
#include "TB/document/DocumentParty.h"

#include "TB/foundation/Settings.h"

#include <QCoreApplication>

namespace TB {

// Compares field by field, the id included, so equal names and addresses under different ids are
// not equal. A field added to the type has to be added here by hand, or a change in it goes
// unnoticed.
bool DocumentParty::operator==(const DocumentParty& other) const
{
    return id == other.id && name == other.name && country == other.country && countryCode == other.countryCode &&
           postalCode == other.postalCode && town == other.town && publicPlaceName == other.publicPlaceName &&
           publicPlaceType == other.publicPlaceType && houseNumber == other.houseNumber && district == other.district &&
           building == other.building && staircase == other.staircase && floor == other.floor && door == other.door &&
           phone == other.phone && fax == other.fax && email == other.email && bankName == other.bankName &&
           bankAccount == other.bankAccount && taxNumber == other.taxNumber && euTaxNumber == other.euTaxNumber &&
           registrationNumber == other.registrationNumber && organisationalUnit == other.organisationalUnit;
}

// Joins public place name, type and house number unconditionally, then adds those of building,
// staircase, floor and door that are filled. "Main", "street", "5" with building "B" and door "3"
// reads "Main street 5 B building 3 door" when untranslated. District, postal code and town are
// left out.
QString DocumentParty::streetAddress() const
{
    QString text = publicPlaceName + QLatin1Char(' ') + publicPlaceType + QLatin1Char(' ') + houseNumber;
    // Holds references to the members, not copies; the suffixes are only marked for translation
    // here and looked up in the loop, so they follow the current language.
    const struct
    {
        const QString& value;
        const char* suffix;
    } parts[] = {{building, QT_TRANSLATE_NOOP("QObject", " building")},
                 {staircase, QT_TRANSLATE_NOOP("QObject", " stair ")},
                 {floor, QT_TRANSLATE_NOOP("QObject", " floor")},
                 {door, QT_TRANSLATE_NOOP("QObject", " door")}};
    for (const auto& part : parts)
        if (!part.value.isEmpty())
            text += QLatin1Char(' ') + part.value + QCoreApplication::translate("QObject", part.suffix);
    return text;
}

// Overwrites the address fields only, with empty values too; id, name and contact data of the
// target stay as they were.
void takeAddress(const KM::EntityWithAddress& from, DocumentParty& to)
{
    to.country = from.getCountry();
    to.countryCode = from.getCountryCode();
    to.postalCode = from.getPostalCode();
    to.town = from.getCity();
    to.publicPlaceName = from.getPublicPlaceName();
    to.publicPlaceType = from.getPublicPlaceType();
    to.houseNumber = from.getHouseNumber();
    to.district = from.getDistrict();
    to.building = from.getBuilding();
    to.staircase = from.getStaircase();
    to.floor = from.getFloor();
    to.door = from.getDoor();
}

DocumentParty sellerFromSettings(const Settings& company)
{
    DocumentParty party;
    // The same id for every seller built here, so comparing two of them turns on their contents.
    party.id = 0;
    party.name = company.companyName;
    takeAddress(company, party);
    party.phone = company.phone;
    party.fax = company.fax;
    party.email = company.email;
    party.bankName = company.getVendorBankName();
    party.bankAccount = company.bankAccount;
    party.taxNumber = company.taxNumber;
    party.euTaxNumber = company.taxNumberEU;
    party.registrationNumber = company.registrationId;
    return party;
}

} // namespace TB
