/*
 * Builds an annulment from a fixed code and reason and the caller's time and invoice number, then
 * serialises it to XML bytes.
 */
#include "TB/reporting/TechnicalAnnulment.h"

#include "nav/annul/InvoiceAnnulmentType.h"

namespace TB::TechnicalAnnulment {

QByteArray document(const QString& invoiceNumber, const QDateTime& timestamp)
{
    NAVANNULMENT::InvoiceAnnulmentType annulment;
    NAVANNULMENT::AnnulmentCodeType code;
    code.setCode(NAVANNULMENT::AnnulmentCodeType::ErraticData);
    annulment.setAnnulmentCode(code);
    NAVANNULMENT::AnnulmentReason reason;
    reason.setValue(QStringLiteral("Invalid content"));
    annulment.setAnnulmentReason(reason);
    NAVANNULMENT::AnnulmentTimestamp stamp;
    // Handed over as given: unlike the request signature, nothing here converts the time to UTC.
    stamp.setDateTime(timestamp);
    annulment.setAnnulmentTimestamp(stamp);
    NAVANNULMENT::AnnulmentReference reference;
    // The number is the only thing here that ties the annulment to its invoice.
    reference.setValue(invoiceNumber);
    annulment.setAnnulmentReference(reference);
    QString text;
    annulment.saveToString(&text, true);
    return text.toUtf8();
}

} // namespace TB::TechnicalAnnulment
