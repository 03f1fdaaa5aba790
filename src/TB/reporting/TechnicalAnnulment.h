#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace TB {

// The technical annulment of a reported invoice whose data were wrong.
namespace TechnicalAnnulment {

// The annulment document (code ERRATIC_DATA, reason "Invalid content") of the invoice with that
// number, made at that time, as the UTF-8 XML bytes that manageAnnulment sends.
QByteArray document(const QString& invoiceNumber, const QDateTime& timestamp);

} // namespace TechnicalAnnulment
} // namespace TB
