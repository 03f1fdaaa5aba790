/*
 * Turns one MIME part into header lines, a blank line and an encoded body. toBytes drives it:
 * readContent supplies the raw bytes, and contentTypeParameters and extraHeaders add to the
 * headers. These three are virtual, so a subclass can change what it contributes without repeating
 * the layout.
 */
#include "smtp/MimePart.h"

#include "smtp/MailEncoding.h"

namespace {
// An empty text is no token, so an unset charset leaves the parameter out. A space, semicolon, CR
// or LF fails too, so a caller's text cannot begin another parameter or header line. What passes
// is ASCII, which toLatin1 keeps unchanged.
bool isToken(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text) {
        const ushort u = c.unicode();
        const bool allowed = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                             QStringLiteral("/+-.!#$&^_").contains(c);
        if (!allowed)
            return false;
    }
    return true;
}
}

MimePart::MimePart() : contentType(QStringLiteral("application/octet-stream")) {}

MimePart::~MimePart() = default;

void MimePart::setContent(const QByteArray& value) { content = value; }
void MimePart::setContentType(const QString& type) { contentType = type; }
void MimePart::setCharset(const QString& value) { charset = value; }
void MimePart::setEncoding(Encoding value) { encoding = value; }

bool MimePart::readContent(QByteArray& out, QString&) const
{
    out = content;
    return true;
}

QByteArray MimePart::extraHeaders() const { return QByteArray(); }

QByteArray MimePart::contentTypeParameters() const { return QByteArray(); }

bool MimePart::toBytes(QByteArray& out, QString& error) const
{
    QByteArray raw;
    if (!readContent(raw, error))
        return false;
    // Type and charset are the caller's texts: only MIME tokens go into the header.
    const QString type = isToken(contentType) ? contentType : QStringLiteral("application/octet-stream");
    out = "Content-Type: " + type.toLatin1();
    if (isToken(charset))
        out += "; charset=" + charset.toLatin1();
    out += contentTypeParameters() + "\r\n";
    switch (encoding) {
    case Base64:
        // extraHeaders ends its own lines, so the single CRLF after it is the blank line that
        // closes the headers.
        out += "Content-Transfer-Encoding: base64\r\n" + extraHeaders() + "\r\n" + MailEncoding::base64Lines(raw);
        break;
    case QuotedPrintable:
        out += "Content-Transfer-Encoding: quoted-printable\r\n" + extraHeaders() + "\r\n" + MailEncoding::quotedPrintable(raw) +
               "\r\n";
        break;
    case _8Bit:
        out += "Content-Transfer-Encoding: 8bit\r\n" + extraHeaders() + "\r\n" + MailEncoding::normalizeLineEnds(raw) + "\r\n";
        break;
    case _7Bit:
        out += "Content-Transfer-Encoding: 7bit\r\n" + extraHeaders() + "\r\n" + MailEncoding::normalizeLineEnds(raw) + "\r\n";
        break;
    }
    return true;
}
