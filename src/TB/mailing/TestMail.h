#pragma once

#include "TB/mailing/MailDelivery.h"

#include <QString>
#include <functional>

namespace TB {

// The settings window's test mail: the server and the addresses as the window holds them, saved
// or not. One short mail from the company's address to the recipient, in the program's language.
struct TestMail
{
    MailServer server;
    QString recipient;
    QString senderAddress;
    QString senderName;

    // Sends it through the mail worker (MailDelivery), telling each step as it begins; the
    // outcome as a sentence, and whether the server accepted the mail.
    bool send(const std::function<void(const QString& step)>& status, QString& outcome) const;
};

} // namespace TB
