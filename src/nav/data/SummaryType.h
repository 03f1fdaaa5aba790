#pragma once

#include "nav/data/AmountPairs.h"
#include "nav/data/VatRateType.h"

namespace NAVDATA {

// The totals of one VAT rate of a normal invoice.
class SummaryByVatRateType : public XML::ComplexType<SummaryByVatRateType, DataBase>
{
    TB_XML_NAME("summaryByVatRate")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(VatRateType, vatRate, setVatRate, XML::Required)
    TB_XML_MEMBER(VatRateNetDataType, vatRateNetData, setVatRateNetData, XML::Required)
    TB_XML_MEMBER(VatRateVatDataType, vatRateVatData, setVatRateVatData, XML::Required)
    TB_XML_MEMBER(VatRateGrossDataType, vatRateGrossData, setVatRateGrossData, XML::Optional)
    TB_XML_COMPLEX_END
};

// The totals of a normal or aggregate invoice: one row per VAT rate, then the invoice's net and
// VAT totals.
class SummaryNormalType : public XML::ComplexType<SummaryNormalType, DataBase>
{
    TB_XML_NAME("summaryNormal")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<SummaryByVatRateType>, summaryByVatRate, setSummaryByVatRate, XML::Required)
    TB_XML_MEMBER(InvoiceNetAmount, invoiceNetAmount, setInvoiceNetAmount, XML::Required)
    TB_XML_MEMBER(InvoiceNetAmountHUF, invoiceNetAmountHUF, setInvoiceNetAmountHUF, XML::Required)
    TB_XML_MEMBER(InvoiceVatAmount, invoiceVatAmount, setInvoiceVatAmount, XML::Required)
    TB_XML_MEMBER(InvoiceVatAmountHUF, invoiceVatAmountHUF, setInvoiceVatAmountHUF, XML::Required)
    TB_XML_COMPLEX_END
};

// The totals of one VAT rate of a simplified invoice.
class SummarySimplifiedType : public XML::ComplexType<SummarySimplifiedType, DataBase>
{
    TB_XML_NAME("summarySimplified")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(VatRateType, vatRate, setVatRate, XML::Required)
    TB_XML_MEMBER(VatContentGrossAmount, vatContentGrossAmount, setVatContentGrossAmount, XML::Required)
    TB_XML_MEMBER(VatContentGrossAmountHUF, vatContentGrossAmountHUF, setVatContentGrossAmountHUF, XML::Required)
    TB_XML_COMPLEX_END
};

// The invoice's totals, a choice: the normal summary, or one simplified summary per VAT rate;
// then the gross total.
class SummaryType : public XML::ComplexType<SummaryType, DataBase>
{
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(SummaryNormalType, summaryNormal, setSummaryNormal, XML::Optional)
    TB_XML_MEMBER(XML::BaseNodeList<SummarySimplifiedType>, summarySimplified, setSummarySimplified, XML::Optional)
    TB_XML_MEMBER(SummaryGrossDataType, summaryGrossData, setSummaryGrossData, XML::Optional)
    TB_XML_COMPLEX_END
};

TB_XML_LEAF(InvoiceSummary, SummaryType, "invoiceSummary")

} // namespace NAVDATA
