#include "TB/mailing/InvoiceParties.h"

#include "TB/foundation/Settings.h"
#include "TB/partners/Partner.h"

namespace TB {

namespace {
void copyAddress(const KM::EntityWithAddress& from, DocumentParty& to)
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
} // namespace

DocumentParty sellerFromSettings(const Settings& company)
{
    DocumentParty party;
    party.id = 0;
    party.name = company.companyName;
    copyAddress(company, party);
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

DocumentParty customerFromPartner(const Partner& partner)
{
    DocumentParty party;
    party.id = partner.getId();
    party.name = partner.getName();
    copyAddress(partner, party);
    party.phone = partner.getPhone();
    party.fax = partner.getFax();
    party.email = partner.getEmail();
    party.bankAccount = partner.getBankAccount();
    party.taxNumber = partner.getTaxNumber();
    return party;
}

} // namespace TB
