#pragma once

#include "nav/annul/AnnulmentCodeType.h"
#include "nav/base/BaseSimpleTypes.h"

namespace NAVANNULMENT {

TB_XML_LEAF(AnnulmentReference, NAVCOMMON::SimpleText50NotBlankType, "annulmentReference")
TB_XML_LEAF(AnnulmentTimestamp, NAVBASE::InvoiceTimestampType, "annulmentTimestamp")
TB_XML_LEAF(AnnulmentReason, NAVCOMMON::SimpleText1024NotBlankType, "annulmentReason")

// The technical annulment document, carried in Base64 inside the annulment request. Optional
// itself: an annulment with nothing set writes nothing.
class InvoiceAnnulmentType : public XML::ComplexType<InvoiceAnnulmentType, AnnulmentBase>
{
    TB_XML_NAME("InvoiceAnnulment")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(AnnulmentReference, annulmentReference, setAnnulmentReference, XML::Required)
    TB_XML_MEMBER(AnnulmentTimestamp, annulmentTimestamp, setAnnulmentTimestamp, XML::Required)
    TB_XML_MEMBER(AnnulmentCodeType, annulmentCode, setAnnulmentCode, XML::Required)
    TB_XML_MEMBER(AnnulmentReason, annulmentReason, setAnnulmentReason, XML::Required)
    TB_XML_COMPLEX_END

public:
    InvoiceAnnulmentType() { setOptional(true); }

    // A document of its own: the annul namespace is its default namespace.
    void writeElement(QXmlStreamWriter& writer) override;
};

TB_XML_LEAF(InvoiceAnnulment, InvoiceAnnulmentType, "InvoiceAnnulment")

} // namespace NAVANNULMENT
