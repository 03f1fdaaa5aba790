/*
 * Describes a newly sold means of transport as XML, with one type for each of three kinds and a
 * holder that LineType keeps as an optional member. Within a kind all the data are required, while
 * in the holder each kind is optional.
 */
#pragma once

#include "nav/data/DataLeaves.h"

namespace NAVDATA {

// Engine capacity, engine power and kms belong together: a land vehicle with only two of them is
// incomplete.
class VehicleType : public XML::ComplexType<VehicleType, DataBase>
{
    TB_XML_NAME("vehicle")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(EngineCapacity, engineCapacity, setEngineCapacity, XML::Required)
    TB_XML_MEMBER(EnginePower, enginePower, setEnginePower, XML::Required)
    TB_XML_MEMBER(Kms, kms, setKms, XML::Required)
    TB_XML_COMPLEX_END
};

// Has the same shape as VehicleType, but measures use by sailed hours and adds the length and an
// activity entry.
class VesselType : public XML::ComplexType<VesselType, DataBase>
{
    TB_XML_NAME("vessel")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(Length, length, setLength, XML::Required)
    TB_XML_MEMBER(ActivityReferred, activityReferred, setActivityReferred, XML::Required)
    TB_XML_MEMBER(SailedHours, sailedHours, setSailedHours, XML::Required)
    TB_XML_COMPLEX_END
};

// Measures use by operation hours, with the take-off weight and an air cargo entry required beside
// them.
class AircraftType : public XML::ComplexType<AircraftType, DataBase>
{
    TB_XML_NAME("aircraft")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(TakeOffWeight, takeOffWeight, setTakeOffWeight, XML::Required)
    TB_XML_MEMBER(AirCargo, airCargo, setAirCargo, XML::Required)
    TB_XML_MEMBER(OperationHours, operationHours, setOperationHours, XML::Required)
    TB_XML_COMPLEX_END
};

// A new means of transport sold on a line: its identification and, a choice, the data of a
// land vehicle, a vessel or an aircraft.
class NewTransportMeanType : public XML::ComplexType<NewTransportMeanType, DataBase>
{
    // Every member is Optional, so the flags do not enforce the choice; the code that fills this
    // type sets one of vehicle, vessel and aircraft and leaves the other two unset.
    TB_XML_NAME("newTransportMean")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(Brand, brand, setBrand, XML::Optional)
    TB_XML_MEMBER(SerialNum, serialNum, setSerialNum, XML::Optional)
    TB_XML_MEMBER(EngineNum, engineNum, setEngineNum, XML::Optional)
    TB_XML_MEMBER(FirstEntryIntoService, firstEntryIntoService, setFirstEntryIntoService, XML::Optional)
    TB_XML_MEMBER(VehicleType, vehicle, setVehicle, XML::Optional)
    TB_XML_MEMBER(VesselType, vessel, setVessel, XML::Optional)
    TB_XML_MEMBER(AircraftType, aircraft, setAircraft, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA
