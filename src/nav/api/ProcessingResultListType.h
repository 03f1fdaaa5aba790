#pragma once

#include "nav/api/AnnulmentDataType.h"
#include "nav/api/OperationLeaves.h"
#include "nav/api/ProcessingResultType.h"

namespace NAVAPI {

// The processing results of a transaction: one result per invoice operation, the request version
// the invoices were reported with and, for an annulment, the state of its verification.
class ProcessingResultListType : public XML::ComplexType<ProcessingResultListType, ApiBase>
{
    TB_XML_NAME("processingResults")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<ProcessingResultType>, processingResult, setProcessingResult, XML::Required)
    TB_XML_MEMBER(OriginalRequestVersionType, originalRequestVersion, setOriginalRequestVersion, XML::Required)
    TB_XML_MEMBER(AnnulmentDataType, annulmentData, setAnnulmentData, XML::Optional)
    TB_XML_COMPLEX_END

public:
    // The request version is preset; the schema wants at least one result, so without results
    // the list is not there.
    bool isSet() const override { return !m_processingResult.isEmpty(); }
};

} // namespace NAVAPI
