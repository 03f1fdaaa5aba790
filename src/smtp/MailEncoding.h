#pragma once

#include <QByteArray>
#include <QString>

// Encodings of Internet mail that the MIME classes and the SMTP client share.
namespace MailEncoding {

// How non-ASCII header texts are written as RFC 2047 encoded words: 'B' (Base64) or 'Q'.
enum class HeaderStyle { Base64, Q };

// A header text (subject, display name) as it goes into a header: unchanged when it is printable
// ASCII, otherwise UTF-8 encoded words folded onto continuation lines, each line within 76
// characters; lineUsed is what the header line already holds before the text ("Subject: ").
// A phrase (display name) that needs quoting is quoted.
QByteArray encodeHeaderText(const QString& text, HeaderStyle style, int lineUsed);
QByteArray encodeDisplayName(const QString& name, HeaderStyle style, int lineUsed);
// True when the text goes into a header as encoded words.
bool needsEncoding(const QString& text);
// A display name or subject as it may stand in a header: each run of control characters (a line
// break, a tab, NUL...) becomes one blank, and blanks at either end go. A line break typed into a
// company name would otherwise end up inside the header, which strict servers refuse.
QString withoutControls(const QString& text);

// Quoted-printable of RFC 2045 with CRLF line ends; a line end of the text ("\n", "\r\n" or "\r")
// stays a hard line break.
QByteArray quotedPrintable(const QByteArray& utf8Text);
// Base64 in lines of 76 characters with CRLF line ends.
QByteArray base64Lines(const QByteArray& data);
// Bare "\n" and "\r" become "\r\n".
QByteArray normalizeLineEnds(const QByteArray& text);

// The message as it travels after DATA: every line beginning with "." gets a second one, and the
// terminating "<CRLF>.<CRLF>" is appended.
QByteArray dotStuffed(const QByteArray& message);

// A file name parameter value: quoted when it is plain ASCII, else RFC 2231 (filename*=).
QByteArray fileNameParameter(const QString& parameter, const QString& fileName);

} // namespace MailEncoding
