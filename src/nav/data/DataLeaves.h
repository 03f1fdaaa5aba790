#pragma once

#include "nav/base/BaseSimpleTypes.h"
#include "nav/data/DataBase.h"
#include "xml/Boolean.h"

namespace NAVDATA {

TB_XML_LEAF(AdvanceIndicator, XML::Boolean, "advanceIndicator")
TB_XML_LEAF(CashAccountingIndicator, XML::Boolean, "cashAccountingIndicator")
TB_XML_LEAF(CompletenessIndicator, XML::Boolean, "completenessIndicator")
TB_XML_LEAF(IndividualExemption, XML::Boolean, "individualExemption")
TB_XML_LEAF(IntermediatedService, XML::Boolean, "intermediatedService")
TB_XML_LEAF(LineExpressionIndicator, XML::Boolean, "lineExpressionIndicator")
TB_XML_LEAF(MergedItemIndicator, XML::Boolean, "mergedItemIndicator")
TB_XML_LEAF(ModifyWithoutMaster, XML::Boolean, "modifyWithoutMaster")
TB_XML_LEAF(NetaDeclaration, XML::Boolean, "netaDeclaration")
TB_XML_LEAF(NoVatCharge, XML::Boolean, "noVatCharge")
TB_XML_LEAF(ObligatedForProductFee, XML::Boolean, "obligatedForProductFee")
TB_XML_LEAF(PeriodicalSettlement, XML::Boolean, "periodicalSettlement")
TB_XML_LEAF(SelfBillingIndicator, XML::Boolean, "selfBillingIndicator")
TB_XML_LEAF(SmallBusinessIndicator, XML::Boolean, "smallBusinessIndicator")
TB_XML_LEAF(VatDomesticReverseCharge, XML::Boolean, "vatDomesticReverseCharge")

TB_XML_LEAF(BatchIndex, NAVBASE::InvoiceUnboundedIndexType, "batchIndex")
TB_XML_LEAF(ModificationIndex, NAVBASE::InvoiceUnboundedIndexType, "modificationIndex")
TB_XML_LEAF(LineNumberReference, NAVBASE::LineNumberType, "lineNumberReference")
TB_XML_LEAF(ReferenceToOtherLine, NAVBASE::LineNumberType, "referenceToOtherLine")

} // namespace NAVDATA
