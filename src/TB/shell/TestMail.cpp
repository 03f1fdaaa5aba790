/*
 * Sends one fixed test mail over SMTP with the values held in the struct and hands the outcome
 * back as text. The message is built first; then connecting, logging in and sending run one after
 * another, each announced through the status function and waited for. The first step that fails
 * ends the call with its failure text.
 */
#include "TB/shell/TestMail.h"

#include "smtp/EmailAddress.h"
#include "smtp/MimeMessage.h"
#include "smtp/MimeText.h"
#include "smtp/SmtpClient.h"

#include <QCoreApplication>

namespace TB {

QString TestMail::send(const std::function<void(const QString&)>& status) const
{
    SmtpClient client(host, port, SmtpClient::ConnectionType(connectionType));
    MimeMessage message(true);
    message.setSender(EmailAddress(senderAddress, senderName));
    message.addRecipient(EmailAddress(recipient, QString()), MimeMessage::To);
    message.setSubject(QStringLiteral("Qt Tallowbridge -  Test Mail"));
    // The braces matter: with round brackets around QString() this line would declare a function
    // instead of an object.
    MimeText text{QString()};
    text.setText(QStringLiteral("Hi,\nThis is a simple e-mail message.\n\n\nThanks,\nQtTallowbridge Team"));
    message.addPart(&text);

    status(QStringLiteral("Connecting..."));
    client.connectToHost();
    // Each wait gets the full timeout, so one call can block for up to three times that value.
    if (!client.waitForReadyConnected(timeout))
        return client.failureText(QCoreApplication::translate("TB::SettingsDlg", "Failed to connect to host") +
                                  QStringLiteral(" : ") + client.getHost());
    status(QStringLiteral("Login..."));
    client.login(user, password, SmtpClient::AuthLogin);
    if (!client.waitForAuthenticated(timeout))
        return client.failureText(QCoreApplication::translate("TB::SettingsDlg", "Failed to login") + QStringLiteral(" : ") +
                                  user + QStringLiteral(" to ") + client.getHost());
    status(QStringLiteral("Send..."));
    client.sendMail(message);
    if (!client.waitForMailSent(timeout))
        return client.failureText(QStringLiteral("Failed to send mail"));
    client.quit();
    return QStringLiteral("OK.");
}

} // namespace TB
