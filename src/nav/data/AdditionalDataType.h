#pragma once

#include "nav/data/DataLeaves.h"

namespace NAVDATA {

// Free information the schema has no element for: a name (the schema wants
// [A-Z][0-9]{5}_[_A-Z0-9]+), a description and a value. Used as additionalInvoiceData and
// additionalLineData.
class AdditionalDataType : public XML::ComplexType<AdditionalDataType, DataBase>
{
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(DataNameType, dataName, setDataName, XML::Required)
    TB_XML_MEMBER(DataDescription, dataDescription, setDataDescription, XML::Required)
    TB_XML_MEMBER(DataValue, dataValue, setDataValue, XML::Required)
    TB_XML_COMPLEX_END
};

TB_XML_LEAF(AdditionalInvoiceData, AdditionalDataType, "additionalInvoiceData")
TB_XML_LEAF(AdditionalLineData, AdditionalDataType, "additionalLineData")

} // namespace NAVDATA
