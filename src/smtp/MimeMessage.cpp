/*
 * Assembles a complete mail message from sender, recipients, subject and parts. toBytes() first
 * checks the addresses, then writes the header lines, encodes every part and joins them, as
 * multipart/mixed where needed. The result is not dot-stuffed. Names and subject lose their
 * control characters on the way, while addresses are written as they are and so depend on the
 * check coming first.
 */
#include "smtp/MimeMessage.h"

#include "smtp/MailEncoding.h"

#include <QCoreApplication>
#include <QLocale>
#include <QUuid>

namespace {
// The part after "@" when it is a plain domain, so that the Message-ID stays well-formed.
QByteArray messageIdDomain(const QString& address)
{
    // Without an "@" section() returns the whole text, so its presence is tested separately.
    const QString domain = address.section(QLatin1Char('@'), -1);
    if (address.contains(QLatin1Char('@')) && !domain.isEmpty()) {
        bool plain = true;
        for (QChar c : domain) {
            // A domain with a letter outside ASCII fails here, and the Message-ID then ends in
            // "localhost".
            if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != QLatin1Char('.') && c != QLatin1Char('-'))
                plain = false;
        }
        if (plain)
            return domain.toLatin1();
    }
    return "localhost";
}

MailEncoding::HeaderStyle headerStyle(MimePart::Encoding encoding)
{
    return encoding == MimePart::QuotedPrintable ? MailEncoding::HeaderStyle::Q : MailEncoding::HeaderStyle::Base64;
}

// "name <address>", or the bare address without a name; an encoded name puts the address on a
// line of its own so that no line outgrows the limit.
QByteArray mailbox(const EmailAddress& address, MailEncoding::HeaderStyle style, int lineUsed)
{
    const QByteArray addr = address.getAddress().toUtf8();
    // Cleaned before the test, so a name made up only of control characters counts as no name.
    const QString displayName = MailEncoding::withoutControls(address.getName());
    if (displayName.isEmpty())
        return addr;
    const QByteArray name = MailEncoding::encodeDisplayName(displayName, style, lineUsed);
    return name + (MailEncoding::needsEncoding(displayName) ? "\r\n <" : " <") + addr + '>';
}

// RFC 5322 date with English names whatever the program's locale.
QByteArray rfc5322Date(const QDateTime& time)
{
    const QLocale c = QLocale::c();
    // In minutes, with the sign written apart from the digits: -210 becomes "-0330", and 120
    // becomes "+0200". Without qAbs() the minus sign would turn up again inside the digits.
    const int offset = time.offsetFromUtc() / 60;
    const QString zone = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 60, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 60, 2, 10, QLatin1Char('0'));
    return (c.toString(time, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")) + zone).toLatin1();
}
}

MimeMessage::MimeMessage(bool createAutoMimeContent) : autoMimeContent(createAutoMimeContent) {}

void MimeMessage::setSender(const EmailAddress& value) { sender = value; }
void MimeMessage::addRecipient(const EmailAddress& recipient, RecipientType type) { recipients.append({recipient, type}); }
void MimeMessage::setSubject(const QString& value) { subject = value; }
void MimeMessage::addPart(MimePart* part)
{
    // A null part is ignored, so toBytes() can use the pointers without testing them.
    if (part)
        parts.append(part);
}

void MimeMessage::setHeaderEncoding(MimePart::Encoding encoding) { headerEncoding = encoding; }

QList<EmailAddress> MimeMessage::getRecipients(RecipientType type) const
{
    QList<EmailAddress> result;
    for (const Recipient& r : recipients) {
        if (r.type == type)
            result.append(r.address);
    }
    return result;
}

// Returns the first problem found, or an empty string when sender and recipients can all be used.
// The refused address is shown without its control characters, so it cannot break up the message
// text.
QString MimeMessage::addressError() const
{
    if (!sender.isValid())
        return QCoreApplication::translate("MimeMessage", "The sender address \"%1\" cannot be used.")
            .arg(MailEncoding::withoutControls(sender.getAddress()));
    if (recipients.isEmpty())
        return QCoreApplication::translate("MimeMessage", "The message has no recipient.");
    for (const Recipient& r : recipients) {
        if (!r.address.isValid())
            return QCoreApplication::translate("MimeMessage", "The recipient address \"%1\" cannot be used.")
                .arg(MailEncoding::withoutControls(r.address.getAddress()));
    }
    return QString();
}

QByteArray MimeMessage::addressHeader(const char* name, RecipientType type) const
{
    const MailEncoding::HeaderStyle style = headerStyle(headerEncoding);
    QList<QByteArray> entries;
    for (const Recipient& r : recipients) {
        if (r.type != type)
            continue;
        // The first entry follows the header name and ": " (4 characters for "To"); each later one
        // stands on a folded line after a single blank.
        entries.append(mailbox(r.address, style, entries.isEmpty() ? int(qstrlen(name)) + 2 : 1));
    }
    // Without a recipient of this type the whole header is left out, rather than written empty.
    if (entries.isEmpty())
        return QByteArray();
    return QByteArray(name) + ": " + entries.join(",\r\n ") + "\r\n";
}

// On failure it returns false with the reason in error and leaves out untouched, because out is
// assigned only after all parts have been encoded.
bool MimeMessage::toBytes(QByteArray& out, QString& error, const QDateTime& date) const
{
    error = addressError();
    if (!error.isEmpty())
        return false;
    const MailEncoding::HeaderStyle style = headerStyle(headerEncoding);

    QByteArray head;
    head += "Date: " + rfc5322Date(date.isValid() ? date : QDateTime::currentDateTime()) + "\r\n";
    // 6 is the length of "From: ", as 9 is that of "Subject: " below; the encoder needs it to keep
    // the first line within its limit.
    head += "From: " + mailbox(sender, style, 6) + "\r\n";
    head += addressHeader("To", To);
    head += addressHeader("Cc", Cc);
    // Blind copies get no header: that is what makes them blind.
    head += "Subject: " + MailEncoding::encodeHeaderText(MailEncoding::withoutControls(subject), style, 9) + "\r\n";
    // A new identifier on each call, so building the same message twice gives two different
    // Message-IDs.
    head += "Message-ID: <" + QUuid::createUuid().toString(QUuid::Id128).toLatin1() + '@' + messageIdDomain(sender.getAddress()) +
            ">\r\n";
    head += "MIME-Version: 1.0\r\n";

    QList<QByteArray> bodies;
    for (const MimePart* part : parts) {
        QByteArray bytes;
        if (!part->toBytes(bytes, error))
            return false;
        bodies.append(bytes);
    }
    // A message without parts still gets one empty text part, so the header block is completed and
    // the code below has a body to work with.
    if (bodies.isEmpty()) {
        MimePart empty;
        empty.setContentType(QStringLiteral("text/plain"));
        empty.setCharset(QStringLiteral("utf-8"));
        QByteArray bytes;
        empty.toBytes(bytes, error);
        bodies.append(bytes);
    }
    // A single part needs no wrapper: its own headers directly continue the message's header
    // block. With autoMimeContent set, even one part is wrapped.
    if (!autoMimeContent && bodies.size() == 1) {
        out = head + bodies.first();
        return true;
    }
    // "=_" never occurs in base64 or quoted-printable text, so the boundary cannot clash.
    const QByteArray boundary = "=_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    out = head + "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    for (const QByteArray& body : bodies) {
        out += "--" + boundary + "\r\n" + body;
        // A delimiter is recognized only at the start of a line, so a part that ends without a
        // line break gets one.
        if (!out.endsWith("\r\n"))
            out += "\r\n";
    }
    // The two extra hyphens at the end mark the last delimiter; without them a reader would expect
    // another part.
    out += "--" + boundary + "--\r\n";
    return true;
}
