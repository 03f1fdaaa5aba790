/*
 * Binds the paired amounts of the invoice data at three levels: the line, the VAT rate and the
 * whole invoice. The leaves come first, because the container classes below name them as member
 * types; each container then groups one amount with its forint counterpart under one element. Both
 * halves are MonetaryType, so only the HUF suffix tells them apart, and nothing here converts one
 * into the other or compares them. A value set on the wrong half would still fit its type.
 */
#pragma once

#include "nav/data/DataLeaves.h"

namespace NAVDATA {

// Every amount of the invoice data comes as a pair: in the invoice's currency and in forint.
// Both are required; the builder sets both of every pair it fills.

TB_XML_LEAF(LineNetAmount, NAVBASE::MonetaryType, "lineNetAmount")
TB_XML_LEAF(LineNetAmountHUF, NAVBASE::MonetaryType, "lineNetAmountHUF")
TB_XML_LEAF(LineVatAmount, NAVBASE::MonetaryType, "lineVatAmount")
TB_XML_LEAF(LineVatAmountHUF, NAVBASE::MonetaryType, "lineVatAmountHUF")
TB_XML_LEAF(LineGrossAmountNormal, NAVBASE::MonetaryType, "lineGrossAmountNormal")
TB_XML_LEAF(LineGrossAmountNormalHUF, NAVBASE::MonetaryType, "lineGrossAmountNormalHUF")
TB_XML_LEAF(VatRateNetAmount, NAVBASE::MonetaryType, "vatRateNetAmount")
TB_XML_LEAF(VatRateNetAmountHUF, NAVBASE::MonetaryType, "vatRateNetAmountHUF")
TB_XML_LEAF(VatRateVatAmount, NAVBASE::MonetaryType, "vatRateVatAmount")
TB_XML_LEAF(VatRateVatAmountHUF, NAVBASE::MonetaryType, "vatRateVatAmountHUF")
TB_XML_LEAF(VatRateGrossAmount, NAVBASE::MonetaryType, "vatRateGrossAmount")
TB_XML_LEAF(VatRateGrossAmountHUF, NAVBASE::MonetaryType, "vatRateGrossAmountHUF")
TB_XML_LEAF(InvoiceGrossAmount, NAVBASE::MonetaryType, "invoiceGrossAmount")
TB_XML_LEAF(InvoiceGrossAmountHUF, NAVBASE::MonetaryType, "invoiceGrossAmountHUF")

class LineNetAmountDataType : public XML::ComplexType<LineNetAmountDataType, DataBase>
{
    TB_XML_NAME("lineNetAmountData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(LineNetAmount, lineNetAmount, setLineNetAmount, XML::Required)
    TB_XML_MEMBER(LineNetAmountHUF, lineNetAmountHUF, setLineNetAmountHUF, XML::Required)
    TB_XML_COMPLEX_END
};

// Holds the tax of one line, separate from the net pair, so either pair can be attached to its
// holder without the other.
class LineVatDataType : public XML::ComplexType<LineVatDataType, DataBase>
{
    TB_XML_NAME("lineVatData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(LineVatAmount, lineVatAmount, setLineVatAmount, XML::Required)
    TB_XML_MEMBER(LineVatAmountHUF, lineVatAmountHUF, setLineVatAmountHUF, XML::Required)
    TB_XML_COMPLEX_END
};

// The leaves carry "Normal" in their names because DataLeaves.h also declares a simplified gross
// pair for lines, lineGrossAmountSimplified and its HUF twin; the two are different elements and
// cannot stand in for each other.
class LineGrossAmountDataType : public XML::ComplexType<LineGrossAmountDataType, DataBase>
{
    TB_XML_NAME("lineGrossAmountData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(LineGrossAmountNormal, lineGrossAmountNormal, setLineGrossAmountNormal, XML::Required)
    TB_XML_MEMBER(LineGrossAmountNormalHUF, lineGrossAmountNormalHUF, setLineGrossAmountNormalHUF, XML::Required)
    TB_XML_COMPLEX_END
};

// First of three containers for the totals of a VAT rate. Net, VAT and gross are held apart, and
// no class here derives the gross from the other two, so whoever fills them must keep the sums
// consistent.
class VatRateNetDataType : public XML::ComplexType<VatRateNetDataType, DataBase>
{
    TB_XML_NAME("vatRateNetData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(VatRateNetAmount, vatRateNetAmount, setVatRateNetAmount, XML::Required)
    TB_XML_MEMBER(VatRateNetAmountHUF, vatRateNetAmountHUF, setVatRateNetAmountHUF, XML::Required)
    TB_XML_COMPLEX_END
};

class VatRateVatDataType : public XML::ComplexType<VatRateVatDataType, DataBase>
{
    TB_XML_NAME("vatRateVatData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(VatRateVatAmount, vatRateVatAmount, setVatRateVatAmount, XML::Required)
    TB_XML_MEMBER(VatRateVatAmountHUF, vatRateVatAmountHUF, setVatRateVatAmountHUF, XML::Required)
    TB_XML_COMPLEX_END
};

class VatRateGrossDataType : public XML::ComplexType<VatRateGrossDataType, DataBase>
{
    TB_XML_NAME("vatRateGrossData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(VatRateGrossAmount, vatRateGrossAmount, setVatRateGrossAmount, XML::Required)
    TB_XML_MEMBER(VatRateGrossAmountHUF, vatRateGrossAmountHUF, setVatRateGrossAmountHUF, XML::Required)
    TB_XML_COMPLEX_END
};

// Only the gross total of the invoice is paired in a container here; the invoice's net and VAT
// totals are single leaves in DataLeaves.h.
class SummaryGrossDataType : public XML::ComplexType<SummaryGrossDataType, DataBase>
{
    TB_XML_NAME("summaryGrossData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(InvoiceGrossAmount, invoiceGrossAmount, setInvoiceGrossAmount, XML::Required)
    TB_XML_MEMBER(InvoiceGrossAmountHUF, invoiceGrossAmountHUF, setInvoiceGrossAmountHUF, XML::Required)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA
