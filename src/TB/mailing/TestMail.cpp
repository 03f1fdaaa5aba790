/*
 * Sends one fixed plain-text mail through the server held in the object, to show whether its
 * settings work. The message is built locally and passed to MailDelivery::send, which returns only
 * when the exchange has ended; meanwhile each step is told through status, and outcome gets the
 * closing sentence in either case.
 */
#include "TB/mailing/TestMail.h"

#include "smtp/EmailAddress.h"
#include "smtp/MimeMessage.h"
#include "smtp/MimeText.h"

#include <QCoreApplication>

namespace TB {

bool TestMail::send(const std::function<void(const QString&)>& status, QString& outcome) const
{
    MimeMessage message(true);
    message.setSender(EmailAddress(senderAddress, senderName));
    message.addRecipient(EmailAddress(recipient, QString()), MimeMessage::To);
    message.setHeaderEncoding(MimePart::QuotedPrintable);
    message.setSubject(QCoreApplication::translate("TB::TestMail", "Qt Tallowbridge test mail"));
    MimeText text{QString()};
    text.setText(QCoreApplication::translate(
                     "TB::TestMail",
                     "Hello,\n\nthis is the test mail of Qt Tallowbridge: mail sent through the mail server %1 on port %2 "
                     "arrives.\n\nQt Tallowbridge")
                     .arg(server.host)
                     .arg(server.port));
    // The message refers to this local part, so text must live until the send below has returned.
    message.addPart(&text);

    // status is called without a check, so the caller has to pass a function that is not empty.
    const MailDelivery::StepReport report = [&status](MailDelivery::Step step) {
        switch (step) {
        case MailDelivery::Step::Connecting:
            status(QCoreApplication::translate("TB::TestMail", "Connecting to the mail server..."));
            break;
        case MailDelivery::Step::LoggingIn:
            status(QCoreApplication::translate("TB::TestMail", "Logging in..."));
            break;
        case MailDelivery::Step::Sending:
            status(QCoreApplication::translate("TB::TestMail", "Sending the test mail..."));
            break;
        }
    };
    QString error;
    if (!MailDelivery::send(server, message, error, nullptr, report)) {
        outcome = error;
        return false;
    }
    // Says only that the server accepted the mail; delivery to the mailbox is not known here.
    outcome = QCoreApplication::translate("TB::TestMail", "The mail server took the test mail to %1.").arg(recipient);
    return true;
}

} // namespace TB
