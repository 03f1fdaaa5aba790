/*
 * Declares the single-value elements of the invoice data, which the complex types of this
 * namespace use as members. Each leaf ties a C++ type to a value type and an element name, and the
 * value type decides how the content is held. The C++ name mostly follows the element name, but
 * not always: MismatchVatRate is written as vatRate, and several text leaves end in Type. Unit
 * prices use QuantityType, like the quantities, and not MonetaryType. FixedTrueBoolean stands
 * before the leaves built on it, and CommunityVatNumber is a full class because it overrides how
 * its value is set.
 */
#pragma once

#include "nav/base/BaseSimpleTypes.h"
#include "nav/data/DataBase.h"
#include "nav/data/DataSimpleTypes.h"
#include "nav/data/InvoiceNumber.h"
#include "xml/Boolean.h"

namespace NAVDATA {

// A boolean the schema fixes to true: a false value is no value, so it is never written.
class FixedTrueBoolean : public XML::Boolean
{
public:
    // Reports a value only when one was set and it is true. Never set gives false, set to true
    // gives true, and set to false gives false again, so for noVatCharge and
    // vatDomesticReverseCharge setting false looks the same as leaving the element out. The base
    // is asked first, and && stops there when nothing was set, so boolValue is read only for a set
    // value. The qualified call is needed, as a plain isSet() would call this override again
    // without end. Code that must tell false from never set cannot use isSet for it.
    bool isSet() const override { return XML::Boolean::isSet() && boolValue(); }
};

// Booleans.
TB_XML_LEAF(ActivityReferred, XML::Boolean, "activityReferred")
TB_XML_LEAF(AdvanceIndicator, XML::Boolean, "advanceIndicator")
TB_XML_LEAF(AirCargo, XML::Boolean, "airCargo")
TB_XML_LEAF(CashAccountingIndicator, XML::Boolean, "cashAccountingIndicator")
TB_XML_LEAF(CompletenessIndicator, XML::Boolean, "completenessIndicator")
TB_XML_LEAF(DepositIndicator, XML::Boolean, "depositIndicator")
TB_XML_LEAF(IndividualExemption, XML::Boolean, "individualExemption")
TB_XML_LEAF(IntermediatedService, XML::Boolean, "intermediatedService")
TB_XML_LEAF(LineExpressionIndicator, XML::Boolean, "lineExpressionIndicator")
TB_XML_LEAF(MergedItemIndicator, XML::Boolean, "mergedItemIndicator")
TB_XML_LEAF(ModifyWithoutMaster, XML::Boolean, "modifyWithoutMaster")
TB_XML_LEAF(NetaDeclaration, XML::Boolean, "netaDeclaration")
TB_XML_LEAF(NoVatCharge, FixedTrueBoolean, "noVatCharge")
TB_XML_LEAF(ObligatedForProductFee, XML::Boolean, "obligatedForProductFee")
TB_XML_LEAF(PeriodicalSettlement, XML::Boolean, "periodicalSettlement")
TB_XML_LEAF(SelfBillingIndicator, XML::Boolean, "selfBillingIndicator")
TB_XML_LEAF(SmallBusinessIndicator, XML::Boolean, "smallBusinessIndicator")
TB_XML_LEAF(UtilitySettlementIndicator, XML::Boolean, "utilitySettlementIndicator")
TB_XML_LEAF(VatDomesticReverseCharge, FixedTrueBoolean, "vatDomesticReverseCharge")

// Indexes and line numbers.
TB_XML_LEAF(BatchIndex, NAVBASE::InvoiceUnboundedIndexType, "batchIndex")
TB_XML_LEAF(ModificationIndex, NAVBASE::InvoiceUnboundedIndexType, "modificationIndex")
TB_XML_LEAF(LineNumber, NAVBASE::LineNumberType, "lineNumber")
TB_XML_LEAF(LineNumberReference, NAVBASE::LineNumberType, "lineNumberReference")
TB_XML_LEAF(ReferenceToOtherLine, NAVBASE::LineNumberType, "referenceToOtherLine")

// Dates.
TB_XML_LEAF(AdvancePaymentDate, NAVBASE::InvoiceDateType, "advancePaymentDate")
TB_XML_LEAF(EvidenceDocumentDate, NAVBASE::InvoiceDateType, "evidenceDocumentDate")
TB_XML_LEAF(FirstEntryIntoService, NAVBASE::InvoiceDateType, "firstEntryIntoService")
TB_XML_LEAF(InvoiceAccountingDeliveryDate, NAVBASE::InvoiceDateType, "invoiceAccountingDeliveryDate")
TB_XML_LEAF(InvoiceDeliveryDate, NAVBASE::InvoiceDateType, "invoiceDeliveryDate")
TB_XML_LEAF(InvoiceDeliveryPeriodEnd, NAVBASE::InvoiceDateType, "invoiceDeliveryPeriodEnd")
TB_XML_LEAF(InvoiceDeliveryPeriodStart, NAVBASE::InvoiceDateType, "invoiceDeliveryPeriodStart")
TB_XML_LEAF(InvoiceIssueDate, NAVBASE::InvoiceDateType, "invoiceIssueDate")
TB_XML_LEAF(LineDeliveryDate, NAVBASE::InvoiceDateType, "lineDeliveryDate")
TB_XML_LEAF(PaymentDate, NAVBASE::InvoiceDateType, "paymentDate")
TB_XML_LEAF(PurchaseDate, NAVBASE::InvoiceDateType, "purchaseDate")

// Exchange rates, quantities, rates.
TB_XML_LEAF(AdvanceExchangeRate, ExchangeRateType, "advanceExchangeRate")
TB_XML_LEAF(ExchangeRate, ExchangeRateType, "exchangeRate")
TB_XML_LEAF(LineExchangeRate, ExchangeRateType, "lineExchangeRate")
TB_XML_LEAF(DieselOilQuantity, QuantityType, "dieselOilQuantity")
TB_XML_LEAF(EngineCapacity, QuantityType, "engineCapacity")
TB_XML_LEAF(EnginePower, QuantityType, "enginePower")
TB_XML_LEAF(Kms, QuantityType, "kms")
TB_XML_LEAF(Length, QuantityType, "length")
TB_XML_LEAF(OperationHours, QuantityType, "operationHours")
TB_XML_LEAF(ProductFeeQuantity, QuantityType, "productFeeQuantity")
TB_XML_LEAF(ProductFeeWeight, QuantityType, "productFeeWeight")
TB_XML_LEAF(Quantity, QuantityType, "quantity")
TB_XML_LEAF(SailedHours, QuantityType, "sailedHours")
TB_XML_LEAF(TakeOffWeight, QuantityType, "takeOffWeight")
TB_XML_LEAF(UnitPrice, QuantityType, "unitPrice")
TB_XML_LEAF(UnitPriceHUF, QuantityType, "unitPriceHUF")
TB_XML_LEAF(DiscountRate, RateType, "discountRate")
TB_XML_LEAF(MismatchVatRate, RateType, "vatRate")
TB_XML_LEAF(VatContent, RateType, "vatContent")
TB_XML_LEAF(VatPercentage, RateType, "vatPercentage")

// Amounts that stand alone (the pairs are in AmountPairs.h).
TB_XML_LEAF(DiscountValue, NAVBASE::MonetaryType, "discountValue")
TB_XML_LEAF(GPCExcise, NAVBASE::MonetaryType, "GPCExcise")
TB_XML_LEAF(InvoiceNetAmount, NAVBASE::MonetaryType, "invoiceNetAmount")
TB_XML_LEAF(InvoiceNetAmountHUF, NAVBASE::MonetaryType, "invoiceNetAmountHUF")
TB_XML_LEAF(InvoiceVatAmount, NAVBASE::MonetaryType, "invoiceVatAmount")
TB_XML_LEAF(InvoiceVatAmountHUF, NAVBASE::MonetaryType, "invoiceVatAmountHUF")
TB_XML_LEAF(LineGrossAmountSimplified, NAVBASE::MonetaryType, "lineGrossAmountSimplified")
TB_XML_LEAF(LineGrossAmountSimplifiedHUF, NAVBASE::MonetaryType, "lineGrossAmountSimplifiedHUF")
TB_XML_LEAF(ProductChargeSum, NAVBASE::MonetaryType, "productChargeSum")
TB_XML_LEAF(ProductFeeAmount, NAVBASE::MonetaryType, "productFeeAmount")
TB_XML_LEAF(ProductFeeRate, NAVBASE::MonetaryType, "productFeeRate")
TB_XML_LEAF(TakeoverAmount, NAVBASE::MonetaryType, "takeoverAmount")
TB_XML_LEAF(VatContentGrossAmount, NAVBASE::MonetaryType, "vatContentGrossAmount")
TB_XML_LEAF(VatContentGrossAmountHUF, NAVBASE::MonetaryType, "vatContentGrossAmountHUF")

// Texts; the lengths are those of the schema's simple types.
TB_XML_LEAF(AdvanceOriginalInvoice, NAVCOMMON::SimpleText50NotBlankType, "advanceOriginalInvoice")
TB_XML_LEAF(Brand, NAVCOMMON::SimpleText50NotBlankType, "brand")
TB_XML_LEAF(Case, NAVCOMMON::SimpleText50NotBlankType, "case")
TB_XML_LEAF(CustomerBankAccountNumber, NAVCOMMON::BankAccountNumberType, "customerBankAccountNumber")
TB_XML_LEAF(CustomerName, NAVCOMMON::SimpleText512NotBlankType, "customerName")
TB_XML_LEAF(CustomerVatStatusType, NAVCOMMON::AtomicStringType15, "customerVatStatus")
TB_XML_LEAF(DataDescription, NAVCOMMON::SimpleText255NotBlankType, "dataDescription")
TB_XML_LEAF(DataNameType, NAVCOMMON::AtomicStringType255, "dataName")
TB_XML_LEAF(DataValue, NAVCOMMON::SimpleText512NotBlankType, "dataValue")
TB_XML_LEAF(DiscountDescription, NAVCOMMON::SimpleText255NotBlankType, "discountDescription")
TB_XML_LEAF(EngineNum, NAVCOMMON::SimpleText255NotBlankType, "engineNum")
TB_XML_LEAF(EvidenceDocumentNo, NAVCOMMON::SimpleText50NotBlankType, "evidenceDocumentNo")
TB_XML_LEAF(ExciseLicenceNum, NAVCOMMON::SimpleText50NotBlankType, "exciseLicenceNum")
TB_XML_LEAF(FiscalRepresentativeBankAccountNumber, NAVCOMMON::BankAccountNumberType, "fiscalRepresentativeBankAccountNumber")
TB_XML_LEAF(FiscalRepresentativeName, NAVCOMMON::SimpleText512NotBlankType, "fiscalRepresentativeName")
TB_XML_LEAF(LineDescription, NAVCOMMON::SimpleText512NotBlankType, "lineDescription")
TB_XML_LEAF(LineNatureIndicatorType, NAVCOMMON::AtomicStringType15, "lineNatureIndicator")
TB_XML_LEAF(LineOperationType, NAVCOMMON::AtomicStringType15, "lineOperation")
TB_XML_LEAF(MarginSchemeIndicator, NAVCOMMON::AtomicStringType15, "marginSchemeIndicator")
TB_XML_LEAF(ObligatedName, NAVCOMMON::SimpleText255NotBlankType, "obligatedName")
TB_XML_LEAF(ProductCodeCategoryType, NAVCOMMON::AtomicStringType8, "productCodeCategory", 6)
TB_XML_LEAF(ProductCodeOwnValue, NAVCOMMON::SimpleText255NotBlankType, "productCodeOwnValue")
TB_XML_LEAF(ProductCodeValueType, NAVCOMMON::AtomicStringType32, "productCodeValue", 30)
TB_XML_LEAF(ProductFeeMeasuringUnitType, NAVCOMMON::AtomicStringType8, "productFeeMeasuringUnit")
TB_XML_LEAF(ProductFeeOperationType, NAVCOMMON::AtomicStringType8, "productFeeOperation")
TB_XML_LEAF(ProductStreamType, NAVCOMMON::AtomicStringType15, "productStream")
TB_XML_LEAF(Reason, NAVCOMMON::SimpleText200NotBlankType, "reason")
TB_XML_LEAF(SerialNum, NAVCOMMON::SimpleText255NotBlankType, "serialNum")
TB_XML_LEAF(SupplierBankAccountNumber, NAVCOMMON::BankAccountNumberType, "supplierBankAccountNumber")
TB_XML_LEAF(SupplierName, NAVCOMMON::SimpleText512NotBlankType, "supplierName")
TB_XML_LEAF(TakeoverReason, NAVCOMMON::AtomicStringType8, "takeoverReason")
TB_XML_LEAF(ThirdStateTaxId, NAVCOMMON::SimpleText50NotBlankType, "thirdStateTaxId")
TB_XML_LEAF(UnitOfMeasureOwn, NAVCOMMON::SimpleText50NotBlankType, "unitOfMeasureOwn")
TB_XML_LEAF(UnitOfMeasure, NAVCOMMON::AtomicStringType15, "unitOfMeasure")
TB_XML_LEAF(VehicleRegistrationNumber, NAVCOMMON::AtomicStringType32, "vehicleRegistrationNumber", 30)

// A community VAT number: country prefix and number, always in capitals ([A-Z]{2}[0-9A-Z]{2,13}).
class CommunityVatNumber : public NAVCOMMON::AtomicStringType15
{
public:
    // The base type comes from the common namespace, so the schema is set to this namespace's
    // tbSchema, XML::Schema::Data. It runs after the base constructor and therefore overrides
    // whatever schema that one chose.
    CommunityVatNumber() { setSchema(tbSchema); }
    // The schema is set once more after the base has been copied, so the copy belongs to the data
    // schema whatever the base's copy constructor does with it. Declaring this constructor also
    // keeps the compiler from generating a move constructor, so returning or storing a temporary
    // goes through here too, and the schema is set on that path as well. A member added to this
    // class would have to be copied here by hand.
    CommunityVatNumber(const CommunityVatNumber& other) : AtomicStringType15(other) { setSchema(tbSchema); }
    // Both sides had their schema set by a constructor, so the member-wise assignment has nothing
    // to put right. The text is taken over as the other object holds it, without passing through
    // setValue; it is in capitals already if it was set there.
    CommunityVatNumber& operator=(const CommunityVatNumber& other) = default;
    // Upper-cases before the base stores the text, so "hu12345678" is kept as "HU12345678". This
    // matches isValidCommunityVatNumber, which upper-cases its argument before matching: a number
    // accepted there in small letters is stored here in the form that was checked. Only the case
    // is changed; blanks stay, and the pattern is not tested. Its longest match is 2 + 13 = 15
    // characters. As the method is virtual, calls through a base reference are upper-cased too.
    void setValue(const QString& text) override { AtomicStringType15::setValue(text.toUpper()); }
    // Supplies by hand the element name that the leaves above pass to their macro;
    // CustomerVatDataType holds this class directly as a member.
    QString elementName() const override { return QStringLiteral("communityVatNumber"); }
};

} // namespace NAVDATA
