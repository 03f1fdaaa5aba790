#include "TB/mailing/InvoiceMails.h"

#include "TB/document/Document.h"
#include "TB/document/DocumentTexts.h"
#include "TB/mailing/MailDelivery.h"
#include "TB/partners/Partner.h"
#include "TB/partners/PartnerChoices.h"
#include "TB/partners/PartnerList.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <algorithm>

Q_DECLARE_LOGGING_CATEGORY(lcMailing)

namespace TB {
namespace InvoiceMails {

namespace {

QString notificationName(InvoiceMailTemplate::Kind kind)
{
    return kind == InvoiceMailTemplate::PaymentReminder ? QCoreApplication::translate("QApplication", "Payment reminder", "Basic")
                                                        : QCoreApplication::translate("QApplication", "New invoice", "Basic");
}

// The numbers, at most ten of them: a run over hundreds of invoices stays readable.
QString numbersText(const QStringList& numbers)
{
    constexpr int shown = 10;
    QString text = numbers.mid(0, shown).join(QStringLiteral(", "));
    if (numbers.size() > shown)
        text += QLatin1Char(' ') +
                QCoreApplication::translate("TB::InvoiceMails", "and %n more", nullptr, int(numbers.size() - shown));
    return text;
}

} // namespace

Outcome send(const QSqlDatabase& db, const QList<int>& invoiceIds, InvoiceMailTemplate::Kind kind, const Check& check,
             QWidget* parent, const std::function<bool(int, int)>& progress, const InvoiceMailTemplate::PdfMaker& pdfMaker)
{
    Outcome outcome;
    const QString templateName =
        kind == InvoiceMailTemplate::PaymentReminder ? QStringLiteral("payment_reminder") : QStringLiteral("new_invoice");
    bool serverSilent = false;
    const int total = int(invoiceIds.size());
    for (int i = 0; i < total; ++i) {
        Document invoice;
        QString error;
        const auto skip = [&outcome, &invoice](const QString& reason) { outcome.skipped.append({invoice.numberText(), reason}); };
        if (!invoice.loadFromDB(invoiceIds.at(i), false, false, db, error)) {
            outcome.skipped.append(
                {QString::number(invoiceIds.at(i)),
                 error == documentNotFoundText()
                     ? QCoreApplication::translate("TB::InvoiceMails", "it was deleted meanwhile")
                     : QCoreApplication::translate("TB::InvoiceMails", "it could not be read: %1").arg(error)});
        } else if (const QString refused = check ? check(invoice) : QString(); !refused.isEmpty()) {
            skip(refused);
        } else {
            // The customer's choices as stored now, not as a list read earlier holds them.
            Partner partner;
            if (!PartnerRecords::read(db, invoice.customer().id, partner, error)) {
                if (!error.isEmpty()) {
                    outcome.failedNumber = invoice.numberText();
                    outcome.error = error;
                    outcome.notTried = total - i - 1;
                    return outcome;
                }
                skip(QCoreApplication::translate("TB::InvoiceMails", "its customer is no longer among the partners"));
            } else if ((partner.getNotifications() & kind) != kind) {
                skip(QCoreApplication::translate("TB::InvoiceMails",
                                                 "%1 did not ask for the notification \"%2\" (partner, Notifications)")
                         .arg(partner.getName(), notificationName(kind)));
            } else if (partner.getEmail().trimmed().isEmpty()) {
                skip(QCoreApplication::translate("TB::InvoiceMails", "%1 has no e-mail address").arg(partner.getName()));
            } else {
                PartnerList customer;
                customer.append(partner);
                InvoiceMailTemplate mail(&invoice, &customer, templateName);
                mail.setPdfMaker(pdfMaker);
                mail.setServerSilent(serverSilent);
                if (!mail.sendMail(parent, kind, false, error)) {
                    qCWarning(lcMailing) << "invoice" << invoice.numberText() << "could not be mailed:" << error;
                    outcome.failedNumber = invoice.numberText();
                    outcome.error = error;
                    outcome.notTried = total - i - 1;
                    return outcome;
                }
                serverSilent = mail.serverDidNotAnswer();
                outcome.sent << invoice.numberText();
            }
        }
        const bool goOn = !progress || progress(i + 1, total);
        if ((!goOn || MailActivity::instance().stopRequested()) && i + 1 < total) {
            outcome.stopped = true;
            outcome.notTried = total - i - 1;
            return outcome;
        }
    }
    return outcome;
}

QString resendHint(bool severalInvoices)
{
    const QString page = QCoreApplication::translate("DocumentListsDlg", "Closed invoices");
    const QString action = QCoreApplication::translate("DocumentListsDlg", "Send by e-mail");
    return severalInvoices
               ? QCoreApplication::translate("TB::InvoiceMails", "Once the cause is mended, send them from the document lists: "
                                                                 "select them on the page \"%1\" and press \"%2\".")
                     .arg(page, action)
               : QCoreApplication::translate("TB::InvoiceMails", "Once the cause is mended, send it from the document lists: "
                                                                 "select it on the page \"%1\" and press \"%2\".")
                     .arg(page, action);
}

QString summary(const Outcome& outcome)
{
    QStringList parts{QCoreApplication::translate("TB::InvoiceMails", "%1 sent, %2 skipped")
                          .arg(outcome.sent.size())
                          .arg(outcome.skipped.size())};
    if (!outcome.failedNumber.isEmpty())
        parts << QCoreApplication::translate("TB::InvoiceMails", "Not sent: %1\n%2").arg(outcome.failedNumber, outcome.error);
    if (outcome.notTried > 0)
        parts << (outcome.stopped ? QCoreApplication::translate("TB::InvoiceMails", "Stopped: %n invoice(s) not tried.", nullptr,
                                                                outcome.notTried)
                                  : QCoreApplication::translate("TB::InvoiceMails", "%n invoice(s) after it not tried.", nullptr,
                                                                outcome.notTried));
    // The skipped ones by their reasons, in the order met.
    QList<QPair<QString, QStringList>> byReason;
    for (const Skipped& skipped : outcome.skipped) {
        auto same =
            std::find_if(byReason.begin(), byReason.end(), [&](const auto& group) { return group.first == skipped.reason; });
        if (same == byReason.end())
            same = byReason.insert(byReason.end(), {skipped.reason, {}});
        same->second << skipped.number;
    }
    for (const auto& [reason, numbers] : std::as_const(byReason))
        parts << QCoreApplication::translate("TB::InvoiceMails", "Skipped, as %1: %2").arg(reason, numbersText(numbers));
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace InvoiceMails
} // namespace TB
