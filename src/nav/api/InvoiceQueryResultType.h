#pragma once

#include "nav/api/InvoiceDigestListType.h"
#include "nav/api/InvoiceResultType.h"

namespace NAVAPI {

// One result of a paged invoice query: the data of one invoice and a list of digests. Either or
// both may be absent; the block counts as set when the invoice result is set or a digest is there.
class InvoiceQueryResultType : public XML::ComplexType<InvoiceQueryResultType, ApiBase>
{
    TB_XML_NAME("queryResult")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(InvoiceResultType, invoiceResult, setInvoiceResult, XML::Required)
    TB_XML_MEMBER(InvoiceDigestListType, invoiceDigestList, setInvoiceDigestList, XML::Required)
    TB_XML_COMPLEX_END
};

// The page of an invoice query that was delivered, the number of pages available and the result.
class InvoiceQueryResultListType : public XML::ComplexType<InvoiceQueryResultListType, ApiBase>
{
    TB_XML_NAME("queryResults")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(CurrentPage, currentPage, setCurrentPage, XML::Required)
    TB_XML_MEMBER(AvailablePage, availablePage, setAvailablePage, XML::Required)
    TB_XML_MEMBER(InvoiceQueryResultType, queryResult, setQueryResult, XML::Required)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI
