#pragma once

#include <QString>

namespace KM {

// The twelve parts of a structured Hungarian address, shared by the company and the partners.
class EntityWithAddress
{
public:
    QString getCountry() const { return country; }
    void setCountry(const QString& v) { country = v; }
    QString getCountryCode() const { return countryCode; }
    void setCountryCode(const QString& v) { countryCode = v; }
    QString getPostalCode() const { return postalCode; }
    void setPostalCode(const QString& v) { postalCode = v; }
    QString getCity() const { return city; }
    void setCity(const QString& v) { city = v; }
    QString getDistrict() const { return district; }
    void setDistrict(const QString& v) { district = v; }
    QString getPublicPlaceName() const { return publicPlaceName; }
    void setPublicPlaceName(const QString& v) { publicPlaceName = v; }
    QString getPublicPlaceType() const { return publicPlaceType; }
    void setPublicPlaceType(const QString& v) { publicPlaceType = v; }
    QString getHouseNumber() const { return houseNumber; }
    void setHouseNumber(const QString& v) { houseNumber = v; }
    QString getBuilding() const { return building; }
    void setBuilding(const QString& v) { building = v; }
    QString getStaircase() const { return staircase; }
    void setStaircase(const QString& v) { staircase = v; }
    QString getFloor() const { return floor; }
    void setFloor(const QString& v) { floor = v; }
    QString getDoor() const { return door; }
    void setDoor(const QString& v) { door = v; }

    // The one-line street address: public place name, type and house number (always, with
    // their blanks), then building, staircase, floor and door where set, with their captions.
    QString addressText() const;

private:
    QString country;
    QString countryCode;
    QString postalCode;
    QString city;
    QString district;
    QString publicPlaceName;
    QString publicPlaceType;
    QString houseNumber;
    QString building;
    QString staircase;
    QString floor;
    QString door;
};

} // namespace KM
