#include "TB/lists/PaymentReminders.h"

#include "TB/document/Document.h"
#include "TB/mailing/MailTemplate.h"
#include "TB/partners/PartnerList.h"

#include <QCoreApplication>

namespace TB {
namespace PaymentReminders {

namespace {
bool wantsReminder(const Document& invoice, PartnerList* partners)
{
    if (invoice.type() != Document::Invoice || invoice.subtype() != Document::Normal || invoice.state() == Document::Payed)
        return false;
    Partner partner;
    partner.setId(invoice.customer().id);
    return partners && partners->findById(partner) &&
           (partner.getNotifications() & InvoiceMailTemplate::PaymentReminder) == InvoiceMailTemplate::PaymentReminder;
}
}

Outcome send(const QSqlDatabase& db, const QList<int>& invoiceIds, PartnerList* partners, QWidget* parent,
             const std::function<bool(int, int)>& progress, const InvoiceMailTemplate::PdfMaker& pdfMaker)
{
    Outcome outcome;
    for (int i = 0; i < invoiceIds.size(); ++i) {
        Document invoice;
        QString error;
        // A document that cannot be read (deleted meanwhile) gets no mail.
        if (!invoice.loadFromDB(invoiceIds.at(i), false, false, db, error) || !wantsReminder(invoice, partners)) {
            ++outcome.skipped;
        } else {
            InvoiceMailTemplate mail(&invoice, partners, QStringLiteral("payment_reminder"));
            mail.setPdfMaker(pdfMaker);
            if (!mail.sendMail(parent, InvoiceMailTemplate::PaymentReminder, false, error)) {
                outcome.error = error;
                return outcome;
            }
            ++outcome.sent;
        }
        if (progress && !progress(i + 1, int(invoiceIds.size()))) {
            outcome.cancelled = true;
            return outcome;
        }
    }
    return outcome;
}

QString summary(const Outcome& outcome)
{
    return QCoreApplication::translate("TB::PaymentReminders", "%1 sent, %2 skipped").arg(outcome.sent).arg(outcome.skipped);
}

} // namespace PaymentReminders
} // namespace TB
