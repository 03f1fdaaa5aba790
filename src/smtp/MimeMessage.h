#pragma once

#include "smtp/EmailAddress.h"
#include "smtp/MimePart.h"

#include <QDateTime>
#include <QList>
#include <QString>

// A mail: sender, recipients, subject and parts. The parts stay the caller's; the message only
// refers to them.
class MimeMessage
{
public:
    enum RecipientType { To = 0, Cc = 1, Bcc = 2 };

    // With createAutoMimeContent the parts go into a multipart/mixed body; without it a message
    // of one part is that part alone.
    explicit MimeMessage(bool createAutoMimeContent = true);

    void setSender(const EmailAddress& sender);
    EmailAddress getSender() const { return sender; }
    void addRecipient(const EmailAddress& recipient, RecipientType type = To);
    void addTo(const EmailAddress& recipient) { addRecipient(recipient, To); }
    void addCc(const EmailAddress& recipient) { addRecipient(recipient, Cc); }
    void addBcc(const EmailAddress& recipient) { addRecipient(recipient, Bcc); }
    QList<EmailAddress> getRecipients(RecipientType type) const;
    void setSubject(const QString& subject);
    QString getSubject() const { return subject; }
    // How non-ASCII subjects and display names are encoded: Base64 (default) or QuotedPrintable.
    void setHeaderEncoding(MimePart::Encoding encoding);
    void addPart(MimePart* part);
    const QList<MimePart*>& getParts() const { return parts; }

    // Why the message cannot be sent as it stands (an address that is refused, no recipient);
    // empty when it can.
    QString addressError() const;

    // The whole message with CRLF line ends, before dot-stuffing. Date and Message-ID are made
    // here; the time is the given one (the current time when invalid).
    bool toBytes(QByteArray& out, QString& error, const QDateTime& date = QDateTime()) const;

private:
    struct Recipient
    {
        EmailAddress address;
        RecipientType type;
    };
    QByteArray addressHeader(const char* name, RecipientType type) const;

    bool autoMimeContent;
    EmailAddress sender;
    QList<Recipient> recipients;
    QString subject;
    MimePart::Encoding headerEncoding = MimePart::Base64;
    QList<MimePart*> parts;
};
