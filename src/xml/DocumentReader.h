#pragma once

#include <QDomDocument>
#include <QString>
#include <QStringList>

class QDomElement;
class QIODevice;

namespace XML {

// What the tax authority's service may send, from its schemas and its published limits. The
// reader's bounds are sized from them, so that every answer it may legitimately send is read.
namespace Authority {
// A request carries at most 100 invoices or annulments (maxOccurs of invoiceOperation and
// annulmentOperation): a status answer has as many processing results.
constexpr int kBatchInvoices = 100;
// Invoice data reach the service in requests of at most 10 MB (its published limit). Taken as
// 10 MiB of invoice data, their Base64, the longest text of an answer (a look-up's invoiceData),
// is 13,981,016 characters.
constexpr qint64 kInvoiceDataBytes = 10 * 1024 * 1024;
constexpr qint64 kInvoiceDataBase64 = (kInvoiceDataBytes + 2) / 3 * 4;
// The schemas bound neither the validation messages of a result nor the notifications of an
// answer (maxOccurs unbounded): of each such list the first ones of every parent are read, the
// others counted (LongLists). A hundred results with 200 of each kind read take about 190 MB.
constexpr int kListItemsRead = 200;
// Elements and attributes of a status answer, the largest in nodes: per result its own six
// (processingResult, index, batchIndex, invoiceStatus, compressedContentIndicator,
// originalRequest) and the messages read, a technical one of four (with validationResultCode,
// validationErrorCode, message), a business one of nine (those and a pointer of four); besides,
// the envelope (header, result, software, a few dozen) and its notifications of three each.
constexpr qint64 kResultNodes = 6 + kListItemsRead * (4 + 9);
constexpr qint64 kEnvelopeNodes = 100 + kListItemsRead * 3;
constexpr qint64 kAnswerNodes = kBatchInvoices * kResultNodes + kEnvelopeNodes;
} // namespace Authority

// Bounds on what the reader accepts. The documents come from the network, so a document that
// could make the parser work without end (entity expansion, nesting, sheer size) is refused
// before a DOM is built.
struct ReaderLimits
{
    // More than twice the largest look-up answer (one invoice in Base64). A batch's status answer
    // with the messages read of all its results takes about 12 MB at the service's usual lengths;
    // the messages beyond those are counted, not built.
    qint64 maxCharacters = 32 * 1024 * 1024;
    int maxDepth = 64; // the deepest schema path is about 12 levels
    // One text (or start tag): the Base64 of one invoice is the longest the service sends. The
    // parser and the DOM each hold a text whole, at two bytes a character.
    qint64 maxTextCharacters = Authority::kInvoiceDataBase64;
    // Attributes of one element: the parsers compare each with all before it. The service's
    // elements carry a few namespace declarations and at most one attribute.
    int maxAttributes = 64;
    // Elements, attributes and CDATA sections of the DOM, the items left out of the long lists
    // aside: a DOM costs about half a kB a node.
    qint64 maxNodes = Authority::kAnswerNodes;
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
    int keep = Authority::kListItemsRead;
};
// The long lists of the tax authority's answers: its validation messages and notifications.
const LongLists& answerLists();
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
