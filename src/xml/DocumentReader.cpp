#include "xml/DocumentReader.h"

#include "xml/Schema.h"

#include <QDomElement>
#include <QHash>
#include <QIODevice>
#include <QStringDecoder>
#include <QXmlParseException>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtDebug>
#include <atomic>
#include <optional>
#include <vector>

namespace XML {

namespace {

std::atomic<qint64> g_maxCharacters{ReaderLimits().maxCharacters};
std::atomic<int> g_maxDepth{ReaderLimits().maxDepth};

QString located(const QString& message, qint64 line, qint64 column)
{
    return QStringLiteral("XML error at line %1, column %2: %3").arg(line).arg(column).arg(message);
}

char16_t at(const QString& text, qsizetype i) { return text.at(i).unicode(); }

char16_t at(const QByteArray& text, qsizetype i) { return char16_t(uchar(text.at(i))); }

template <class Text>
bool startsWithAt(const Text& text, qsizetype i, const char* ascii)
{
    for (; *ascii; ++ascii, ++i) {
        if (i >= text.size() || at(text, i) != char16_t(*ascii))
            return false;
    }
    return true;
}

qsizetype indexOfAscii(const QString& text, const char* ascii, qsizetype from)
{
    return text.indexOf(QLatin1String(ascii), from);
}

qsizetype indexOfAscii(const QByteArray& text, const char* ascii, qsizetype from) { return text.indexOf(ascii, from); }

// Where the markup that starts at from ends ("-->", "?>", "]]>"): at the terminator's last
// character, or the end of the text when there is none (the parser then reports the document
// as cut short).
template <class Text>
qsizetype endOf(const Text& text, qsizetype from, const char* terminator)
{
    const qsizetype found = indexOfAscii(text, terminator, from);
    return found < 0 ? text.size() : found + qsizetype(qstrlen(terminator)) - 1;
}

template <class Text>
[[noreturn]] void throwAt(const Text& text, qsizetype offset, const QString& message)
{
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        if (at(text, i) == u'\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    const int column = int(offset - lineStart) + 1;
    throwReadError(located(message, line, column), line, column);
}

// Before the DOM is built, one pass over the markup: the DOM parser would expand the entities an
// internal subset declares, and it takes time with the square of the nesting depth. A document
// type declaration and nesting beyond the limit are refused here, in linear time; everything
// else about well-formedness is left to the parser. '<' stands unescaped only where markup
// starts (comments, processing instructions and CDATA sections are stepped over whole).
template <class Text>
void checkMarkup(const Text& text)
{
    const int maxDepth = g_maxDepth.load();
    const qsizetype size = text.size();
    int depth = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (at(text, i) != u'<')
            continue;
        if (startsWithAt(text, i, "</")) {
            --depth;
        } else if (startsWithAt(text, i, "<?")) {
            i = endOf(text, i + 2, "?>");
        } else if (startsWithAt(text, i, "<!--")) {
            i = endOf(text, i + 4, "-->");
        } else if (startsWithAt(text, i, "<![CDATA[")) {
            i = endOf(text, i + 9, "]]>");
        } else if (startsWithAt(text, i, "<!")) {
            throwAt(text, i, QStringLiteral("Document type declarations are not accepted."));
        } else {
            // A start tag: its end is the first '>' outside a quoted attribute value.
            const qsizetype tag = i;
            char16_t quote = 0;
            for (++i; i < size; ++i) {
                const char16_t c = at(text, i);
                if (quote != 0) {
                    if (c == quote)
                        quote = 0;
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (c == u'>') {
                    break;
                }
            }
            if (i < size && at(text, i - 1) != u'/' && ++depth > maxDepth)
                throwAt(text, tag, QStringLiteral("Elements are nested deeper than %1 levels.").arg(maxDepth));
        }
    }
}

void checkSize(qint64 characters)
{
    const qint64 limit = g_maxCharacters.load();
    if (characters > limit)
        throwReadError(QStringLiteral("XML error: the document is larger than %1 characters.").arg(limit));
}

template <class Text>
bool isBlank(const Text& text)
{
    for (const auto c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    }
    return true;
}

// Text is a QString or the bytes of a document (whose declaration names its encoding).
template <class Text>
void checkText(const Text& text)
{
    if (isBlank(text))
        throwReadError(QStringLiteral("XML error: the document is empty."));
    checkSize(text.size());
    checkMarkup(text);
}

template <class Text>
QDomDocument buildDom(const Text& text)
{
    QDomDocument document;
    QString message;
    int line = -1;
    int column = -1;
    if (!document.setContent(text, true, &message, &line, &column))
        throwReadError(located(message, line, column), line, column);
    return document;
}

template <class Text>
QDomDocument parse(const Text& text)
{
    checkText(text);
    return buildDom(text);
}

// Reads to the end of the current element, feeding the reader as it asks for more.
template <class Feed>
void skipElement(QXmlStreamReader& reader, const Feed& feed, const qsizetype& fed, qsizetype size)
{
    for (int depth = 1; depth > 0;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && fed < size) {
            feed();
            continue;
        }
        if (token == QXmlStreamReader::Invalid)
            return;
        if (token == QXmlStreamReader::StartElement)
            ++depth;
        else if (token == QXmlStreamReader::EndElement)
            --depth;
    }
}

// One pass of the stream reader that leaves out the elements of the long lists beyond the first
// ones under each parent, copying the rest to the writer when there is one. A malformed text is
// refused here, before a DOM of it is begun.
void thinLongLists(const QByteArray& bytes, const LongLists& lists, QXmlStreamWriter* writer, qint64& omitted)
{
    omitted = 0;
    // Fed in pieces: given all at once, the reader would decode the whole text into one string.
    constexpr qsizetype kPiece = 64 * 1024;
    qsizetype fed = 0;
    QXmlStreamReader reader;
    const auto feed = [&] {
        const qsizetype piece = qMin(kPiece, bytes.size() - fed);
        reader.addData(QByteArrayView(bytes).sliced(fed, piece).toByteArray());
        fed += piece;
    };
    feed();
    // For each open element, how many elements of each long list it holds so far.
    std::vector<QHash<QString, int>> seen;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && fed < bytes.size()) {
            feed();
            continue;
        }
        if (token == QXmlStreamReader::Invalid || reader.atEnd())
            break;
        switch (token) {
        case QXmlStreamReader::StartElement:
            if (!seen.empty() && lists.localNames.contains(reader.name())) {
                int& count = seen.back()[reader.name().toString()];
                if (++count > lists.keep) {
                    ++omitted;
                    skipElement(reader, feed, fed, bytes.size());
                    continue;
                }
            }
            seen.emplace_back();
            break;
        case QXmlStreamReader::EndElement:
            if (!seen.empty())
                seen.pop_back();
            break;
        default:
            break;
        }
        if (writer && !reader.hasError())
            writer->writeCurrentToken(reader);
    }
    if (reader.hasError())
        throwReadError(located(reader.errorString(), reader.lineNumber(), reader.columnNumber()), int(reader.lineNumber()),
                       int(reader.columnNumber()));
}

} // namespace

ReaderLimits readerLimits()
{
    ReaderLimits limits;
    limits.maxCharacters = g_maxCharacters.load();
    limits.maxDepth = g_maxDepth.load();
    return limits;
}

void setReaderLimits(const ReaderLimits& limits)
{
    g_maxCharacters.store(limits.maxCharacters);
    g_maxDepth.store(limits.maxDepth);
}

QDomDocument parseDocument(const QString& text) { return parse(text); }

QDomDocument parseDocument(QIODevice* device)
{
    if (!device || !device->isReadable())
        throwReadError(QStringLiteral("XML error: the document cannot be read."));
    // One character more than the limit tells a document at the limit from a larger one. A
    // device that knows its size is read at that size: a buffer as large as the limit would be
    // allocated and given back for every small answer.
    const qint64 limit = g_maxCharacters.load() + 1;
    const qint64 left = device->isSequential() ? 0 : device->size() - device->pos();
    return parseDocumentBytes(device->read(left > 0 ? qMin(limit, left) : limit));
}

QDomDocument parseDocumentBytes(const QByteArray& bytes)
{
    // The markup check reads bytes as ASCII; a UTF-16 or UTF-32 document is decoded first.
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes, u'<');
    if (encoding && *encoding != QStringConverter::Utf8 && *encoding != QStringConverter::Latin1) {
        checkSize(bytes.size());
        return parse(QString(QStringDecoder(*encoding).decode(bytes)));
    }
    return parse(bytes);
}

QDomDocument parseDocumentBytes(const QByteArray& bytes, const LongLists& lists, qint64& omitted)
{
    omitted = 0;
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(bytes, u'<');
    const bool byteMarkup = !encoding || *encoding == QStringConverter::Utf8 || *encoding == QStringConverter::Latin1;
    if (!byteMarkup || isBlank(bytes) || lists.localNames.isEmpty())
        return parseDocumentBytes(bytes);
    // The markup check refuses a document type declaration before the stream reader sees one.
    checkText(bytes);
    // Counted first: most documents have no long list and are read as they came.
    qint64 beyond = 0;
    thinLongLists(bytes, lists, nullptr, beyond);
    if (beyond == 0)
        return buildDom(bytes);
    QByteArray thinned;
    {
        QXmlStreamWriter writer(&thinned);
        thinLongLists(bytes, lists, &writer, beyond);
    }
    QDomDocument document = buildDom(thinned);
    omitted = beyond;
    return document;
}

bool isAuthorityNamespace(const QString& uri)
{
    for (Schema schema : {Schema::Data, Schema::Base, Schema::Common, Schema::Api, Schema::Annul}) {
        if (uri == schemaUri(schema))
            return true;
    }
    return false;
}

bool isAuthorityElement(const QDomElement& element) { return isAuthorityNamespace(element.namespaceURI()); }

void throwReadError(const QString& message, int line, int column)
{
    qCritical().noquote() << message;
    throw new QXmlParseException(message, column, line, QString(), QString());
}

} // namespace XML
