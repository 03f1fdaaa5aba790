#pragma once

#include "TB/mailing/MailTemplate.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace TB {

class Document;

// Mails about stored invoices to their customers, one invoice after the other, each through the
// mail worker (MailDelivery). The invoice and its customer's choices are read as stored when its
// mail is due, since another workstation may have changed them since any list was read: a
// customer who no longer asks for the kind of mail, or has no address, is skipped with the
// reason. The first mail that cannot be sent ends the run (the rest are not tried), as does the
// user (progress) or the quit of the program. Runs no transaction.
namespace InvoiceMails {

struct Skipped
{
    QString number;
    QString reason;
};

struct Outcome
{
    QStringList sent;
    QList<Skipped> skipped;
    // The invoice whose mail failed, and why.
    QString failedNumber;
    QString error;
    // Invoices left after a failure or a stop.
    int notTried = 0;
    bool stopped = false;
};

// Why the invoice does not get the mail at all (a paid invoice gets no reminder); empty when it
// does.
using Check = std::function<QString(const Document& invoice)>;
// progress gets the invoices done and returns false to stop; pdfMaker renders the attached
// invoices (empty: with their formats' layouts).
Outcome send(const QSqlDatabase& db, const QList<int>& invoiceIds, InvoiceMailTemplate::Kind kind, const Check& check,
             QWidget* parent, const std::function<bool(int done, int total)>& progress = {},
             const InvoiceMailTemplate::PdfMaker& pdfMaker = {});

// How a mail that failed is sent again: from the document lists.
QString resendHint(bool severalInvoices);

// "%1 sent, %2 skipped", then the mail that failed with its reason and the invoices not tried,
// then the skipped invoices by their reasons.
QString summary(const Outcome& outcome);

} // namespace InvoiceMails
} // namespace TB
