#pragma once

#include "nav/api/ApiLeaves.h"
#include "nav/api/OperationLeaves.h"
#include "nav/data/DataLeaves.h"

#include <QStringList>

namespace NAVCOMMON {
TB_XML_LEAF(InsCusUser, LoginType, "insCusUser")
}

namespace NAVAPI {

TB_XML_LEAF(InsDate, NAVCOMMON::GenericTimestampType, "insdate")
TB_XML_LEAF(SourceType, NAVCOMMON::AtomicStringType8, "source")

namespace Source {
inline const QString Web = QStringLiteral("WEB");
inline const QString Xml = QStringLiteral("XML");
inline const QString Mgm = QStringLiteral("MGM");
inline const QString Opg = QStringLiteral("OPG");
inline const QString Osz = QStringLiteral("OSZ");
}

// When, by whom, how and in which transaction an invoice reached the tax authority. Every member
// is written in the api namespace.
class AuditDataType : public XML::ComplexType<AuditDataType, ApiBase>
{
    TB_XML_NAME("auditData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(InsDate, insDate, setInsDate, XML::Required)
    TB_XML_MEMBER(NAVCOMMON::InsCusUser, insCusUser, setInsCusUser, XML::Required)
    TB_XML_MEMBER(SourceType, source, setSource, XML::Required)
    TB_XML_MEMBER(TransactionId, transactionId, setTransactionId, XML::Optional)
    TB_XML_MEMBER(NAVBASE::InvoiceIndexType, index, setIndex, XML::Optional)
    TB_XML_MEMBER(NAVDATA::BatchIndex, batchIndex, setBatchIndex, XML::Optional)
    TB_XML_MEMBER(OriginalRequestVersionType, originalRequestVersion, setOriginalRequestVersion, XML::Required)
    TB_XML_COMPLEX_END

public:
    // The request version is preset, so it alone does not make audit data: an answer without
    // them must be stored without them.
    bool isSet() const override
    {
        return m_insDate.isSet() || m_insCusUser.isSet() || m_source.isSet() || m_transactionId.isSet() || m_index.isSet() ||
               m_batchIndex.isSet();
    }
};

} // namespace NAVAPI
