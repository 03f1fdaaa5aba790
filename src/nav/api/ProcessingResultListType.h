#pragma once

#include "nav/api/OperationLeaves.h"
#include "nav/api/ProcessingResultType.h"
#include "xml/BaseNodeListContainer.h"

namespace NAVAPI {

// The processing results of a transaction, wrapper "processingResults". The schema closes the
// wrapper with the request version the invoices were reported with.
class ProcessingResultListType : public XML::BaseNodeListContainer<ProcessingResultType>
{
public:
    ProcessingResultListType() : BaseNodeListContainer(QStringLiteral("processingResults"), tbSchema) {}

    OriginalRequestVersionType originalRequestVersion() const { return m_originalRequestVersion; }
    void setOriginalRequestVersion(const OriginalRequestVersionType& version) { m_originalRequestVersion = version; }

    void writeItems(QXmlStreamWriter& writer) override;
    // Hides the container's reader: the holders call it on this type.
    void fromDomElement(const QDomElement& element);

private:
    OriginalRequestVersionType m_originalRequestVersion;
};

} // namespace NAVAPI
