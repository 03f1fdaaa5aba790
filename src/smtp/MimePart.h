#pragma once

#include <QByteArray>
#include <QString>

// One part of a MIME message: its content, content type and transfer encoding. The message
// refers to its parts without owning them.
class MimePart
{
public:
    // The numbers are those that callers store and pass (3 = quoted-printable).
    enum Encoding { _7Bit = 0, _8Bit = 1, Base64 = 2, QuotedPrintable = 3 };

    MimePart();
    virtual ~MimePart();
    MimePart(const MimePart&) = delete;
    MimePart& operator=(const MimePart&) = delete;

    void setContent(const QByteArray& content);
    QByteArray getContent() const { return content; }
    void setContentType(const QString& type);
    QString getContentType() const { return contentType; }
    void setCharset(const QString& value);
    QString getCharset() const { return charset; }
    void setEncoding(Encoding value);
    Encoding getEncoding() const { return encoding; }

    // The part as it goes into the message: headers, a blank line and the encoded content, with
    // CRLF line ends. False with a reason when the content cannot be had.
    virtual bool toBytes(QByteArray& out, QString& error) const;

protected:
    // The raw content to encode; an attachment reads its file here.
    virtual bool readContent(QByteArray& out, QString& error) const;
    // Header lines after Content-Type and Content-Transfer-Encoding (CRLF-terminated each).
    virtual QByteArray extraHeaders() const;
    // Parameters appended to the Content-Type line ("; name=...").
    virtual QByteArray contentTypeParameters() const;

private:
    QByteArray content;
    QString contentType;
    QString charset;
    Encoding encoding = _7Bit;
};
