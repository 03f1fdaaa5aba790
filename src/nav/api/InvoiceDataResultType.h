#pragma once

#include "nav/api/AuditDataType.h"

namespace NAVAPI {

// The invoice data as the service sends it (Base64, possibly compressed); never decoded here.
TB_XML_LEAF(InvoiceDataBase64, ApiBase, "invoiceData")

// One invoice's data in the answer to the invoice data query, with its audit data.
class InvoiceDataResultType : public XML::ComplexType<InvoiceDataResultType, ApiBase>
{
    TB_XML_NAME("invoiceDataResult")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(InvoiceDataBase64, invoiceData, setInvoiceData, XML::Required)
    TB_XML_MEMBER(AuditDataType, auditData, setAuditData, XML::Required)
    TB_XML_MEMBER(CompressedContentIndicator, compressedContentIndicator, setCompressedContentIndicator, XML::Required)
    TB_XML_MEMBER(ElectronicInvoiceHash, electronicInvoiceHash, setElectronicInvoiceHash, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI
