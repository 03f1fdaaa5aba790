#pragma once

#include "nav/api/OperationLeaves.h"
#include "nav/base/BaseSimpleTypes.h"
#include "xml/BaseNodeListContainer.h"

namespace NAVAPI {

// One technical annulment: its running index, the operation code and the annulment document in
// Base64. The item and its code child share the element name "annulmentOperation".
class AnnulmentOperationType : public XML::ComplexType<AnnulmentOperationType, ApiBase>
{
    TB_XML_NAME("annulmentOperation")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(NAVBASE::InvoiceIndexType, index, setIndex, XML::Required)
    TB_XML_MEMBER(ManageAnnulmentOperationType, annulmentOperation, setAnnulmentOperation, XML::Required)
    TB_XML_MEMBER(InvoiceAnnulment, invoiceAnnulment, setInvoiceAnnulment, XML::Required)
    TB_XML_COMPLEX_END
};

class AnnulmentOperationListType : public XML::BaseNodeListContainer<AnnulmentOperationType>
{
public:
    AnnulmentOperationListType() : BaseNodeListContainer(QStringLiteral("annulmentOperations"), tbSchema) {}
};

} // namespace NAVAPI
