#include "xml/DocumentReader.h"

#include "xml/Schema.h"

#include <QDomElement>
#include <QIODevice>
#include <QXmlParseException>
#include <QXmlStreamReader>
#include <QtDebug>

#include <atomic>

namespace XML {

namespace {

std::atomic<qint64> g_maxCharacters{ReaderLimits().maxCharacters};
std::atomic<int> g_maxDepth{ReaderLimits().maxDepth};

QString located(const QString& message, qint64 line, qint64 column)
{
    return QStringLiteral("XML error at line %1, column %2: %3").arg(line).arg(column).arg(message);
}

// One pass of the stream reader before the DOM is built: the DOM parser expands entities of an
// internal subset and recurses per level, so both are stopped here, in linear time.
void checkWellFormedAndBounded(QXmlStreamReader& reader)
{
    const int maxDepth = g_maxDepth.load();
    int depth = 0;
    bool root = false;
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
            throwReadError(located(QStringLiteral("Document type declarations are not accepted."),
                                   reader.lineNumber(), reader.columnNumber()),
                           int(reader.lineNumber()), int(reader.columnNumber()));
        case QXmlStreamReader::EntityReference:
            throwReadError(located(QStringLiteral("Entity references are not accepted."),
                                   reader.lineNumber(), reader.columnNumber()),
                           int(reader.lineNumber()), int(reader.columnNumber()));
        case QXmlStreamReader::StartElement:
            root = true;
            if (++depth > maxDepth) {
                throwReadError(located(QStringLiteral("Elements are nested deeper than %1 levels.").arg(maxDepth),
                                       reader.lineNumber(), reader.columnNumber()),
                               int(reader.lineNumber()), int(reader.columnNumber()));
            }
            break;
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        throwReadError(located(reader.errorString(), reader.lineNumber(), reader.columnNumber()),
                       int(reader.lineNumber()), int(reader.columnNumber()));
    }
    if (!root)
        throwReadError(QStringLiteral("XML error: the document has no root element."));
}

void checkSize(qint64 characters)
{
    const qint64 limit = g_maxCharacters.load();
    if (characters > limit)
        throwReadError(QStringLiteral("XML error: the document is larger than %1 characters.").arg(limit));
}

template<class Text>
bool isBlank(const Text& text)
{
    for (const auto c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            return false;
    }
    return true;
}

// Text is a QString or the bytes of a document (whose declaration names its encoding).
template<class Text>
QDomDocument parse(const Text& text)
{
    if (isBlank(text))
        throwReadError(QStringLiteral("XML error: the document is empty."));
    checkSize(text.size());
    QXmlStreamReader reader(text);
    checkWellFormedAndBounded(reader);
    QDomDocument document;
    QString message;
    int line = -1;
    int column = -1;
    if (!document.setContent(text, true, &message, &line, &column))
        throwReadError(located(message, line, column), line, column);
    return document;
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

QDomDocument parseDocument(const QString& text)
{
    return parse(text);
}

QDomDocument parseDocument(QIODevice* device)
{
    if (!device || !device->isReadable())
        throwReadError(QStringLiteral("XML error: the document cannot be read."));
    // One character more than the limit tells a document at the limit from a larger one.
    return parse(device->read(g_maxCharacters.load() + 1));
}

bool isAuthorityNamespace(const QString& uri)
{
    for (Schema schema : {Schema::Data, Schema::Base, Schema::Common, Schema::Api, Schema::Annul}) {
        if (uri == schemaUri(schema))
            return true;
    }
    return false;
}

bool isAuthorityElement(const QDomElement& element)
{
    return isAuthorityNamespace(element.namespaceURI());
}

void throwReadError(const QString& message, int line, int column)
{
    qCritical().noquote() << message;
    throw new QXmlParseException(message, column, line, QString(), QString());
}

} // namespace XML
