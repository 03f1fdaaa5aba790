#pragma once

#include "nav/api/ApiLeaves.h"
#include "nav/api/OperationLeaves.h"

namespace NAVAPI {

// One invoice of a manageInvoice request: its running index, what is to happen and the invoice
// data document in Base64. Every child is an api element, whatever class it comes from.
class InvoiceOperationType : public XML::ComplexType<InvoiceOperationType, ApiBase>
{
    TB_XML_NAME("invoiceOperation")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(NAVBASE::InvoiceIndexType, index, setIndex, XML::Required)
    TB_XML_MEMBER(ManageInvoiceOperationType, invoiceOperation, setInvoiceOperation, XML::Required)
    TB_XML_MEMBER(InvoiceData, invoiceData, setInvoiceData, XML::Required)
    TB_XML_MEMBER(ElectronicInvoiceHash, electronicInvoiceHash, setElectronicInvoiceHash, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI
