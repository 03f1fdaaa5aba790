#pragma once

#include "nav/data/InvoiceType.h"

namespace NAVDATA {

// The invoice data document reported to the tax authority. A new document says the invoice is
// not complete in itself (completenessIndicator false) until the builder says otherwise.
class InvoiceDataType : public XML::ComplexType<InvoiceDataType, DataBase>
{
    TB_XML_NAME("InvoiceData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(InvoiceNumber, invoiceNumber, setInvoiceNumber, XML::Required)
    TB_XML_MEMBER(InvoiceIssueDate, invoiceIssueDate, setInvoiceIssueDate, XML::Required)
    TB_XML_MEMBER(CompletenessIndicator, completenessIndicator, setCompletenessIndicator, XML::Required)
    TB_XML_MEMBER(InvoiceMainType, invoiceMain, setInvoiceMain, XML::Required)
    TB_XML_COMPLEX_END

public:
    InvoiceDataType() { m_completenessIndicator.setValue(false); }

    // A document of its own: data is the default namespace, base and common have their prefixes.
    void writeElement(QXmlStreamWriter& writer) override;
};

} // namespace NAVDATA
