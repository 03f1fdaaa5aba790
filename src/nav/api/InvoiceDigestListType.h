#pragma once

#include "nav/api/InvoiceDigestType.h"
#include "xml/BaseNodeListContainer.h"

namespace NAVAPI {

// The digests of a query result, wrapper "invoiceDigestList"; written also when it holds none.
class InvoiceDigestListType : public XML::BaseNodeListContainer<InvoiceDigestType>
{
public:
    InvoiceDigestListType() : BaseNodeListContainer(QStringLiteral("invoiceDigestList"), tbSchema) {}
};

} // namespace NAVAPI
