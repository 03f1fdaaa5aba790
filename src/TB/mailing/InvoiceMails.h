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
// mail worker (MailDelivery). Before the user is asked, the plan says which invoices get the mail
// and which are skipped and why (a customer who did not ask for the kind of mail, or has no
// address). The run then reads each invoice and its customer's choices again as stored when its
// mail is due, since another workstation may have changed them. A customer's address that is no
// address or that the server refuses is that invoice's failure alone: the rest are tried. Any
// other failure (a server that does not answer, a refused login) ends the run, as does the user
// (progress) or the quit of the program. Runs no transaction.
namespace InvoiceMails {

struct Skipped
{
    QString number;
    QString reason;
};

// An invoice whose mail alone failed, and why.
struct Failed
{
    QString number;
    QString reason;
};

struct Outcome
{
    QStringList sent;
    QList<Skipped> skipped;
    QList<Failed> failed;
    // The invoice whose failure ended the run, and why.
    QString failedNumber;
    QString error;
    // Invoices left after a failure that ended the run, or after a stop.
    int notTried = 0;
    bool stopped = false;
};

// Why the invoice does not get the mail at all (a paid invoice gets no reminder); empty when it
// does.
using Check = std::function<QString(const Document& invoice)>;

// The invoices that get the mail and those skipped, in the order given.
struct Plan
{
    QList<int> mailed;
    QList<Skipped> skipped;
};
// Reads the invoices and their customers as stored now. False with the error when one could not
// be read.
bool plan(const QSqlDatabase& db, const QList<int>& invoiceIds, InvoiceMailTemplate::Kind kind, const Check& check, Plan& plan,
          QString& error);
// What the user reads before the question: how many get the mail and the skipped ones by their
// reasons; empty when none is skipped.
QString planText(const Plan& plan);
// The refusal when the plan mails nothing: every invoice and why it is skipped.
QString nothingToSendText(const Plan& plan);

// Where a run stands: the invoices done (sent, skipped or failed) of the total and, while an
// invoice's mail is prepared and sent, its number and the step, as the user reads it.
struct Progress
{
    int done = 0;
    int total = 0;
    QString number;
    QString step;
};
// Told as the run goes on; false asks it to stop after the mail in hand.
using ProgressReport = std::function<bool(const Progress& progress)>;

// Mails the planned invoices; the skipped ones of the plan are counted as skipped. pdfMaker
// renders the attached invoices (empty: with their formats' layouts).
Outcome send(const QSqlDatabase& db, const Plan& plan, InvoiceMailTemplate::Kind kind, const Check& check, QWidget* parent,
             const ProgressReport& progress = {}, const InvoiceMailTemplate::PdfMaker& pdfMaker = {});

// How a mail that failed is sent again: from the document lists.
QString resendHint(bool severalInvoices);

// "%1 sent, %2 skipped", then each mail that failed with its reason, the failure that ended the
// run with the invoices not tried, then the skipped invoices by their reasons.
QString summary(const Outcome& outcome);

} // namespace InvoiceMails
} // namespace TB
