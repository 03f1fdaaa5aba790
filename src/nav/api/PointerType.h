#pragma once

#include "nav/api/ApiLeaves.h"
#include "nav/data/InvoiceNumber.h"

namespace NAVAPI {

TB_XML_LEAF(Tag, NAVCOMMON::SimpleText1024NotBlankType, "tag")
TB_XML_LEAF(Value, NAVCOMMON::SimpleText1024NotBlankType, "value")

// Where in the invoice data a business validation message points: the element, the value found
// there, the invoice line and, for a modification, the number of the modified invoice. Optional itself, so a pointer with nothing
// set is never written.
class PointerType : public XML::ComplexType<PointerType, ApiBase>
{
    TB_XML_NAME("pointer")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(Tag, tag, setTag, XML::Optional)
    // Not value()/setValue(): those are the element's own text accessors.
    TB_XML_MEMBER(Value, valueElement, setValueElement, XML::Optional)
    TB_XML_MEMBER(Line, line, setLine, XML::Optional)
    TB_XML_MEMBER(NAVDATA::OriginalInvoiceNumber, originalInvoiceNumber, setOriginalInvoiceNumber, XML::Optional)
    TB_XML_COMPLEX_END

public:
    PointerType() { setOptional(true); }
    PointerType(const PointerType& other) = default;
    PointerType& operator=(const PointerType& other) = default;
};

} // namespace NAVAPI
