#include "xml/DocumentReader.h"

#include "xml/Schema.h"

#include <QBuffer>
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
std::atomic<qint64> g_maxTextCharacters{ReaderLimits().maxTextCharacters};
std::atomic<int> g_maxAttributes{ReaderLimits().maxAttributes};
std::atomic<qint64> g_maxNodes{ReaderLimits().maxNodes};

QString tooManyNodes(qint64 limit)
{
    return QStringLiteral("The document holds more than %1 elements, attributes and CDATA sections.").arg(limit);
}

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

qsizetype indexOfChar(const QString& text, char16_t c, qsizetype from) { return text.indexOf(QChar(c), from); }

qsizetype indexOfChar(const QByteArray& text, char16_t c, qsizetype from) { return text.indexOf(char(c), from); }

void appendPart(QString& to, const QString& text, qsizetype from, qsizetype length)
{
    to.append(QStringView(text).mid(from, length));
}

void appendPart(QByteArray& to, const QByteArray& text, qsizetype from, qsizetype length)
{
    to.append(text.constData() + from, length);
}

// UTF-16 code units of the character that starts at i (none for a byte that continues one):
// the parser counts columns in them.
qint64 unitsAt(const QString&, qsizetype) { return 1; }

qint64 unitsAt(const QByteArray& text, qsizetype i)
{
    const uchar c = uchar(text.at(i));
    if ((c & 0xC0) == 0x80)
        return 0;
    return c >= 0xF0 ? 2 : 1;
}

struct Position
{
    qint64 line = 1;
    qint64 column = 0; // characters before it on its line
};

// Where offset lies, counted as the parser counts: a CR LF pair or a lone CR ends a line as LF does.
template <class Text>
Position positionAt(const Text& text, qsizetype offset)
{
    Position position;
    for (qsizetype i = 0; i < offset && i < text.size(); ++i) {
        const char16_t c = at(text, i);
        if (c == u'\r' || (c == u'\n' && (i == 0 || at(text, i - 1) != u'\r'))) {
            ++position.line;
            position.column = 0;
        } else if (c != u'\n') {
            position.column += unitsAt(text, i);
        }
    }
    return position;
}

// The offset of a position that the parser names (the inverse of positionAt).
template <class Text>
qsizetype offsetOf(const Text& text, const Position& position)
{
    qsizetype i = 0;
    for (qint64 line = 1; line < position.line && i < text.size(); ++i) {
        const char16_t c = at(text, i);
        if (c == u'\r' || (c == u'\n' && (i == 0 || at(text, i - 1) != u'\r')))
            ++line;
    }
    if (i < text.size() && at(text, i) == u'\n' && i > 0 && at(text, i - 1) == u'\r')
        ++i;
    for (qint64 column = 0; column < position.column && i < text.size(); ++i)
        column += unitsAt(text, i);
    while (i < text.size() && unitsAt(text, i) == 0)
        ++i;
    return i;
}

template <class Text>
[[noreturn]] void throwAt(const Text& text, qsizetype offset, const QString& message)
{
    // The first character of the markup at fault, counted from 1.
    const Position position = positionAt(text, offset);
    const int line = int(position.line);
    const int column = int(position.column) + 1;
    throwReadError(located(message, line, column), line, column);
}

// Where the markup that starts at from ends ("-->", "?>", "]]>"): at the terminator's last
// character. A document that ends inside it is refused here: the parser would first take all
// that is left into the markup's text.
template <class Text>
qsizetype endOf(const Text& text, qsizetype markup, qsizetype from, const char* terminator)
{
    const qsizetype found = indexOfAscii(text, terminator, from);
    if (found < 0)
        throwAt(text, markup, QStringLiteral("Premature end of document: '%1' is missing.").arg(QLatin1String(terminator)));
    return found + qsizetype(qstrlen(terminator)) - 1;
}

// The XML declaration is the processing instruction whose target is "xml"; it names the encoding.
template <class Text>
bool isDeclaration(const Text& text, qsizetype i)
{
    if (!startsWithAt(text, i, "<?xml") || i + 5 >= text.size())
        return false;
    const char16_t next = at(text, i + 5);
    return next == u' ' || next == u'\t' || next == u'\n' || next == u'\r' || next == u'?';
}

// The element whose start tag begins at tag has one of these local names.
template <class Text>
bool hasLocalName(const Text& text, qsizetype tag, const QStringList& names)
{
    qsizetype local = tag + 1;
    qsizetype end = local;
    for (; end < text.size(); ++end) {
        const char16_t c = at(text, end);
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'/' || c == u'>')
            break;
        if (c == u':')
            local = end + 1;
    }
    for (const QString& name : names) {
        if (name.size() != end - local)
            continue;
        qsizetype i = 0;
        while (i < name.size() && at(text, local + i) == name.at(i).unicode())
            ++i;
        if (i == name.size())
            return true;
    }
    return false;
}

// Before the DOM is built, one pass over the markup: the DOM parser would expand the entities an
// internal subset declares, and it takes time with the square of the nesting depth and of an
// element's attributes. A document type declaration, nesting, attributes and (with countNodes)
// nodes beyond the limits and a text or start tag longer than the limit are refused here, in
// linear time; everything else about well-formedness is left to the parser. '<' stands
// unescaped only where markup starts (comments, processing instructions and CDATA sections are
// stepped over whole). Elements of the uncounted local names and what they hold count no nodes:
// the long lists' items, of which the thinning counts what it keeps. Calls leaveOut(first, last)
// for each comment and processing instruction (the XML declaration aside), in order.
template <class Text, class LeaveOut>
void walkMarkup(const Text& text, bool countNodes, const QStringList& uncounted, LeaveOut&& leaveOut)
{
    const int maxDepth = g_maxDepth.load();
    const qint64 maxText = g_maxTextCharacters.load();
    const int maxAttributes = g_maxAttributes.load();
    const qint64 maxNodes = g_maxNodes.load();
    const qsizetype size = text.size();
    int depth = 0;
    // The depth of the uncounted element that is open; 0: none.
    int uncountedDepth = 0;
    qint64 nodes = 0;
    const auto addNodes = [&](qsizetype at, int count) {
        if (uncountedDepth > 0)
            return;
        nodes += count;
        if (countNodes && nodes > maxNodes)
            throwAt(text, at, tooManyNodes(maxNodes));
    };
    // The text the parser would take as one: its characters and where it begins. Comments and
    // processing instructions left out join the texts around them; CDATA sections count in.
    qint64 textLength = 0;
    qsizetype textStart = 0;
    const auto addText = [&](qsizetype from, qsizetype length) {
        if (length <= 0)
            return;
        if (textLength == 0)
            textStart = from;
        textLength += length;
        if (textLength > maxText)
            throwAt(text, textStart, QStringLiteral("A text is longer than %1 characters.").arg(maxText));
    };
    for (qsizetype i = 0; i < size; ++i) {
        const qsizetype markup = indexOfChar(text, u'<', i);
        addText(i, (markup < 0 ? size : markup) - i);
        if (markup < 0)
            break;
        i = markup;
        if (startsWithAt(text, i, "</")) {
            if (--depth < uncountedDepth)
                uncountedDepth = 0;
            textLength = 0;
            const qsizetype close = indexOfChar(text, u'>', i);
            i = close < 0 ? size : close;
        } else if (startsWithAt(text, i, "<?")) {
            const qsizetype last = endOf(text, i, i + 2, "?>");
            if (!isDeclaration(text, i))
                leaveOut(i, last);
            i = last;
        } else if (startsWithAt(text, i, "<!--")) {
            const qsizetype last = endOf(text, i, i + 4, "-->");
            leaveOut(i, last);
            i = last;
        } else if (startsWithAt(text, i, "<![CDATA[")) {
            const qsizetype last = endOf(text, i, i + 9, "]]>");
            addText(i + 9, last - 2 - (i + 9));
            addNodes(i, 1);
            i = last;
        } else if (startsWithAt(text, i, "<!")) {
            throwAt(text, i, QStringLiteral("Document type declarations are not accepted."));
        } else {
            // A start tag: its end is the first '>' outside a quoted attribute value, and each '='
            // outside one belongs to an attribute.
            const qsizetype tag = i;
            const bool uncountedItem =
                countNodes && uncountedDepth == 0 && !uncounted.isEmpty() && hasLocalName(text, tag, uncounted);
            textLength = 0;
            char16_t quote = 0;
            int attributes = 0;
            for (++i; i < size; ++i) {
                const char16_t c = at(text, i);
                if (quote != 0) {
                    if (c == quote)
                        quote = 0;
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (c == u'>') {
                    break;
                } else if (c == u'=' && ++attributes > maxAttributes) {
                    throwAt(text, tag, QStringLiteral("An element has more than %1 attributes.").arg(maxAttributes));
                }
                if (i - tag > maxText)
                    throwAt(text, tag, QStringLiteral("A start tag is longer than %1 characters.").arg(maxText));
            }
            if (!uncountedItem)
                addNodes(tag, 1 + attributes);
            if (i < size && at(text, i - 1) != u'/') {
                if (++depth > maxDepth)
                    throwAt(text, tag, QStringLiteral("Elements are nested deeper than %1 levels.").arg(maxDepth));
                if (uncountedItem)
                    uncountedDepth = depth;
            }
        }
    }
}

// The text without its comments and processing instructions (the XML declaration kept): nothing
// reads them, and a long one would cost the parser its length twice. The same text, unless it
// holds some.
template <class Text>
Text checkMarkup(const Text& text, const QStringList& uncounted)
{
    Text kept;
    qsizetype keptUpTo = 0;
    walkMarkup(text, true, uncounted, [&](qsizetype first, qsizetype last) {
        appendPart(kept, text, keptUpTo, first - keptUpTo);
        keptUpTo = last + 1;
    });
    if (keptUpTo == 0)
        return text;
    appendPart(kept, text, keptUpTo, text.size() - keptUpTo);
    return kept;
}

// The parser reads the text without comments: where it names a place in it, the place in the
// original is found by walking the original's markup once more.
template <class Text>
Position inOriginal(const Text& original, const Text& parsed, const Position& position)
{
    if (parsed.size() == original.size())
        return position;
    const qsizetype parsedOffset = offsetOf(parsed, position);
    qsizetype left = 0;
    walkMarkup(original, false, QStringList(), [&](qsizetype first, qsizetype last) {
        // What the parser read up to the place lies before this; what it read after, not.
        if (first - left < parsedOffset)
            left += last - first + 1;
    });
    return positionAt(original, parsedOffset + left);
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

// A text as the parser reads it (see checkMarkup) and the original it came from, in which the
// parser's errors are placed.
template <class Text>
struct Checked
{
    Text original;
    Text parsed;
};

// Text is a QString or the bytes of a document (whose declaration names its encoding).
// uncounted: the long lists' names where they are thinned first (see walkMarkup).
template <class Text>
Checked<Text> checkText(const Text& text, const QStringList& uncounted = QStringList())
{
    if (isBlank(text))
        throwReadError(QStringLiteral("XML error: the document is empty."));
    checkSize(text.size());
    return {text, checkMarkup(text, uncounted)};
}

template <class Text>
[[noreturn]] void throwParseError(const Checked<Text>& text, const QString& message, qint64 line, qint64 column)
{
    const Position position = line > 0 ? inOriginal(text.original, text.parsed, {line, column}) : Position{line, column};
    throwReadError(located(message, position.line, position.column), int(position.line), int(position.column));
}

QDomDocument buildDom(const Checked<QString>& text)
{
    QDomDocument document;
    QString message;
    int line = -1;
    int column = -1;
    if (!document.setContent(text.parsed, true, &message, &line, &column))
        throwParseError(text, message, line, column);
    return document;
}

// The bytes are read from a device: the parser then decodes a block at a time, where given the
// bytes it would first decode them whole into a second copy of the document.
QDomDocument buildDom(const Checked<QByteArray>& bytes)
{
    QBuffer device;
    device.setData(bytes.parsed);
    device.open(QIODevice::ReadOnly);
    QDomDocument document;
    QString message;
    int line = -1;
    int column = -1;
    if (!document.setContent(&device, true, &message, &line, &column))
        throwParseError(bytes, message, line, column);
    return document;
}

template <class Text>
QDomDocument parse(const Text& text)
{
    return buildDom(checkText(text));
}

// One pass of the stream reader that leaves out the elements of the long lists beyond the first
// ones under each parent, copying the rest to the writer when there is one. A malformed text, and
// one that keeps more nodes than the limit, is refused here, before a DOM of it is begun.
void thinLongLists(const Checked<QByteArray>& bytes, const LongLists& lists, QXmlStreamWriter* writer, qint64& omitted)
{
    omitted = 0;
    const qint64 maxNodes = g_maxNodes.load();
    qint64 nodes = 0;
    // Read from a device, a block at a time: given the bytes whole, the reader would decode them
    // whole, and given them in pieces, it would read an unfinished token again with each piece.
    QBuffer device;
    device.setData(bytes.parsed);
    device.open(QIODevice::ReadOnly);
    QXmlStreamReader reader(&device);
    // For each open element, how many elements of each long list it holds so far.
    std::vector<QHash<QString, int>> seen;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::Invalid || reader.atEnd())
            break;
        switch (token) {
        case QXmlStreamReader::StartElement:
            if (!seen.empty() && lists.localNames.contains(reader.name())) {
                int& count = seen.back()[reader.name().toString()];
                if (++count > lists.keep) {
                    ++omitted;
                    reader.skipCurrentElement();
                    continue;
                }
            }
            seen.emplace_back();
            nodes += 1 + reader.attributes().size() + reader.namespaceDeclarations().size();
            break;
        case QXmlStreamReader::Characters:
            nodes += reader.isCDATA() ? 1 : 0;
            break;
        case QXmlStreamReader::EndElement:
            if (!seen.empty())
                seen.pop_back();
            break;
        default:
            break;
        }
        if (nodes > maxNodes)
            throwParseError(bytes, tooManyNodes(maxNodes), reader.lineNumber(), reader.columnNumber());
        if (writer && !reader.hasError())
            writer->writeCurrentToken(reader);
    }
    if (reader.hasError())
        throwParseError(bytes, reader.errorString(), reader.lineNumber(), reader.columnNumber());
}

} // namespace

ReaderLimits readerLimits()
{
    ReaderLimits limits;
    limits.maxCharacters = g_maxCharacters.load();
    limits.maxDepth = g_maxDepth.load();
    limits.maxTextCharacters = g_maxTextCharacters.load();
    limits.maxAttributes = g_maxAttributes.load();
    limits.maxNodes = g_maxNodes.load();
    return limits;
}

void setReaderLimits(const ReaderLimits& limits)
{
    g_maxCharacters.store(limits.maxCharacters);
    g_maxDepth.store(limits.maxDepth);
    g_maxTextCharacters.store(limits.maxTextCharacters);
    g_maxAttributes.store(limits.maxAttributes);
    g_maxNodes.store(limits.maxNodes);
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
    const Checked<QByteArray> checked = checkText(bytes, lists.localNames);
    // Counted first: most documents have no long list and are read as they came.
    qint64 beyond = 0;
    thinLongLists(checked, lists, nullptr, beyond);
    if (beyond == 0)
        return buildDom(checked);
    QByteArray thinned;
    {
        QXmlStreamWriter writer(&thinned);
        thinLongLists(checked, lists, &writer, beyond);
    }
    // Written from what the stream reader read without a fault: no place in it is the user's.
    QDomDocument document = buildDom(Checked<QByteArray>{thinned, thinned});
    omitted = beyond;
    return document;
}

const LongLists& answerLists()
{
    static const LongLists lists{{QStringLiteral("technicalValidationMessages"), QStringLiteral("businessValidationMessages"),
                                  QStringLiteral("notification")}};
    return lists;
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
