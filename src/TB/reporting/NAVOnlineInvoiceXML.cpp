#include "TB/reporting/NAVOnlineInvoiceXML.h"

#include "TB/document/Document.h"

#include <QCoreApplication>

namespace TB {

int NAVOnlineInvoiceXML::doExport(const QString& fileName, const Document& document, QString& xml, QString& error)
{
    Q_UNUSED(fileName)
    Q_UNUSED(document)
    Q_UNUSED(xml)
    error = QCoreApplication::translate("NAVOnlineInvoiceXML", "The invoice data cannot be made yet.");
    return -1;
}

} // namespace TB
