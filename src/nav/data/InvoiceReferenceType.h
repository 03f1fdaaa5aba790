#pragma once

#include "nav/data/DataLeaves.h"

namespace NAVDATA {

// The invoice a modification or storno refers to, and where it stands in the chain of
// modifications. Filled only for those; an invoice without it writes none.
class InvoiceReferenceType : public XML::ComplexType<InvoiceReferenceType, DataBase>
{
    TB_XML_NAME("invoiceReference")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(OriginalInvoiceNumber, originalInvoiceNumber, setOriginalInvoiceNumber, XML::Required)
    TB_XML_MEMBER(ModifyWithoutMaster, modifyWithoutMaster, setModifyWithoutMaster, XML::Required)
    TB_XML_MEMBER(ModificationIndex, modificationIndex, setModificationIndex, XML::Required)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA
