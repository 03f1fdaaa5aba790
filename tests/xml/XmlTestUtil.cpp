/*
 * Gives the XML tests their access to the schema folder, validation by an external xmllint
 * process, and operations on documents held as strings. A comparison first parses both documents
 * into Node trees and then walks the two trees side by side, so prefixes, comments and attribute
 * order are gone before anything is compared. Counting, extracting and replacing elements run a
 * stream reader over the text instead and build no tree. Only the folder path is kept from one
 * call to the next; it is settled on first use.
 */
#include "XmlTestUtil.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace XmlTestUtil {

QString navDir()
{
    // The lambda runs once, on the first call, so changing TB_NAV_DIR later in the same process
    // has no effect.
    static const QString dir = [] {
        const QString configured = qEnvironmentVariable("TB_NAV_DIR", QStringLiteral(TB_NAV_DIR));
        if (!QFileInfo::exists(QDir(configured).filePath(QStringLiteral("schemas/all.xsd")))) {
            std::fprintf(stderr,
                         "The official schemas and samples were not found in %s (schemas/all.xsd is "
                         "missing). Lay the shared folder beside the repository or set TB_NAV_DIR.\n",
                         qPrintable(QDir::toNativeSeparators(configured)));
            // _Exit does not flush the stdio buffers, so without these two calls the message and
            // earlier test output could be lost.
            std::fflush(stdout);
            std::fflush(stderr);
            // Not a test failure to go on from: every reading test would fail or wait on it.
            std::_Exit(2);
        }
        return configured;
    }();
    return dir;
}

QString navPath(const QString& relativePath) { return QDir(navDir()).filePath(relativePath); }

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QString xmllintPath()
{
    // The path fixed at build time wins when it names an executable; otherwise the search path is
    // tried, and an empty result means there is no xmllint.
    const QString configured = QStringLiteral(TB_XMLLINT);
    if (!configured.isEmpty() && QFileInfo(configured).isExecutable())
        return configured;
    return QStandardPaths::findExecutable(QStringLiteral("xmllint"));
}

std::pair<bool, QString> validateWithXmllint(const QString& xml)
{
    const QString xmllint = xmllintPath();
    if (xmllint.isEmpty())
        return {false, QStringLiteral("xmllint is not installed")};
    // Declared before the process, so it is destroyed after it: on a timeout the QProcess
    // destructor kills xmllint first, and only then is the folder removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("document.xml"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {false, QStringLiteral("cannot write %1").arg(path)};
    file.write(xml.toUtf8());
    // Closing flushes the text to disk; xmllint must not start on a partly written file.
    file.close();

    QProcess process;
    // --huge: the Base64 of a large invoice is longer than a text libxml2 takes by default.
    process.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--huge"), QStringLiteral("--schema"),
                            navPath(QStringLiteral("schemas/all.xsd")), path});
    // Also false when the program could not be started, not only when the 60 seconds run out.
    if (!process.waitForFinished(60000))
        return {false, QStringLiteral("xmllint did not finish")};
    const QString messages = QString::fromUtf8(process.readAllStandardError());
    // The verdict rests on the exit alone, since xmllint writes to standard error for a valid
    // document too. Both parts are needed because an exit code means nothing after a crash.
    return {process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, messages};
}

namespace {

struct Node
{
    QString ns;
    QString name;
    QList<std::pair<QString, QString>> attributes; // "{ns}name" -> value, sorted
    QString text;
    QList<Node> children;
};

const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

// Builds the tree with a stack of the open elements. The stack points into the children lists,
// which holds because a list grows only while its owner is on top, when none of its children is on
// the stack any more; appending to a list further down would leave dangling pointers.
bool parse(const QString& xml, Node* root, QString* error, bool ignoreXsi)
{
    QXmlStreamReader reader(xml);
    QList<Node*> stack;
    bool haveRoot = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            Node node;
            node.ns = reader.namespaceUri().toString();
            node.name = reader.name().toString();
            for (const QXmlStreamAttribute& a : reader.attributes()) {
                // Tested on the resolved namespace, so the prefix the document chose for it does
                // not matter.
                if (ignoreXsi && a.namespaceUri() == kXsi)
                    continue;
                node.attributes.append({QLatin1Char('{') + a.namespaceUri().toString() + QLatin1Char('}') + a.name().toString(),
                                        a.value().toString()});
            }
            // Attribute order means nothing in XML; sorting lets compare() pair attributes by
            // index.
            std::sort(node.attributes.begin(), node.attributes.end());
            if (stack.isEmpty()) {
                *root = node;
                haveRoot = true;
                stack.append(root);
            } else {
                stack.last()->children.append(node);
                stack.append(&stack.last()->children.last());
            }
        } else if (reader.isEndElement()) {
            stack.removeLast();
        } else if (reader.isCharacters() && !stack.isEmpty()) {
            // Appended because the reader may deliver one text in several pieces. Text on either
            // side of a child element is joined as well: "a<b/>c" gives "ac".
            stack.last()->text += reader.text();
        }
    }
    // A syntax error also ends the loop, so it has to be told apart from a normal end here.
    if (reader.hasError() || !haveRoot) {
        *error = reader.hasError() ? reader.errorString() : QStringLiteral("no root element");
        return false;
    }
    return true;
}

// Reduces a decimal to one spelling: "+12.500" becomes "12.5", "007" becomes "7" and ".50" becomes
// "0.5". An empty result means the text is no decimal; the pattern alone would accept "", "+" and
// ".", so at least one digit is asked for separately.
QString canonicalDecimal(const QString& text)
{
    static const QRegularExpression decimal(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = decimal.match(text);
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return QString();
    QString whole = m.captured(2);
    QString fraction = m.captured(3);
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    // Zero loses its sign, so "-0.00" and "0" both give "0".
    const bool zero = whole == QLatin1String("0") && fraction.isEmpty();
    QString result = (m.captured(1) == QLatin1String("-") && !zero) ? QStringLiteral("-") : QString();
    result += whole;
    if (!fraction.isEmpty())
        result += QLatin1Char('.') + fraction;
    return result;
}

int booleanValue(const QString& text)
{
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return 1;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return 0;
    return -1;
}

// Takes only the UTC form ending in Z. Any other text, or an impossible date such as month 13,
// gives an invalid QDateTime, which sameValue() does not compare.
QDateTime timestampValue(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d{1,9}))?Z$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return QDateTime();
    // Pads or cuts the fraction to milliseconds: no fraction gives "000", "5" gives "500" and
    // "1234" gives "123".
    const QString fraction = (m.captured(7) + QStringLiteral("000")).left(3);
    return QDateTime(QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()),
                     QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), fraction.toInt()), Qt::UTC);
}

// Tries the readings in turn: same text, boolean, decimal, timestamp. A reading counts only when
// both texts fit it, so "true" against "1.0" fits none and differs.
bool sameValue(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const int boolA = booleanValue(a);
    const int boolB = booleanValue(b);
    const bool wordA = a == QLatin1String("true") || a == QLatin1String("false");
    const bool wordB = b == QLatin1String("true") || b == QLatin1String("false");
    // At least one side must be a word before the pair is taken as booleans; "1" against "0" goes
    // on to the decimal comparison.
    if (boolA >= 0 && boolB >= 0 && (wordA || wordB))
        return boolA == boolB;
    const QString decimalA = canonicalDecimal(a);
    const QString decimalB = canonicalDecimal(b);
    if (!decimalA.isEmpty() && !decimalB.isEmpty())
        return decimalA == decimalB;
    const QDateTime timeA = timestampValue(a);
    const QDateTime timeB = timestampValue(b);
    if (timeA.isValid() && timeB.isValid())
        return timeA == timeB;
    return false;
}

QString label(const Node& node) { return QLatin1Char('{') + node.ns + QLatin1Char('}') + node.name; }

bool compare(const Node& a, const Node& b, const QString& path, QString* diff)
{
    // The path grows by one label per level, so a reported difference names the elements from the
    // root down.
    const QString here = path + QLatin1Char('/') + label(a);
    auto fail = [&](const QString& what) {
        if (diff)
            *diff = here + QStringLiteral(": ") + what;
        return false;
    };
    if (a.ns != b.ns || a.name != b.name)
        return fail(QStringLiteral("element %1 differs from %2").arg(label(a), label(b)));
    if (a.attributes.size() != b.attributes.size())
        return fail(QStringLiteral("%1 attributes against %2").arg(a.attributes.size()).arg(b.attributes.size()));
    // Names are unique within an element and both lists are sorted, so equal sets of attributes
    // meet at the same index.
    for (qsizetype i = 0; i < a.attributes.size(); ++i) {
        if (a.attributes.at(i).first != b.attributes.at(i).first ||
            !sameValue(a.attributes.at(i).second.trimmed(), b.attributes.at(i).second.trimmed()))
            return fail(QStringLiteral("attribute %1=\"%2\" differs from %3=\"%4\"")
                            .arg(a.attributes.at(i).first, a.attributes.at(i).second, b.attributes.at(i).first,
                                 b.attributes.at(i).second));
    }
    const QString textA = a.text.trimmed();
    const QString textB = b.text.trimmed();
    // Both texts go into one arg() call, so a "%1" inside the first is not taken for a
    // placeholder.
    if (!sameValue(textA, textB))
        return fail(QStringLiteral("text \"%1\" differs from \"%2\"").arg(textA, textB));
    // The common children are compared before the counts, so the report points at the first place
    // that differs. With x, y, z against x, z it names y against z, not just 3 against 2.
    for (qsizetype i = 0; i < std::min(a.children.size(), b.children.size()); ++i) {
        if (!compare(a.children.at(i), b.children.at(i), here, diff))
            return false;
    }
    if (a.children.size() != b.children.size()) {
        const bool aLonger = a.children.size() > b.children.size();
        // All common children matched, so the first surplus one stands at the index equal to the
        // shorter list's size.
        const Node& extra = aLonger ? a.children.at(b.children.size()) : b.children.at(a.children.size());
        return fail(QStringLiteral("%1 child elements against %2; first unmatched: %3 in the %4 document")
                        .arg(a.children.size())
                        .arg(b.children.size())
                        .arg(label(extra), aLonger ? QStringLiteral("first") : QStringLiteral("second")));
    }
    return true;
}

// Offsets (in QChars) of the occurrence-th element with the local name: [start, end).
bool findElement(const QString& xml, const QString& localName, int occurrence, qsizetype* start, qsizetype* end)
{
    QXmlStreamReader reader(xml);
    int seen = 0;
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // Inside the match only the depth is tracked, so a nested element of the same name
            // neither counts as an occurrence nor ends the match early.
            if (depth > 0) {
                ++depth;
            } else if (reader.name() == localName && seen++ == occurrence) {
                // The reader may have looked past the '<' already; a start tag holds no other '<'.
                *start = xml.lastIndexOf(QLatin1Char('<'), reader.characterOffset() - 1);
                depth = 1;
            }
        } else if (reader.isEndElement() && depth > 0) {
            if (--depth == 0) {
                *end = reader.characterOffset();
                return true;
            }
        }
    }
    // Reached when there are too few occurrences or the text breaks off inside the match. *start
    // may already be written then, so the offsets are valid only on true.
    return false;
}

} // namespace

bool equalNamespaceAware(const QString& a, const QString& b, QString* diff, bool ignoreXsi)
{
    Node rootA;
    Node rootB;
    QString error;
    if (!parse(a, &rootA, &error, ignoreXsi)) {
        if (diff)
            *diff = QStringLiteral("first document: ") + error;
        return false;
    }
    if (!parse(b, &rootB, &error, ignoreXsi)) {
        if (diff)
            *diff = QStringLiteral("second document: ") + error;
        return false;
    }
    return compare(rootA, rootB, QString(), diff);
}

// Counts at every depth and in any namespace. Malformed text gives the count up to the error, not
// a failure.
int countElements(const QString& xml, const QString& localName)
{
    QXmlStreamReader reader(xml);
    int count = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == localName)
            ++count;
    }
    return count;
}

QString extractElement(const QString& xml, const QString& localName, int occurrence)
{
    QXmlStreamReader reader(xml);
    QString out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    int seen = 0;
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            // The counter moves only when the name matches outside a match. For occurrence 1 the
            // first hit compares 0 with 1 and is skipped, the second compares 1 with 1 and is
            // taken.
            if (depth == 0 && !(reader.name() == localName && seen++ == occurrence))
                continue;
            if (depth == 0)
                writer.writeStartDocument();
            ++depth;
            // Writing by namespace URI makes the writer declare what it needs, so the result does
            // not depend on declarations made by ancestors left behind. Prefixes may differ from
            // the source.
            writer.writeStartElement(reader.namespaceUri().toString(), reader.name().toString());
            for (const QXmlStreamAttribute& a : reader.attributes())
                writer.writeAttribute(a.namespaceUri().toString(), a.name().toString(), a.value().toString());
        } else if (depth > 0 && reader.isEndElement()) {
            writer.writeEndElement();
            if (--depth == 0) {
                writer.writeEndDocument();
                return out;
            }
        } else if (depth > 0 && reader.isCharacters() && !reader.isWhitespace()) {
            // Whitespace-only text is dropped because the writer puts in its own indentation.
            writer.writeCharacters(reader.text().toString());
        }
    }
    return QString();
}

// Works on the text itself, so everything outside the replaced element stays character for
// character.
QString replaceElement(const QString& document, const QString& localName, int occurrence, const QString& replacementXml)
{
    qsizetype start = 0;
    qsizetype end = 0;
    if (!findElement(document, localName, occurrence, &start, &end))
        return QString();
    QString replacement = replacementXml.trimmed();
    // A declaration may stand only at the start of a document, so it is cut before the splice. In
    // <?xml version="1.0"?> the closing mark is at index 19 and the text from 21 on is kept.
    if (replacement.startsWith(QLatin1String("<?xml"))) {
        const qsizetype close = replacement.indexOf(QLatin1String("?>"));
        replacement = replacement.mid(close + 2).trimmed();
    }
    return document.left(start) + replacement + document.mid(end);
}

} // namespace XmlTestUtil
