#pragma once

#include "nav/data/InvoiceHeadType.h"
#include "nav/data/InvoiceReferenceType.h"
#include "nav/data/LineType.h"
#include "nav/data/SummaryType.h"

namespace NAVDATA {

// One invoice: the reference for a modification or storno, the head, the lines, up to two
// product fee summaries and the totals.
class InvoiceType : public XML::ComplexType<InvoiceType, DataBase>
{
    TB_XML_NAME("invoice")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(InvoiceReferenceType, invoiceReference, setInvoiceReference, XML::Optional)
    TB_XML_MEMBER(InvoiceHeadType, invoiceHead, setInvoiceHead, XML::Required)
    TB_XML_MEMBER(LinesType, invoiceLines, setInvoiceLines, XML::Optional)
    TB_XML_MEMBER(XML::BaseNodeList<ProductFeeSummaryType>, productFeeSummary, setProductFeeSummary, XML::Optional)
    TB_XML_MEMBER(InvoiceSummary, invoiceSummary, setInvoiceSummary, XML::Required)
    TB_XML_COMPLEX_END
};

// An invoice of a batch (several modifications in one document) with its place in the batch.
class BatchInvoiceType : public XML::ComplexType<BatchInvoiceType, DataBase>
{
    TB_XML_NAME("batchInvoice")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(BatchIndex, batchIndex, setBatchIndex, XML::Required)
    TB_XML_MEMBER(InvoiceType, invoice, setInvoice, XML::Required)
    TB_XML_COMPLEX_END
};

// The invoice of a document, a choice: one invoice, or a batch of them.
class InvoiceMainType : public XML::ComplexType<InvoiceMainType, DataBase>
{
    TB_XML_NAME("invoiceMain")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(InvoiceType, invoice, setInvoice, XML::Optional)
    TB_XML_MEMBER(XML::BaseNodeList<BatchInvoiceType>, batchInvoice, setBatchInvoice, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA
