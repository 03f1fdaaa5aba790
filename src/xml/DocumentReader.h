#pragma once

#include <QDomDocument>
#include <QString>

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
};

ReaderLimits readerLimits();
// Replaces the limits for every reader of the process (tests make them small).
void setReaderLimits(const ReaderLimits& limits);

// Parses text into a namespace-aware DOM. Throws a heap-allocated QXmlParseException (message,
// line, column; after a critical log line) when the text is empty, not well-formed, larger or
// deeper than the limits, or carries a document type declaration.
QDomDocument parseDocument(const QString& text);
// The same with the device's whole content (read up to the size limit).
QDomDocument parseDocument(QIODevice* device);
// The same from bytes already read.
QDomDocument parseDocumentBytes(const QByteArray& bytes);

// The five schema namespaces of the tax authority's interface.
bool isAuthorityNamespace(const QString& uri);
// The element lies in one of them (elements of any other namespace are never read as ours).
bool isAuthorityElement(const QDomElement& element);

// Logs message as a critical message and throws a new QXmlParseException with it.
[[noreturn]] void throwReadError(const QString& message, int line = -1, int column = -1);

} // namespace XML
