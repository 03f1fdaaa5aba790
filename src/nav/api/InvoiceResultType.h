#pragma once

#include "nav/api/AuditDataType.h"
#include "nav/data/InvoiceReferenceType.h"

namespace NAVAPI {

// One invoice of a query result: its data as the service sends it (Base64, never decoded here),
// the audit data of its submission and the invoice it modifies. The reference keeps the data
// namespace of its schema type.
class InvoiceResultType : public XML::ComplexType<InvoiceResultType, ApiBase>
{
    TB_XML_NAME("invoiceResult")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(InvoiceData, invoiceData, setInvoiceData, XML::Required)
    TB_XML_MEMBER(AuditDataType, auditData, setAuditData, XML::Required)
    TB_XML_MEMBER(NAVDATA::InvoiceReferenceType, invoiceReference, setInvoiceReference, XML::Required.inSchema(XML::Schema::Data))
    TB_XML_MEMBER(CompressedContentIndicator, compressedContentIndicator, setCompressedContentIndicator, XML::Required)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI
