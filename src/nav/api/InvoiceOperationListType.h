#pragma once

#include "nav/api/InvoiceOperationType.h"
#include "xml/BaseNodeList.h"

namespace NAVAPI {

// The invoices of a manageInvoice request, without a wrapper around the items. The compression
// flag starts as "false", the only value this program sends, so a list is valid as built.
class InvoiceOperationListType : public XML::ComplexType<InvoiceOperationListType, ApiBase>
{
    TB_XML_NAME("invoiceOperations")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(CompressedContent, compressedContent, setCompressedContent, XML::Required)
    TB_XML_MEMBER(XML::BaseNodeList<InvoiceOperationType>, invoiceOperations, setInvoiceOperations, XML::Optional)
    TB_XML_COMPLEX_END

public:
    InvoiceOperationListType() { m_compressedContent.setValue(false); }
};

} // namespace NAVAPI
