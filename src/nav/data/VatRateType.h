#pragma once

#include "nav/data/DataLeaves.h"

namespace NAVDATA {

// Why no VAT or another VAT applies: a case code (VatExemptionCase, VatOutOfScopeCase) and its
// reason in words. Used as vatExemption and vatOutOfScope.
class DetailedReasonType : public XML::ComplexType<DetailedReasonType, DataBase>
{
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(Case, caseCode, setCaseCode, XML::Required)
    TB_XML_MEMBER(Reason, reason, setReason, XML::Required)
    TB_XML_COMPLEX_END
};

TB_XML_LEAF(VatExemption, DetailedReasonType, "vatExemption")
TB_XML_LEAF(VatOutOfScope, DetailedReasonType, "vatOutOfScope")

// The VAT amount does not follow from the rate: the rate it was computed with and the case
// (VatAmountMismatchCase).
class VatAmountMismatchType : public XML::ComplexType<VatAmountMismatchType, DataBase>
{
    TB_XML_NAME("vatAmountMismatch")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(MismatchVatRate, vatRate, setVatRate, XML::Required)
    TB_XML_MEMBER(Case, caseCode, setCaseCode, XML::Required)
    TB_XML_COMPLEX_END
};

// How VAT applies to a line or a summary row, a choice: the builder sets exactly one member
// (a percentage as a fraction, 0.27 for 27 %; a VAT content; an exemption or out-of-scope case;
// domestic reverse charge; a margin scheme; a VAT amount mismatch; no VAT charge). The two
// fixed booleans are written only when true. Used as vatRate and lineVatRate.
class VatRateType : public XML::ComplexType<VatRateType, DataBase>
{
    TB_XML_NAME("vatRate")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(VatPercentage, vatPercentage, setVatPercentage, XML::Optional)
    TB_XML_MEMBER(VatContent, vatContent, setVatContent, XML::Optional)
    TB_XML_MEMBER(VatExemption, vatExemption, setVatExemption, XML::Optional)
    TB_XML_MEMBER(VatOutOfScope, vatOutOfScope, setVatOutOfScope, XML::Optional)
    TB_XML_MEMBER(VatDomesticReverseCharge, vatDomesticReverseCharge, setVatDomesticReverseCharge, XML::Optional)
    TB_XML_MEMBER(MarginSchemeIndicator, marginSchemeIndicator, setMarginSchemeIndicator, XML::Optional)
    TB_XML_MEMBER(VatAmountMismatchType, vatAmountMismatch, setVatAmountMismatch, XML::Optional)
    TB_XML_MEMBER(NoVatCharge, noVatCharge, setNoVatCharge, XML::Optional)
    TB_XML_COMPLEX_END
};

TB_XML_LEAF(LineVatRate, VatRateType, "lineVatRate")

} // namespace NAVDATA
