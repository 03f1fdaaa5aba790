#pragma once

#include "nav/api/ApiBase.h"
#include "nav/data/InvoiceNumber.h"

namespace NAVAPI {

// Whether the modifications of the invoice are asked for too: the service expects "true" or
// "false", but the element keeps any text as it is given.
TB_XML_LEAF(RequestAllModification, ApiBase, "requestAllModification")

// One invoice asked for by its number. Both members are written in the api namespace, the data
// schema's invoice number included.
class InvoiceQueryType : public XML::ComplexType<InvoiceQueryType, ApiBase>
{
    TB_XML_NAME("invoiceQuery")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(NAVDATA::InvoiceNumber, invoiceNumber, setInvoiceNumber, XML::Required)
    TB_XML_MEMBER(RequestAllModification, requestAllModification, setRequestAllModification, XML::Optional)
    TB_XML_COMPLEX_END
};

// The query parameters of an invoice query, without parameters of their own: written as an empty
// element; the children of a read element are not taken over.
class InvoiceQueryParamsType : public XML::ComplexType<InvoiceQueryParamsType, ApiBase>
{
    TB_XML_NAME("queryParams")
    TB_XML_COMPLEX_BEGIN
    TB_XML_COMPLEX_END

public:
    bool isSet() const override { return BaseXMLType::isSet(); }
};

} // namespace NAVAPI
