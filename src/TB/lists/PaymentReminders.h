#pragma once

#include "TB/mailing/MailTemplate.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

class QWidget;

namespace TB {

class PartnerList;

// Payment reminders to the customers of overdue invoices: every listed invoice that is a normal,
// unpaid invoice of a customer who asked for reminders gets one mail; the others are skipped.
namespace PaymentReminders {

struct Outcome
{
    int sent = 0;
    int skipped = 0;
    // The mail's reason when a send failed; the loop stopped there.
    QString error;
    bool cancelled = false;
};

// progress gets the invoices done and returns false to stop; pdfMaker renders the attached
// invoices (empty: with their formats' layouts). Runs no transaction.
Outcome send(const QSqlDatabase& db, const QList<int>& invoiceIds, PartnerList* partners, QWidget* parent,
             const std::function<bool(int done, int total)>& progress = {}, const InvoiceMailTemplate::PdfMaker& pdfMaker = {});

// "%1 sent, %2 skipped"
QString summary(const Outcome& outcome);

} // namespace PaymentReminders
} // namespace TB
