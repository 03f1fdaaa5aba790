#pragma once

#include "nav/data/AddressElements.h"
#include "nav/data/ProductCodeType.h"
#include "nav/data/TaxNumberElements.h"

namespace NAVDATA {

// One product fee item: the fee's product code, the quantity in its unit (DARAB or KG), the
// rate per unit and the amount. Used as productFeeData and lineProductFeeContent.
class ProductFeeDataType : public XML::ComplexType<ProductFeeDataType, DataBase>
{
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(ProductFeeCode, productFeeCode, setProductFeeCode, XML::Required)
    TB_XML_MEMBER(ProductFeeQuantity, productFeeQuantity, setProductFeeQuantity, XML::Required)
    TB_XML_MEMBER(ProductFeeMeasuringUnitType, productFeeMeasuringUnit, setProductFeeMeasuringUnit, XML::Required)
    TB_XML_MEMBER(ProductFeeRate, productFeeRate, setProductFeeRate, XML::Required)
    TB_XML_MEMBER(ProductFeeAmount, productFeeAmount, setProductFeeAmount, XML::Required)
    TB_XML_COMPLEX_END
};

TB_XML_LEAF(ProductFeeData, ProductFeeDataType, "productFeeData")
TB_XML_LEAF(LineProductFeeContent, ProductFeeDataType, "lineProductFeeContent")

// The product fee obligation passes to the buyer: the legal ground (01, 02_aa, ...) and amount.
class ProductFeeTakeoverDataType : public XML::ComplexType<ProductFeeTakeoverDataType, DataBase>
{
    TB_XML_NAME("productFeeTakeoverData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(TakeoverReason, takeoverReason, setTakeoverReason, XML::Required)
    TB_XML_MEMBER(TakeoverAmount, takeoverAmount, setTakeoverAmount, XML::Optional)
    TB_XML_COMPLEX_END
};

// The buyer declares the product fee obligation his: the product stream and, for packaging, the
// weight.
class CustomerDeclarationType : public XML::ComplexType<CustomerDeclarationType, DataBase>
{
    TB_XML_NAME("customerDeclaration")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(ProductStreamType, productStream, setProductStream, XML::Required)
    TB_XML_MEMBER(ProductFeeWeight, productFeeWeight, setProductFeeWeight, XML::Optional)
    TB_XML_COMPLEX_END
};

// Who bears the product fee of a line, a choice: a takeover or the buyer's declaration.
class ProductFeeClauseType : public XML::ComplexType<ProductFeeClauseType, DataBase>
{
    TB_XML_NAME("productFeeClause")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(ProductFeeTakeoverDataType, productFeeTakeoverData, setProductFeeTakeoverData, XML::Optional)
    TB_XML_MEMBER(CustomerDeclarationType, customerDeclaration, setCustomerDeclaration, XML::Optional)
    TB_XML_COMPLEX_END
};

// The document that proves a product fee paid, for a refund or deposit.
class PaymentEvidenceDocumentDataType : public XML::ComplexType<PaymentEvidenceDocumentDataType, DataBase>
{
    TB_XML_NAME("paymentEvidenceDocumentData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(EvidenceDocumentNo, evidenceDocumentNo, setEvidenceDocumentNo, XML::Required)
    TB_XML_MEMBER(EvidenceDocumentDate, evidenceDocumentDate, setEvidenceDocumentDate, XML::Required)
    TB_XML_MEMBER(ObligatedName, obligatedName, setObligatedName, XML::Required)
    TB_XML_MEMBER(ObligatedAddress, obligatedAddress, setObligatedAddress, XML::Required)
    TB_XML_MEMBER(ObligatedTaxNumber, obligatedTaxNumber, setObligatedTaxNumber, XML::Required)
    TB_XML_COMPLEX_END
};

// The product fee of the invoice, refunded or deposited (REFUND, DEPOSIT): its items, the sum
// and the evidence. An invoice holds at most two.
class ProductFeeSummaryType : public XML::ComplexType<ProductFeeSummaryType, DataBase>
{
    TB_XML_NAME("productFeeSummary")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(ProductFeeOperationType, productFeeOperation, setProductFeeOperation, XML::Required)
    TB_XML_MEMBER(XML::BaseNodeList<ProductFeeData>, productFeeData, setProductFeeData, XML::Required)
    TB_XML_MEMBER(ProductChargeSum, productChargeSum, setProductChargeSum, XML::Required)
    TB_XML_MEMBER(PaymentEvidenceDocumentDataType, paymentEvidenceDocumentData, setPaymentEvidenceDocumentData, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA
