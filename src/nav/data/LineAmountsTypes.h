#pragma once

#include "nav/data/AmountPairs.h"
#include "nav/data/VatRateType.h"

namespace NAVDATA {

// The amounts of a line of a normal or aggregate invoice: net, VAT rate, and optionally VAT and
// gross amounts.
class LineAmountsNormalType : public XML::ComplexType<LineAmountsNormalType, DataBase>
{
    TB_XML_NAME("lineAmountsNormal")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(LineNetAmountDataType, lineNetAmountData, setLineNetAmountData, XML::Required)
    TB_XML_MEMBER(LineVatRate, lineVatRate, setLineVatRate, XML::Required)
    TB_XML_MEMBER(LineVatDataType, lineVatData, setLineVatData, XML::Optional)
    TB_XML_MEMBER(LineGrossAmountDataType, lineGrossAmountData, setLineGrossAmountData, XML::Optional)
    TB_XML_COMPLEX_END
};

// The amounts of a line of a simplified invoice: VAT rate (usually a VAT content) and gross.
class LineAmountsSimplifiedType : public XML::ComplexType<LineAmountsSimplifiedType, DataBase>
{
    TB_XML_NAME("lineAmountsSimplified")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(LineVatRate, lineVatRate, setLineVatRate, XML::Required)
    TB_XML_MEMBER(LineGrossAmountSimplified, lineGrossAmountSimplified, setLineGrossAmountSimplified, XML::Required)
    TB_XML_MEMBER(LineGrossAmountSimplifiedHUF, lineGrossAmountSimplifiedHUF, setLineGrossAmountSimplifiedHUF, XML::Required)
    TB_XML_COMPLEX_END
};

// What a line of an aggregate invoice adds: its own exchange rate and delivery date.
class AggregateInvoiceLineDataType : public XML::ComplexType<AggregateInvoiceLineDataType, DataBase>
{
    TB_XML_NAME("aggregateInvoiceLineData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(LineExchangeRate, lineExchangeRate, setLineExchangeRate, XML::Optional)
    TB_XML_MEMBER(LineDeliveryDate, lineDeliveryDate, setLineDeliveryDate, XML::Required)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA
