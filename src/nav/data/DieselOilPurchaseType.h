#pragma once

#include "nav/data/AddressElements.h"
#include "nav/data/DataLeaves.h"

namespace NAVDATA {

// A purchase of diesel oil whose excise is refunded: where, when, for which vehicle (a plate
// number of [A-Z0-9ÖŐÜŰ]{2,30}), how much.
class DieselOilPurchaseType : public XML::ComplexType<DieselOilPurchaseType, DataBase>
{
    TB_XML_NAME("dieselOilPurchase")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(PurchaseLocation, purchaseLocation, setPurchaseLocation, XML::Required)
    TB_XML_MEMBER(PurchaseDate, purchaseDate, setPurchaseDate, XML::Required)
    TB_XML_MEMBER(VehicleRegistrationNumber, vehicleRegistrationNumber, setVehicleRegistrationNumber, XML::Required)
    TB_XML_MEMBER(DieselOilQuantity, dieselOilQuantity, setDieselOilQuantity, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA
