/*
 * Collects the terms of an invoice in one XML element, which InvoiceHeadType requires. Category,
 * delivery date, currency, exchange rate and appearance are required; the rest may be left out.
 * The value types come from three namespaces, NAVBASE, NAVCOMMON and NAVDATA, which is why the
 * root written by InvoiceDataType declares base and common beside data.
 */
#pragma once

#include "nav/common/CommonLeaves.h"
#include "nav/data/AdditionalDataType.h"
#include "nav/data/ConventionalInvoiceInfoType.h"

namespace NAVDATA {

// The commercial particulars of an invoice: category, delivery date and period, currency and
// exchange rate (both required; a forint invoice has HUF and 1), the indicators, payment,
// appearance, the conventional references and any number of additional data items.
class InvoiceDetailType : public XML::ComplexType<InvoiceDetailType, DataBase>
{
    // The Required and Optional flags stand on single members and cannot tie one member to
    // another. Start and end of the delivery period are two separate optional members, and payment
    // method and payment date are too, so code that fills one of a pair has to decide about the
    // other itself. The conventional references are a single element, while additionalInvoiceData
    // is a list that takes several items.
    TB_XML_NAME("invoiceDetail")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(NAVBASE::InvoiceCategoryType, invoiceCategory, setInvoiceCategory, XML::Required)
    TB_XML_MEMBER(InvoiceDeliveryDate, invoiceDeliveryDate, setInvoiceDeliveryDate, XML::Required)
    TB_XML_MEMBER(InvoiceDeliveryPeriodStart, invoiceDeliveryPeriodStart, setInvoiceDeliveryPeriodStart, XML::Optional)
    TB_XML_MEMBER(InvoiceDeliveryPeriodEnd, invoiceDeliveryPeriodEnd, setInvoiceDeliveryPeriodEnd, XML::Optional)
    TB_XML_MEMBER(InvoiceAccountingDeliveryDate, invoiceAccountingDeliveryDate, setInvoiceAccountingDeliveryDate, XML::Optional)
    TB_XML_MEMBER(PeriodicalSettlement, periodicalSettlement, setPeriodicalSettlement, XML::Optional)
    TB_XML_MEMBER(SmallBusinessIndicator, smallBusinessIndicator, setSmallBusinessIndicator, XML::Optional)
    TB_XML_MEMBER(NAVCOMMON::CurrencyType, currencyCode, setCurrencyCode, XML::Required)
    TB_XML_MEMBER(ExchangeRate, exchangeRate, setExchangeRate, XML::Required)
    TB_XML_MEMBER(UtilitySettlementIndicator, utilitySettlementIndicator, setUtilitySettlementIndicator, XML::Optional)
    TB_XML_MEMBER(SelfBillingIndicator, selfBillingIndicator, setSelfBillingIndicator, XML::Optional)
    TB_XML_MEMBER(NAVBASE::PaymentMethodType, paymentMethod, setPaymentMethod, XML::Optional)
    TB_XML_MEMBER(PaymentDate, paymentDate, setPaymentDate, XML::Optional)
    TB_XML_MEMBER(CashAccountingIndicator, cashAccountingIndicator, setCashAccountingIndicator, XML::Optional)
    TB_XML_MEMBER(NAVBASE::InvoiceAppearanceType, invoiceAppearance, setInvoiceAppearance, XML::Required)
    TB_XML_MEMBER(ConventionalInvoiceInfo, conventionalInvoiceInfo, setConventionalInvoiceInfo, XML::Optional)
    TB_XML_MEMBER(XML::BaseNodeList<AdditionalInvoiceData>, additionalInvoiceData, setAdditionalInvoiceData, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA
