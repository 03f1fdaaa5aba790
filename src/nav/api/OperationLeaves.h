#pragma once

#include "nav/api/ApiBase.h"
#include "nav/common/AtomicStringNotBlankType.h"

namespace NAVAPI {

// The exchange token of an invoice or annulment operation; the schema bounds it to 50 characters.
TB_XML_LEAF(ExchangeToken, NAVCOMMON::SimpleText50NotBlankType, "exchangeToken")

// Operation codes: texts of the schema's lists, stored as they are and never compared with them.
TB_XML_LEAF(ManageInvoiceOperationType, NAVCOMMON::AtomicStringType8, "invoiceOperation")
TB_XML_LEAF(ManageAnnulmentOperationType, NAVCOMMON::AtomicStringType8, "annulmentOperation")

// Base64 texts of whole documents: no length limit.
TB_XML_LEAF(InvoiceData, ApiBase, "invoiceData")
TB_XML_LEAF(InvoiceAnnulment, ApiBase, "invoiceAnnulment")

TB_XML_LEAF(TransactionId, NAVCOMMON::EntityIdType, "transactionId")

namespace detail {
TB_XML_LEAF(OriginalRequestVersionLeaf, NAVCOMMON::AtomicStringType8, "originalRequestVersion")
}

// The interface version an invoice was reported with; a new one holds the version spoken here.
class OriginalRequestVersionType : public detail::OriginalRequestVersionLeaf
{
public:
    OriginalRequestVersionType() { setValue(XML::requestVersion()); }
};

namespace InvoiceOperation {
inline const QString Create = QStringLiteral("CREATE");
inline const QString Modify = QStringLiteral("MODIFY");
inline const QString Storno = QStringLiteral("STORNO");
}

namespace AnnulmentOperation {
inline const QString Annul = QStringLiteral("ANNUL");
}

} // namespace NAVAPI
