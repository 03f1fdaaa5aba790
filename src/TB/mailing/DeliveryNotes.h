#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

namespace TB {

class Document;
class DocumentList;
class Partner;

// An open delivery note of a partner with its sums as it prints them.
struct DeliveryNoteRow
{
    int id = -1;
    // The number as issued.
    QString number;
    QDate issueDate;
    int serialNumber = 0;
    double net = 0;
    double vat = 0;
    double gross = 0;
};

// Invoicing delivery notes: the partners with open notes, their notes and the invoice built from
// them. The document editor completes and saves that invoice; its save marks the notes invoiced
// in the same transaction, so that no note is invoiced twice.
namespace DeliveryNotes {

// Partners with at least one finally numbered delivery note that is not invoiced, by name.
bool partnersWithOpenNotes(const QSqlDatabase& db, QList<QPair<int, QString>>& partners, QString& error);
// The partner's finally numbered delivery notes that are not invoiced, by id.
bool openNotes(const QSqlDatabase& db, int partnerId, QList<DeliveryNoteRow>& notes, QString& error);

// The invoice of the notes for the partner: every line and the notes' numbers in the notes'
// order, the period from the earliest to the latest note date in the remark and in the period
// dates, fulfilled with the latest note; the company as seller.
void buildInvoice(const DocumentList& notes, const Partner& partner, Document& invoice);

} // namespace DeliveryNotes

} // namespace TB
