/*
 * Decides which invoices may be mailed to their customers, mails them one after another and words
 * the result for the user. The function plan sorts the chosen invoices into mailed and skipped
 * without sending anything, and planText or nothingToSendText tells the user what to expect. Then
 * send works through the planned ones, judging each again with the same classify just before its
 * mail, since the data may have changed in between. Its outcome keeps sent, skipped, failed and
 * untried invoices apart, and summary turns that into text.
 */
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

// Names the notification for the message about a customer who did not ask for it. A kind other
// than the payment reminder counts as a new invoice, the same split that send uses for the
// template name.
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
    // With 13 numbers the first ten are listed, followed by "and 3 more". The count is passed as a
    // number so that the translation can choose its plural form.
    if (numbers.size() > shown)
        text += QLatin1Char(' ') +
                QCoreApplication::translate("TB::InvoiceMails", "and %n more", nullptr, int(numbers.size() - shown));
    return text;
}

// Whether the invoice gets its mail, as stored now: Mail with the invoice and its customer read,
// Skip with the reason, Error when the customer could not be read.
enum class Verdict { Mail, Skip, Error };
// The checks run in a fixed order and the first that fails gives the reason. Only a failed read of
// the customer is an Error, which ends the caller's loop; an invoice that cannot be read is merely
// skipped. The number is set before the customer is read, so it is known in the Error case as
// well.
Verdict classify(const QSqlDatabase& db, int invoiceId, InvoiceMailTemplate::Kind kind, const Check& check, Document& invoice,
                 Partner& partner, Skipped& skipped, QString& error)
{
    if (!invoice.loadFromDB(invoiceId, false, false, db, error)) {
        // No document was loaded, so its id has to stand for the number in the messages.
        skipped.number = QString::number(invoiceId);
        skipped.reason = error == documentNotFoundText()
                             ? QCoreApplication::translate("TB::InvoiceMails", "it was deleted meanwhile")
                             : QCoreApplication::translate("TB::InvoiceMails", "it could not be read: %1").arg(error);
        // The reason has moved into the skipped entry. Left in place, the text would look like a
        // failure of the whole run.
        error.clear();
        return Verdict::Skip;
    }
    skipped.number = invoice.numberText();
    // An empty text from the check lets the invoice pass, and so does having no check at all.
    if (const QString refused = check ? check(invoice) : QString(); !refused.isEmpty()) {
        skipped.reason = refused;
        return Verdict::Skip;
    }
    // The customer's choices as stored now, not as a list read earlier holds them.
    if (!PartnerRecords::read(db, invoice.customer().id, partner, error)) {
        // A failed read with an error text is a database failure; without one, the partner was
        // simply not found.
        if (!error.isEmpty())
            return Verdict::Error;
        skipped.reason = QCoreApplication::translate("TB::InvoiceMails", "its customer is no longer among the partners");
        return Verdict::Skip;
    }
    // Notifications are flags in one number: the customer is asked for all bits of this kind,
    // whatever else is set.
    if ((partner.getNotifications() & kind) != kind) {
        skipped.reason =
            QCoreApplication::translate("TB::InvoiceMails", "%1 did not ask for the notification \"%2\" (partner, Notifications)")
                .arg(partner.getName(), notificationName(kind));
        return Verdict::Skip;
    }
    // An address of nothing but spaces counts as none.
    if (partner.getEmail().trimmed().isEmpty()) {
        skipped.reason = QCoreApplication::translate("TB::InvoiceMails", "%1 has no e-mail address").arg(partner.getName());
        return Verdict::Skip;
    }
    return Verdict::Mail;
}

QString stepText(MailDelivery::Step step)
{
    switch (step) {
    case MailDelivery::Step::Connecting:
        return QCoreApplication::translate("TB::InvoiceMails", "connecting to the mail server");
    case MailDelivery::Step::LoggingIn:
        return QCoreApplication::translate("TB::InvoiceMails", "logging in to the mail server");
    case MailDelivery::Step::Sending:
        return QCoreApplication::translate("TB::InvoiceMails", "sending the mail");
    }
    return QString();
}

// The skipped ones by their reasons, in the order met.
QStringList skippedByReason(const QList<Skipped>& skipped)
{
    // A list and not a map, so that reasons appear in the order first met. If invoices 1 and 3
    // share a reason and 2 has another, the result is one part for 1 and 3, then one for 2.
    QList<QPair<QString, QStringList>> byReason;
    for (const Skipped& one : skipped) {
        auto same = std::find_if(byReason.begin(), byReason.end(), [&](const auto& group) { return group.first == one.reason; });
        if (same == byReason.end())
            same = byReason.insert(byReason.end(), {one.reason, {}});
        same->second << one.number;
    }
    QStringList parts;
    for (const auto& [reason, numbers] : std::as_const(byReason))
        parts << QCoreApplication::translate("TB::InvoiceMails", "Skipped, as %1: %2").arg(reason, numbersText(numbers));
    return parts;
}

} // namespace

// Starts from an empty plan, whatever was passed in. When a customer cannot be read it returns
// false with the error, and the plan then covers only the invoices before that one.
bool plan(const QSqlDatabase& db, const QList<int>& invoiceIds, InvoiceMailTemplate::Kind kind, const Check& check, Plan& plan,
          QString& error)
{
    plan = Plan();
    for (const int id : invoiceIds) {
        Document invoice;
        Partner partner;
        Skipped skipped;
        switch (classify(db, id, kind, check, invoice, partner, skipped, error)) {
        case Verdict::Mail:
            plan.mailed << id;
            break;
        case Verdict::Skip:
            plan.skipped << skipped;
            break;
        case Verdict::Error:
            return false;
        }
    }
    return true;
}

// Empty when nothing is skipped, as there is then nothing to tell the user beforehand.
QString planText(const Plan& plan)
{
    if (plan.skipped.isEmpty())
        return QString();
    QStringList parts{QCoreApplication::translate("TB::InvoiceMails", "%1 will be sent, %2 skipped.")
                          .arg(plan.mailed.size())
                          .arg(plan.skipped.size())};
    parts << skippedByReason(plan.skipped);
    return parts.join(QStringLiteral("\n\n"));
}

// Meant for a plan without any invoice to mail: the count it gives is that of the skipped ones.
QString nothingToSendText(const Plan& plan)
{
    QStringList parts{QCoreApplication::translate("TB::InvoiceMails", "No mail can be sent: all %n invoice(s) would be skipped.",
                                                  nullptr, int(plan.skipped.size()))};
    parts << skippedByReason(plan.skipped);
    return parts.join(QStringLiteral("\n\n"));
}

// Sends the planned mails in order. A failure that lies in one customer's address is noted and the
// run goes on; another failure ends it, since the invoices after it would probably meet the same
// trouble. The skipped ones of the plan are carried over, so the outcome covers the whole
// selection.
Outcome send(const QSqlDatabase& db, const Plan& plan, InvoiceMailTemplate::Kind kind, const Check& check, QWidget* parent,
             const ProgressReport& progress, const InvoiceMailTemplate::PdfMaker& pdfMaker)
{
    Outcome outcome;
    outcome.skipped = plan.skipped;
    const QString templateName =
        kind == InvoiceMailTemplate::PaymentReminder ? QStringLiteral("payment_reminder") : QStringLiteral("new_invoice");
    const int total = int(plan.mailed.size() + plan.skipped.size());
    // Invoices skipped by the plan count as done from the start. With 5 to mail and 2 skipped,
    // progress begins at 2 of 7 and reaches 7 of 7.
    int done = int(plan.skipped.size());
    // Captures done by reference, so each report carries the current count. Without a progress
    // function the answer is always to go on.
    const auto tell = [&](const QString& number, const QString& step) {
        return !progress || progress(Progress{done, total, number, step});
    };
    tell(QString(), QString());
    for (int i = 0; i < plan.mailed.size(); ++i) {
        // How many come after this one: with 5 planned, the second leaves 3. This becomes notTried
        // when the run ends here.
        const int left = int(plan.mailed.size()) - i - 1;
        Document invoice;
        Partner partner;
        Skipped skipped;
        QString error;
        switch (classify(db, plan.mailed.at(i), kind, check, invoice, partner, skipped, error)) {
        case Verdict::Error:
            outcome.failedNumber = skipped.number;
            outcome.error = error;
            outcome.notTried = left;
            return outcome;
        // Something changed since the plan was made, for example the customer's address was
        // removed. The invoice joins those skipped earlier.
        case Verdict::Skip:
            outcome.skipped << skipped;
            break;
        case Verdict::Mail: {
            const QString number = invoice.numberText();
            tell(number, QCoreApplication::translate("TB::InvoiceMails", "preparing the mail"));
            // The mail gets a list holding just the customer read a moment ago, so it works with
            // the current address and settings.
            PartnerList customer;
            customer.append(partner);
            InvoiceMailTemplate mail(&invoice, &customer, templateName);
            mail.setPdfMaker(pdfMaker);
            // The lambda refers to number, which lives only for this pass of the loop, as does the
            // mail that holds it.
            mail.setStepReport([&tell, &number](MailDelivery::Step step) { tell(number, stepText(step)); });
            if (mail.sendMail(parent, kind, false, error)) {
                outcome.sent << number;
                break;
            }
            qCWarning(lcMailing) << "invoice" << number << "could not be mailed:" << error;
            // The cause is not this customer's address, so the run stops here and the invoice is
            // reported apart from the address failures.
            if (!mail.customerAddressFailed()) {
                outcome.failedNumber = number;
                outcome.error = error;
                outcome.notTried = left;
                return outcome;
            }
            // The others' addresses may well be taken.
            outcome.failed << Failed{
                number, error + QLatin1Char('\n') +
                            QCoreApplication::translate("TB::InvoiceMails", "Check the e-mail address of %1 (partner, E-mail).")
                                .arg(partner.getName())};
            break;
        }
        }
        // Reached after a sent mail, a skip and an address failure alike, so the count moves on by
        // one for each invoice handled.
        ++done;
        const bool goOn = tell(QString(), QString());
        // A stop can come from the progress function or from MailActivity. After the last invoice
        // it changes nothing, because none is left, and the run counts as complete.
        if ((!goOn || MailActivity::instance().stopRequested()) && left > 0) {
            outcome.stopped = true;
            outcome.notTried = left;
            return outcome;
        }
    }
    return outcome;
}

// The page and button names are looked up under the DocumentListsDlg context, not this file's own,
// and put into the sentence in one arg call.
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

// Builds the message from the totals down to the details: counts first, then address failures, the
// failure that ended the run, the untried invoices and the reasons for skipping. Parts that do not
// apply are left out.
QString summary(const Outcome& outcome)
{
    QStringList parts{QCoreApplication::translate("TB::InvoiceMails", "%1 sent, %2 skipped")
                          .arg(outcome.sent.size())
                          .arg(outcome.skipped.size())};
    for (const Failed& failed : outcome.failed)
        parts << QCoreApplication::translate("TB::InvoiceMails", "Not sent: %1\n%2").arg(failed.number, failed.reason);
    if (!outcome.failedNumber.isEmpty())
        parts << QCoreApplication::translate("TB::InvoiceMails", "Not sent: %1\n%2").arg(outcome.failedNumber, outcome.error);
    // The untried ones are worded by cause: stopped on request, or left over after the failure
    // named just before.
    if (outcome.notTried > 0)
        parts << (outcome.stopped ? QCoreApplication::translate("TB::InvoiceMails", "Stopped: %n invoice(s) not tried.", nullptr,
                                                                outcome.notTried)
                                  : QCoreApplication::translate("TB::InvoiceMails", "%n invoice(s) after it not tried.", nullptr,
                                                                outcome.notTried));
    parts << skippedByReason(outcome.skipped);
    return parts.join(QStringLiteral("\n\n"));
}

} // namespace InvoiceMails
} // namespace TB
