#pragma once

#include "TB/mailing/InvoiceMails.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

class QWidget;

namespace TB {

class Document;

// Payment reminders to the customers of overdue invoices: every listed invoice that is a normal,
// unpaid invoice of a customer who asked for reminders gets one mail; the others are skipped,
// each with the reason. The invoice and the customer's choice are taken as stored when the
// reminder is due.
namespace PaymentReminders {

// Why the invoice gets no reminder (cancelled, a storno, paid); empty when it does.
QString refusal(const Document& invoice);

// Which of the listed invoices get a reminder and which are skipped, as stored now (told before
// the question). False with the error when a customer could not be read.
bool plan(const QSqlDatabase& db, const QList<int>& invoiceIds, InvoiceMails::Plan& plan, QString& error);

// Sends the planned reminders; progress is told as the run goes and stops it; pdfMaker renders
// the attached invoices (empty: with their formats' layouts). Runs no transaction.
InvoiceMails::Outcome send(const QSqlDatabase& db, const InvoiceMails::Plan& plan, QWidget* parent,
                           const InvoiceMails::ProgressReport& progress = {}, const InvoiceMailTemplate::PdfMaker& pdfMaker = {});

} // namespace PaymentReminders
} // namespace TB
