#pragma once

#include "nav/api/SupplierTaxNumber.h"
#include "nav/data/DataLeaves.h"
#include "nav/data/InvoiceNumber.h"

namespace NAVAPI {

TB_XML_LEAF(InvoiceDirectionType, NAVCOMMON::AtomicStringType15, "invoiceDirection")

namespace InvoiceDirection {
inline const QString Inbound = QStringLiteral("INBOUND");
inline const QString Outbound = QStringLiteral("OUTBOUND");
}

// One invoice asked for by its number. Every member is written in the api namespace, the data
// schema's invoice number included.
class InvoiceNumberQueryType : public XML::ComplexType<InvoiceNumberQueryType, ApiBase>
{
    TB_XML_NAME("invoiceNumberQuery")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(NAVDATA::InvoiceNumber, invoiceNumber, setInvoiceNumber, XML::Required)
    TB_XML_MEMBER(InvoiceDirectionType, invoiceDirection, setInvoiceDirection, XML::Required)
    TB_XML_MEMBER(NAVDATA::BatchIndex, batchIndex, setBatchIndex, XML::Optional)
    TB_XML_MEMBER(SupplierTaxNumber, supplierTaxNumber, setSupplierTaxNumber, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI
