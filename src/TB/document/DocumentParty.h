#pragma once

#include <QString>

namespace KM {
class EntityWithAddress;
}

namespace TB {

class Settings;

// The seller block or the customer block of a document: both have the same layout, though not
// every field is stored for both (see the header table of Document).
struct DocumentParty
{
    int id = -1;
    QString name;
    QString country;
    QString countryCode;
    QString postalCode;
    QString town;
    QString publicPlaceName;
    QString publicPlaceType;
    QString houseNumber;
    QString district;
    QString building;
    QString staircase;
    QString floor;
    QString door;
    QString phone;
    QString fax;
    QString email;
    QString bankName;
    QString bankAccount;
    QString taxNumber;
    QString euTaxNumber;
    QString registrationNumber;
    QString organisationalUnit;

    bool operator==(const DocumentParty& other) const;
    bool operator!=(const DocumentParty& other) const { return !(*this == other); }

    // The one-line street address as printed: place name, place type and house number, then
    // building, staircase, floor and door where given.
    QString streetAddress() const;
    QString addressText() const { return streetAddress(); }
};

// The twelve address fields of a record with an address.
void takeAddress(const KM::EntityWithAddress& from, DocumentParty& to);
// The seller block of a new document: the company record and its bank's name, with the
// company's main bank account.
DocumentParty sellerFromSettings(const Settings& company);

} // namespace TB
