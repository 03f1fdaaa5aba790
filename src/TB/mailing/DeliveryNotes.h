#pragma once

#include "TB/issuing/Issuer.h"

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
    QString prefix;
    QDate issueDate;
    int serialNumber = 0;
    double net = 0;
    double vat = 0;
    double gross = 0;
};

// Invoicing delivery notes: the partners with open notes, their notes, the invoice built from
// them, and its save, which marks the notes invoiced in the same transaction so that no note
// is invoiced twice.
namespace DeliveryNotes {

// Partners with at least one finally numbered delivery note that is not invoiced, by name.
bool partnersWithOpenNotes(const QSqlDatabase& db, QList<QPair<int, QString>>& partners, QString& error);
// The partner's finally numbered delivery notes that are not invoiced, by id.
bool openNotes(const QSqlDatabase& db, int partnerId, QList<DeliveryNoteRow>& notes, QString& error);

// The invoice of the notes (in their order) for the partner: every line, the notes and the
// period in the remark, the period dates and the fulfilment date of the latest note; the company
// as seller.
void buildInvoice(const DocumentList& notes, const Partner& partner, Document& invoice);

// Saves the invoice through the issuer, which marks its notes in the same transaction on the
// main connection (a note invoiced meanwhile: "Delivery note %1 has already been invoiced"); the
// checks that may ask the user run before it. False: neither happened.
bool saveInvoice(Document& invoice, const DocumentList& notes, QString& error,
                 const IssueRequest::TaxpayerCheck& taxpayerCheck = IssueRequest::TaxpayerCheck());

} // namespace DeliveryNotes

} // namespace TB
