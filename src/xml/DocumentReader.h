#pragma once

#include <QDomDocument>
#include <QString>
#include <QStringList>

class QDomElement;
class QIODevice;

namespace XML {

// Bounds on what the reader accepts. The documents come from the network, so a document that
// could make the parser work without end (entity expansion, nesting, sheer size) is refused
// before a DOM is built.
struct ReaderLimits
{
    qint64 maxCharacters = 32 * 1024 * 1024; // a status answer may carry 100 invoices in Base64
    int maxDepth = 64;                       // the deepest schema path is about 12 levels
    // One text (or start tag): the Base64 of one invoice is the longest the service sends. The
    // parser and the DOM each hold a text whole, at two bytes a character.
    qint64 maxTextCharacters = 8 * 1024 * 1024;
    // Attributes of one element: the parsers compare each with all before it. The service's
    // elements carry a few namespace declarations and at most one attribute.
    int maxAttributes = 64;
    // Elements, attributes and CDATA sections of the DOM, the items left out of the long lists
    // aside: a DOM costs about half a kB a node. The service's answers hold a few thousand.
    qint64 maxNodes = 50000;
};

ReaderLimits readerLimits();
// Replaces the limits for every reader of the process (tests make them small).
void setReaderLimits(const ReaderLimits& limits);

// Parses text into a namespace-aware DOM. Throws a heap-allocated QXmlParseException (message,
// line, column; after a critical log line) when the text is empty, not well-formed, larger or
// deeper than the limits, holds a text longer than they allow, or carries a document type
// declaration. Comments and processing instructions (the XML declaration excepted) are left out
// of the DOM unread: nothing reads them, and a long one would cost the parser its length twice.
QDomDocument parseDocument(const QString& text);
// The same with the device's whole content (read up to the size limit).
QDomDocument parseDocument(QIODevice* device);
// The same from bytes already read.
QDomDocument parseDocumentBytes(const QByteArray& bytes);

// Lists that a document of the service may make very long (validation messages, notifications).
// A DOM costs about fifteen times the bytes it is built from, so only the first `keep` elements
// of these local names under one parent are read; the others are counted, not read.
struct LongLists
{
    QStringList localNames;
    int keep = 1000;
};
// parseDocumentBytes with the long lists cut short: omitted says how many elements were left out.
// The whole text is still checked as parseDocumentBytes checks it.
QDomDocument parseDocumentBytes(const QByteArray& bytes, const LongLists& lists, qint64& omitted);

// The five schema namespaces of the tax authority's interface.
bool isAuthorityNamespace(const QString& uri);
// The element lies in one of them (elements of any other namespace are never read as ours).
bool isAuthorityElement(const QDomElement& element);

// Logs message as a critical message and throws a new QXmlParseException with it.
[[noreturn]] void throwReadError(const QString& message, int line = -1, int column = -1);

} // namespace XML
