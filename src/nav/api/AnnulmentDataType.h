/*
 * Describes the annulment status block of an answer: a status text that is required, with a
 * decision date and user that may be missing. The status is kept as a string, so callers compare
 * it with the constants here.
 */
#pragma once

#include "nav/api/ApiBase.h"
#include "nav/base/BaseSimpleTypes.h"
#include "nav/common/CommonLeaves.h"

#include <QStringList>

namespace NAVAPI {

TB_XML_LEAF(AnnulmentVerificationStatus, NAVCOMMON::AtomicStringType32, "annulmentVerificationStatus")
TB_XML_LEAF(AnnulmentDecisionDate, NAVBASE::InvoiceTimestampType, "annulmentDecisionDate")
TB_XML_LEAF(AnnulmentDecisionUser, NAVCOMMON::LoginType, "annulmentDecisionUser")

namespace AnnulmentVerification {
// Inline gives the whole program one object per text. They are built during static initialization,
// so initializers of other globals must not rely on them.
inline const QString NotVerifiable = QStringLiteral("NOT_VERIFIABLE");
inline const QString Pending = QStringLiteral("VERIFICATION_PENDING");
inline const QString Done = QStringLiteral("VERIFICATION_DONE");
inline const QString Rejected = QStringLiteral("VERIFICATION_REJECTED");
}

// Whether the customer has approved a technical annulment, and when and by whom it was decided.
class AnnulmentDataType : public XML::ComplexType<AnnulmentDataType, ApiBase>
{
    TB_XML_NAME("annulmentData")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(AnnulmentVerificationStatus, annulmentVerificationStatus, setAnnulmentVerificationStatus, XML::Required)
    TB_XML_MEMBER(AnnulmentDecisionDate, annulmentDecisionDate, setAnnulmentDecisionDate, XML::Optional)
    TB_XML_MEMBER(AnnulmentDecisionUser, annulmentDecisionUser, setAnnulmentDecisionUser, XML::Optional)
    TB_XML_COMPLEX_END
};

} // namespace NAVAPI
