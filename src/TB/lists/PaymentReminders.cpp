/*
 * Gives the general invoice mailing its reminder template and one eligibility rule: plan and send
 * both pass on refusal, so the two steps cannot judge an invoice by different conditions.
 */
#include "TB/lists/PaymentReminders.h"

#include "TB/document/Document.h"

#include <QCoreApplication>

namespace TB {
namespace PaymentReminders {

QString refusal(const Document& invoice)
{
    if (invoice.type() != Document::Invoice)
        return QCoreApplication::translate("TB::PaymentReminders", "it is not an invoice");
    // The subtype is asked before the state, so an invoice both cancelled and paid is reported as
    // cancelled.
    if (invoice.subtype() != Document::Normal)
        return QCoreApplication::translate("TB::PaymentReminders", "it is cancelled or a storno invoice");
    if (invoice.state() == Document::Payed)
        return QCoreApplication::translate("TB::PaymentReminders", "it is paid");
    // Being overdue is not checked here; the caller picks the overdue ids.
    return QString();
}

bool plan(const QSqlDatabase& db, const QList<int>& invoiceIds, InvoiceMails::Plan& plan, QString& error)
{
    return InvoiceMails::plan(db, invoiceIds, InvoiceMailTemplate::PaymentReminder, refusal, plan, error);
}

InvoiceMails::Outcome send(const QSqlDatabase& db, const InvoiceMails::Plan& plan, QWidget* parent,
                           const InvoiceMails::ProgressReport& progress, const InvoiceMailTemplate::PdfMaker& pdfMaker)
{
    return InvoiceMails::send(db, plan, InvoiceMailTemplate::PaymentReminder, refusal, parent, progress, pdfMaker);
}

} // namespace PaymentReminders
} // namespace TB
