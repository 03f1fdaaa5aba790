/*
 * Turns texts and bytes into forms that may stand in mail headers, bodies and the SMTP data
 * stream. Header texts that are not printable ASCII are cut into chunks by wordChunks(), and
 * encodedWords() wraps each chunk as an encoded word on its own folded line. The body encoders
 * produce CRLF line ends, and dotStuffed() is meant for the finished message, after all other
 * encoding. The functions keep no state between calls.
 */
#include "smtp/MailEncoding.h"

#include <QList>

namespace MailEncoding {

namespace {

// Encoded words are at most 75 characters (RFC 2047); "=?utf-8?X?" and "?=" take 12 of them.
constexpr int kWordOverhead = 12;
// 63 characters. Base64 grows in groups of 4, so a word holds at most 60 of them, which is 45
// bytes.
constexpr int kEncodedWordPayload = 75 - kWordOverhead;
constexpr int kLineLength = 76;

bool isPrintableAscii(const QString& text)
{
    for (QChar c : text) {
        // A tab or line break counts as not printable too, so a text holding one is encoded
        // instead of written raw.
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// Characters that may stand unencoded in a Q-encoded word inside a phrase (RFC 2047 5(3)).
bool isQSafe(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '!' || c == '*' || c == '+' ||
           c == '-' || c == '/';
}

// A blank becomes "_", so a real underscore must be escaped, as "=5F". The cast to uchar keeps
// bytes above 0x7f from turning into negative numbers: "é" gives "=C3=A9".
QByteArray qEncoded(const QByteArray& bytes)
{
    QByteArray out;
    for (char c : bytes) {
        if (c == ' ')
            out += '_';
        else if (isQSafe(c))
            out += c;
        else
            out += '=' + QByteArray::number(uchar(c), 16).rightJustified(2, '0').toUpper();
    }
    return out;
}

// Base64 length follows from the count alone (4 bytes give 8 characters), whereas Q depends on
// which bytes need escaping and has to be encoded to be measured.
int encodedLength(int byteCount, HeaderStyle style, const QByteArray& bytes)
{
    if (style == HeaderStyle::Base64)
        return (byteCount + 2) / 3 * 4;
    return qEncoded(bytes).size();
}

// Whole characters (a surrogate pair stays together) so that no word splits a UTF-8 sequence.
QList<QByteArray> wordChunks(const QString& text, HeaderStyle style, int firstPayload)
{
    QList<QByteArray> chunks;
    QByteArray current;
    for (int i = 0; i < text.size(); ++i) {
        QString character(text.at(i));
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            character += text.at(++i);
        const QByteArray bytes = character.toUtf8();
        const QByteArray candidate = current + bytes;
        // Only the first word is shortened by what its line already holds; later ones start on
        // fresh lines.
        const int limit = chunks.isEmpty() ? firstPayload : kEncodedWordPayload;
        // With the full limit of 63 in Base64, 45 bytes (60 characters) stay together and the
        // character that would make 46 (64) opens a new chunk. The test for an empty chunk lets a
        // single character through even if it exceeds the limit, so no empty word arises.
        if (!current.isEmpty() && encodedLength(candidate.size(), style, candidate) > limit) {
            chunks.append(current);
            current = bytes;
        } else {
            current = candidate;
        }
    }
    if (!current.isEmpty())
        chunks.append(current);
    return chunks;
}

// After "Subject: " (9 characters) the first word has 76 - 9 - 12 = 55 characters of payload; a
// very long prefix still leaves 4, one Base64 group.
QByteArray encodedWords(const QString& text, HeaderStyle style, int lineUsed)
{
    // The first word shares its line with what stands before it; at least one character fits.
    const int firstPayload = qBound(4, kLineLength - lineUsed - kWordOverhead, kEncodedWordPayload);
    QList<QByteArray> words;
    for (const QByteArray& chunk : wordChunks(text, style, firstPayload)) {
        if (style == HeaderStyle::Base64)
            words.append("=?utf-8?B?" + chunk.toBase64() + "?=");
        else
            words.append("=?utf-8?Q?" + qEncoded(chunk) + "?=");
    }
    // Folding white space between two encoded words is not part of the decoded text.
    return words.join("\r\n ");
}

// Blanks are allowed, since a phrase may consist of several atoms: a first and last name need no
// quotes, while "Smith, J." does. Expects text already known to be printable ASCII.
bool isAtomText(const QString& text)
{
    static const QString specials = QStringLiteral("()<>[]:;@\\,.\"");
    for (QChar c : text) {
        if (specials.contains(c))
            return false;
    }
    return true;
}

} // namespace

bool needsEncoding(const QString& text) { return !isPrintableAscii(text); }

QString withoutControls(const QString& text)
{
    QString result;
    result.reserve(text.size());
    bool inRun = false;
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        const bool control =
            category == QChar::Other_Control || category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
        // Only the first control character of a run writes a blank, so "A\r\nB" becomes "A B" and
        // not "A  B".
        if (control && !inRun)
            result += QLatin1Char(' ');
        else if (!control)
            result += c;
        inRun = control;
    }
    return result.trimmed();
}

QByteArray encodeHeaderText(const QString& text, HeaderStyle style, int lineUsed)
{
    if (isPrintableAscii(text))
        return text.toLatin1();
    return encodedWords(text, style, lineUsed);
}

QByteArray encodeDisplayName(const QString& name, HeaderStyle style, int lineUsed)
{
    if (!isPrintableAscii(name))
        return encodedWords(name, style, lineUsed);
    if (isAtomText(name))
        return name.toLatin1();
    QString quoted = name;
    // Backslashes go first; the other way round, those just put before the quotes would be doubled
    // as well.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return '"' + quoted.toLatin1() + '"';
}

QByteArray normalizeLineEnds(const QByteArray& text)
{
    QByteArray out;
    out.reserve(text.size() + text.size() / 32);
    for (int i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (c == '\r') {
            out += "\r\n";
            // The pair is consumed as one break. Text that already has CRLF line ends therefore
            // comes out unchanged.
            if (i + 1 < text.size() && text.at(i + 1) == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

QByteArray quotedPrintable(const QByteArray& utf8Text)
{
    QByteArray out;
    // After normalizing, splitting at "\n" leaves a "\r" on each line but the last, which is
    // removed below. Text ending in a break yields an empty last line, so the break is kept
    // without adding another.
    const QList<QByteArray> lines = normalizeLineEnds(utf8Text).split('\n');
    for (int l = 0; l < lines.size(); ++l) {
        QByteArray line = lines.at(l);
        if (line.endsWith('\r'))
            line.chop(1);
        int column = 0;
        for (int i = 0; i < line.size(); ++i) {
            const uchar c = uchar(line.at(i));
            const bool last = i + 1 == line.size();
            QByteArray token;
            // White space at a line end would be stripped by relays, so it is encoded there.
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                token = QByteArray(1, char(c));
            else
                token = '=' + QByteArray::number(c, 16).rightJustified(2, '0').toUpper();
            // A soft break ("=") must fit in the 76 characters of the line too.
            if (column + token.size() > kLineLength - 1) {
                out += "=\r\n";
                column = 0;
            }
            out += token;
            column += token.size();
        }
        if (l + 1 < lines.size())
            out += "\r\n";
    }
    return out;
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    out.reserve(encoded.size() + encoded.size() / kLineLength * 2 + 2);
    // 100 bytes give 136 characters, written as lines of 76 and 60; empty data gives no line at
    // all.
    for (int i = 0; i < encoded.size(); i += kLineLength) {
        out += encoded.mid(i, kLineLength);
        out += "\r\n";
    }
    return out;
}

QByteArray dotStuffed(const QByteArray& message)
{
    QByteArray out;
    out.reserve(message.size() + 64);
    // True at the start, so a dot in the very first position is doubled too.
    bool lineStart = true;
    for (char c : message) {
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = c == '\n';
    }
    // The closing dot must stand on a line of its own. An unfinished last line is ended first:
    // ".a" travels as "..a", then ".".
    if (!out.endsWith("\r\n"))
        out += "\r\n";
    out += ".\r\n";
    return out;
}

QByteArray fileNameParameter(const QString& parameter, const QString& fileName)
{
    bool plain = true;
    for (QChar c : fileName) {
        // Quotes, backslashes and control characters also lead to the percent form, so none can
        // end the quoted value early: "á.txt" gives filename*=utf-8''%C3%A1.txt.
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == QLatin1Char('"') || c == QLatin1Char('\\'))
            plain = false;
    }
    if (plain)
        return parameter.toLatin1() + "=\"" + fileName.toLatin1() + '"';
    return parameter.toLatin1() + "*=utf-8''" + fileName.toUtf8().toPercentEncoding();
}

} // namespace MailEncoding
