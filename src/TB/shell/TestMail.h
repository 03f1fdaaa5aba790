#pragma once

#include <QString>
#include <functional>

namespace TB {

// What the settings dialog's test mail is sent with: the SMTP values as they stand in the form,
// the sender as the company record was last saved.
struct TestMail
{
    QString host;
    int port = 25;
    int connectionType = 0; // SmtpClient::ConnectionType
    QString user;
    QString password;
    QString recipient;
    QString senderAddress;
    QString senderName;
    // Each of the three waits (connect, login, send).
    int timeout = 30000;

    // Sends the one short test mail, reporting each step to the status function ("Connecting...",
    // "Login...", "Send...") and returning the outcome: "OK." or the failure text. The waits block
    // on the socket: no event is delivered meanwhile.
    QString send(const std::function<void(const QString&)>& status) const;
};

} // namespace TB
