/*
 * Models the lines of an invoice as XML: LinesType holds the list and one indicator for all of it,
 * and LineType holds a single line built from the smaller types of the included headers.
 * InvoiceType keeps LinesType as an optional member, and LinesType decides by its list alone
 * whether it counts as set. Much of a line is optional, because one type serves normal, aggregate
 * and simplified invoices as well as modifications.
 */
#pragma once

#include "nav/data/AdditionalDataType.h"
#include "nav/data/AdvanceDataType.h"
#include "nav/data/ConventionalInvoiceInfoType.h"
#include "nav/data/DieselOilPurchaseType.h"
#include "nav/data/DiscountDataType.h"
#include "nav/data/LineAmountsTypes.h"
#include "nav/data/LineModificationReferenceType.h"
#include "nav/data/NewTransportMeanType.h"
#include "nav/data/ProductFeeTypes.h"

namespace NAVDATA {

// One invoice line. The amounts are a choice: lineAmountsNormal for a normal or aggregate
// invoice, lineAmountsSimplified for a simplified one; the builder sets one of them.
class LineType : public XML::ComplexType<LineType, DataBase>
{
    // Only lineNumber and lineExpressionIndicator are required. Both amount members have to be
    // Optional, since the flags cannot express a choice between them. Each amounts type carries a
    // lineVatRate of its own, so the rate must be set inside the chosen one: a simplified line
    // fills the rate, the gross amount and its HUF value in lineAmountsSimplified and leaves
    // lineAmountsNormal unset. The product fee contents and the additional data are lists, the
    // other members single elements.
    TB_XML_NAME("line")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(LineNumber, lineNumber, setLineNumber, XML::Required)
    TB_XML_MEMBER(LineModificationReferenceType, lineModificationReference, setLineModificationReference, XML::Optional)
    TB_XML_MEMBER(ReferencesToOtherLinesType, referencesToOtherLines, setReferencesToOtherLines, XML::Optional)
    TB_XML_MEMBER(AdvanceDataType, advanceData, setAdvanceData, XML::Optional)
    TB_XML_MEMBER(ProductCodesType, productCodes, setProductCodes, XML::Optional)
    TB_XML_MEMBER(LineExpressionIndicator, lineExpressionIndicator, setLineExpressionIndicator, XML::Required)
    TB_XML_MEMBER(LineNatureIndicatorType, lineNatureIndicator, setLineNatureIndicator, XML::Optional)
    TB_XML_MEMBER(LineDescription, lineDescription, setLineDescription, XML::Optional)
    TB_XML_MEMBER(Quantity, quantity, setQuantity, XML::Optional)
    TB_XML_MEMBER(UnitOfMeasure, unitOfMeasure, setUnitOfMeasure, XML::Optional)
    TB_XML_MEMBER(UnitOfMeasureOwn, unitOfMeasureOwn, setUnitOfMeasureOwn, XML::Optional)
    TB_XML_MEMBER(UnitPrice, unitPrice, setUnitPrice, XML::Optional)
    TB_XML_MEMBER(UnitPriceHUF, unitPriceHUF, setUnitPriceHUF, XML::Optional)
    TB_XML_MEMBER(DiscountDataType, lineDiscountData, setLineDiscountData, XML::Optional)
    TB_XML_MEMBER(LineAmountsNormalType, lineAmountsNormal, setLineAmountsNormal, XML::Optional)
    TB_XML_MEMBER(LineAmountsSimplifiedType, lineAmountsSimplified, setLineAmountsSimplified, XML::Optional)
    TB_XML_MEMBER(IntermediatedService, intermediatedService, setIntermediatedService, XML::Optional)
    TB_XML_MEMBER(AggregateInvoiceLineDataType, aggregateInvoiceLineData, setAggregateInvoiceLineData, XML::Optional)
    TB_XML_MEMBER(NewTransportMeanType, newTransportMean, setNewTransportMean, XML::Optional)
    TB_XML_MEMBER(DepositIndicator, depositIndicator, setDepositIndicator, XML::Optional)
    TB_XML_MEMBER(ObligatedForProductFee, obligatedForProductFee, setObligatedForProductFee, XML::Optional)
    TB_XML_MEMBER(GPCExcise, gpcExcise, setGpcExcise, XML::Optional)
    TB_XML_MEMBER(DieselOilPurchaseType, dieselOilPurchase, setDieselOilPurchase, XML::Optional)
    TB_XML_MEMBER(NetaDeclaration, netaDeclaration, setNetaDeclaration, XML::Optional)
    TB_XML_MEMBER(ProductFeeClauseType, productFeeClause, setProductFeeClause, XML::Optional)
    TB_XML_MEMBER(XML::BaseNodeList<LineProductFeeContent>, lineProductFeeContent, setLineProductFeeContent, XML::Optional)
    TB_XML_MEMBER(ConventionalLineInfo, conventionalLineInfo, setConventionalLineInfo, XML::Optional)
    TB_XML_MEMBER(XML::BaseNodeList<AdditionalLineData>, additionalLineData, setAdditionalLineData, XML::Optional)
    TB_XML_COMPLEX_END
};

// The lines of an invoice and whether items were merged into them. Written only with at least
// one line (the schema wants one), whatever the indicator holds.
class LinesType : public XML::ComplexType<LinesType, DataBase>
{
    // Both members are Required, but that matters only once the element is written at all, which
    // isSet below decides.
    TB_XML_NAME("invoiceLines")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(MergedItemIndicator, mergedItemIndicator, setMergedItemIndicator, XML::Required)
    TB_XML_MEMBER(XML::BaseNodeList<LineType>, line, setLine, XML::Required)
    TB_XML_COMPLEX_END

public:
    // Replaces the inherited answer so that the indicator alone cannot make the element count as
    // set: with mergedItemIndicator filled and no line the result is false, with one line it is
    // true. m_line is the field that TB_XML_MEMBER makes from the member name line, so renaming
    // that member means changing this too.
    bool isSet() const override { return !m_line.isEmpty(); }
};

} // namespace NAVDATA
