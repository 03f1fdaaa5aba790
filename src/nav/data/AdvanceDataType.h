#pragma once

#include "nav/data/DataLeaves.h"

namespace NAVDATA {

// The advance payment a final invoice's line settles: the advance invoice, when it was paid and
// at which rate.
class AdvancePaymentDataType : public XML::ComplexType<AdvancePaymentDataType, DataBase>
{
    TB_XML_NAME("advancePaymentData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(AdvanceOriginalInvoice, advanceOriginalInvoice, setAdvanceOriginalInvoice, XML::Required)
    TB_XML_MEMBER(AdvancePaymentDate, advancePaymentDate, setAdvancePaymentDate, XML::Required)
    TB_XML_MEMBER(AdvanceExchangeRate, advanceExchangeRate, setAdvanceExchangeRate, XML::Required)
    TB_XML_COMPLEX_END
};

// Whether a line is an advance (on an advance invoice or settled on a final one).
class AdvanceDataType : public XML::ComplexType<AdvanceDataType, DataBase>
{
    TB_XML_NAME("advanceData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(AdvanceIndicator, advanceIndicator, setAdvanceIndicator, XML::Required)
    TB_XML_MEMBER(AdvancePaymentDataType, advancePaymentData, setAdvancePaymentData, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA
