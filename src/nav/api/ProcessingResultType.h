#pragma once

#include "nav/api/BusinessValidationResultType.h"
#include "nav/api/TechnicalValidationMessages.h"
#include "nav/data/DataLeaves.h"
#include "xml/BaseNodeList.h"

#include <QStringList>

namespace NAVAPI {

TB_XML_LEAF(InvoiceStatusType, NAVCOMMON::AtomicStringType15, "invoiceStatus")
// The invoice data as the tax authority received it (Base64); only there when asked for.
TB_XML_LEAF(OriginalRequest, ApiBase, "originalRequest")

namespace InvoiceStatus {
inline const QString Received = QStringLiteral("RECEIVED");
inline const QString Processing = QStringLiteral("PROCESSING");
inline const QString Saved = QStringLiteral("SAVED");
inline const QString Done = QStringLiteral("DONE");
inline const QString Aborted = QStringLiteral("ABORTED");
inline const QStringList all = {Received, Processing, Saved, Done, Aborted};
}

// What became of one invoice operation of a transaction. Technical and business messages may
// come interleaved; each kind is kept in its own list in document order and written as a run.
class ProcessingResultType : public XML::ComplexType<ProcessingResultType, ApiBase>
{
    TB_XML_NAME("processingResult")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(NAVBASE::InvoiceIndexType, index, setIndex, XML::Required)
    TB_XML_MEMBER(NAVDATA::BatchIndex, batchIndex, setBatchIndex, XML::Optional)
    TB_XML_MEMBER(InvoiceStatusType, invoiceStatus, setInvoiceStatus, XML::Required)
    TB_XML_MEMBER(XML::BaseNodeList<TechnicalValidationMessages>, technicalValidationMessages, setTechnicalValidationMessages,
                  XML::Optional)
    TB_XML_MEMBER(XML::BaseNodeList<BusinessValidationResultType>, businessValidationMessages, setBusinessValidationMessages,
                  XML::Optional)
    TB_XML_MEMBER(CompressedContentIndicator, compressedContentIndicator, setCompressedContentIndicator, XML::Required)
    TB_XML_MEMBER(OriginalRequest, originalRequest, setOriginalRequest, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI
