/*
 * Joins the parties of an invoice with its terms in one XML element. The supplier and the invoice
 * detail are required, while the customer and the fiscal representative are optional. InvoiceType
 * in turn requires this head for each invoice.
 */
#pragma once

#include "nav/data/CustomerInfoType.h"
#include "nav/data/FiscalRepresentativeType.h"
#include "nav/data/InvoiceDetailType.h"
#include "nav/data/SupplierInfoType.h"

namespace NAVDATA {

// The parties and the particulars of an invoice.
class InvoiceHeadType : public XML::ComplexType<InvoiceHeadType, DataBase>
{
    TB_XML_NAME("invoiceHead")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(SupplierInfoType, supplierInfo, setSupplierInfo, XML::Required)
    TB_XML_MEMBER(CustomerInfoType, customerInfo, setCustomerInfo, XML::Optional)
    TB_XML_MEMBER(FiscalRepresentativeType, fiscalRepresentativeInfo, setFiscalRepresentativeInfo, XML::Optional)
    TB_XML_MEMBER(InvoiceDetailType, invoiceDetail, setInvoiceDetail, XML::Required)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA
