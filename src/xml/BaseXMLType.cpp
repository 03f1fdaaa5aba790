/*
 * Carries one XML element between a document and an object that holds its text. Reading goes from
 * the parsed root through the name check to setValue, which cleans the text and derives the set
 * flag; writing goes from a save method through writeElement, which consults isSet and hands over
 * to writeContent. These steps are virtual, so a derived class can replace one, such as the
 * content, and keep the rest of the path.
 */
#include "xml/BaseXMLType.h"

#include "xml/DocumentReader.h"

#include <QDomDocument>
#include <QIODevice>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <QtDebug>
#include <typeinfo>

namespace XML {

BaseXMLType::BaseXMLType() = default;

BaseXMLType::BaseXMLType(const BaseXMLType& other) = default;

BaseXMLType& BaseXMLType::operator=(const BaseXMLType& other)
{
    if (this == &other)
        return *this;
    m_namespaceUri = other.m_namespaceUri;
    m_namespacePrefix = other.m_namespacePrefix;
    m_optional = other.m_optional;
    // An object of the same class holds a text its rules already accepted: taken as the copy
    // constructor takes it, the classes' own assignments copying their members and typed values
    // (a large invoice re-checked every decimal, and cleared every unset member before copying
    // it, on every copy).
    if (typeid(*this) == typeid(other)) {
        m_value = other.m_value;
        m_set = other.m_set;
        return *this;
    }
    // An unset source leaves no value behind: a typed class would otherwise turn the empty text
    // into "false", "0" or "0.00", which a required element would then write.
    if (!other.m_set) {
        // The virtual call lets a typed class reset its own value as well; the namespace and
        // optional flag taken above stay.
        clear();
        return *this;
    }
    // Another class's text goes through this object's own rules (typed value classes re-derive
    // their value).
    setValue(other.value());
    m_set = other.m_set;
    return *this;
}

BaseXMLType::~BaseXMLType() = default;

void BaseXMLType::fromDomElement(const QDomElement& element)
{
    // Checked before anything is stored, so a mismatch throws and leaves the old value in place.
    requireElementName(element);
    setValue(element.text());
}

bool BaseXMLType::saveToFile(const QString& fileName, bool standalone)
{
    // QSaveFile: a failed write leaves the previous file in place instead of a truncated one.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        qCritical().noquote() << QStringLiteral("Unable to open file '") + fileName + QLatin1Char('\'');
        return false;
    }
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument(QStringLiteral("1.0"), standalone);
    writeElement(writer);
    writer.writeEndDocument();
    // The commit is what replaces the target file. After a writer error it is not reached, and the
    // destructor of QSaveFile discards the temporary file.
    if (writer.hasError() || !file.commit()) {
        qCritical().noquote() << QStringLiteral("Unable to write file '") + fileName + QLatin1Char('\'');
        return false;
    }
    return true;
}

void BaseXMLType::saveToString(QString* out, bool standalone)
{
    if (!out)
        return;
    // Whatever the string held before is dropped, so it ends up with this document alone.
    out->clear();
    QXmlStreamWriter writer(out);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writer.writeStartDocument(QStringLiteral("1.0"), standalone);
    writeElement(writer);
    writer.writeEndDocument();
}

// A simple element has no child objects to update; complex types override this.
void BaseXMLType::updateChildNamespaces() {}

void BaseXMLType::writeElement(QXmlStreamWriter& writer)
{
    // Only an optional element vanishes when unset; a required one still gets its start and end
    // tags, with nothing between them.
    if (m_optional && !isSet())
        return;
    writeStartElement(writer, elementName());
    // Must precede the content, since the children write their own tags with the namespace they
    // hold at that moment.
    updateChildNamespaces();
    writeContent(writer);
    writer.writeEndElement();
}

void BaseXMLType::writeContent(QXmlStreamWriter& writer)
{
    if (!isSet())
        return;
    // Asks the virtual value() rather than the member, so an override decides what is written.
    const QString text = value();
    if (!text.isEmpty())
        writer.writeCharacters(text);
}

void BaseXMLType::setValue(const QString& text)
{
    // Filtering comes before trimming because a removed character can expose a blank: U+0001,
    // blank, "AB" becomes "AB", whereas the reverse order would keep the blank.
    m_value = removeForbiddenCharacters(text).trimmed();
    // A text of nothing but blanks or forbidden characters therefore counts as unset.
    m_set = !m_value.isEmpty();
}

QString BaseXMLType::value() const { return m_value; }

bool BaseXMLType::isSet() const { return m_set; }

void BaseXMLType::clear()
{
    m_value.clear();
    m_set = false;
}

bool BaseXMLType::matchesElementName(const QString& nodeName) const { return localName(nodeName) == elementName(); }

bool BaseXMLType::matchesElement(const QDomElement& element) const
{
    return isAuthorityElement(element) && element.localName() == elementName();
}

void BaseXMLType::writeStartElement(QXmlStreamWriter& writer, const QString& name)
{
    // The stored prefix is not passed on: the writer takes the prefix from the declaration in
    // scope for this URI, and makes one up if there is none.
    writer.writeStartElement(m_namespaceUri, name);
}

void BaseXMLType::fromXml(const QString& text) { fromDomElement(parseDocument(text).documentElement()); }

void BaseXMLType::fromXml(QIODevice* device) { fromDomElement(parseDocument(device).documentElement()); }

void BaseXMLType::setSchema(Schema schema)
{
    m_namespaceUri = schemaUri(schema);
    m_namespacePrefix = schemaPrefix(schema);
}

void BaseXMLType::requireElementName(const QDomElement& element) const
{
    if (!matchesElement(element))
        throwNameMismatch(elementName(), element);
}

QStringView localName(QStringView nodeName)
{
    // For "common:funcCode" the colon is at 6 and the view starts at 7. The result points into the
    // caller's text, which must outlive it.
    const qsizetype colon = nodeName.indexOf(QLatin1Char(':'));
    return colon < 0 ? nodeName : nodeName.mid(colon + 1);
}

void throwNameMismatch(const QString& expected, const QString& got)
{
    throwReadError(QStringLiteral("Expected '%1', got '%2'.").arg(expected, got));
}

namespace {
[[noreturn]] void throwUnexpected(const QString& expected, const QDomElement& got)
{
    // Both values go into one arg call, so a "%1" inside a name is not substituted again.
    QString message = QStringLiteral("Expected %1, got '%2'").arg(expected, got.nodeName());
    if (!got.isNull() && !isAuthorityElement(got)) {
        message += got.namespaceURI().isEmpty() ? QStringLiteral(" without a namespace")
                                                : QStringLiteral(" of the namespace '%1'").arg(got.namespaceURI());
    }
    message += QLatin1Char('.');
    throwReadError(message, got.lineNumber(), got.columnNumber());
}
}

void throwNameMismatch(const QString& expected, const QDomElement& got)
{
    throwUnexpected(QLatin1Char('\'') + expected + QLatin1Char('\''), got);
}

void BaseXMLType::requireAuthorityElement(const QDomElement& element) const
{
    if (!isAuthorityElement(element))
        throwUnexpected(QStringLiteral("an element of the tax authority's namespaces"), element);
}

namespace {
// Judges one UTF-16 unit by its neighbours: in D83D D83D DE00 the first unit is forbidden, as no
// low surrogate follows it, while the other two form a pair and stay.
inline bool isForbidden(const QChar* data, qsizetype i, qsizetype size)
{
    const char16_t c = data[i].unicode();
    if (c < 0x20)
        return c != 0x9 && c != 0xA && c != 0xD;
    if (c < 0xD800)
        return false;
    if (c <= 0xDBFF)
        return i + 1 >= size || !QChar::isLowSurrogate(data[i + 1].unicode());
    if (c <= 0xDFFF)
        return i == 0 || !QChar::isHighSurrogate(data[i - 1].unicode());
    return c == 0xFFFE || c == 0xFFFF;
}
}

QString removeForbiddenCharacters(const QString& text)
{
    const QChar* data = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && !isForbidden(data, i, size))
        ++i;
    if (i == size)
        return text;
    QString result;
    result.reserve(size);
    // The clean start is copied in one block: "AB", U+0001, "C" stops the scan at 2, and the loop
    // then adds only "C".
    result.append(data, i);
    for (; i < size; ++i) {
        // Tests the source, not the result, so surrogates parted by a forbidden character are both
        // dropped rather than joined.
        if (!isForbidden(data, i, size))
            result.append(data[i]);
    }
    return result;
}

void writeNamespaceDeclarations(QXmlStreamWriter& writer, Schema defaultSchema, std::initializer_list<Schema> prefixedSchemas)
{
    writer.writeDefaultNamespace(schemaUri(defaultSchema));
    for (Schema schema : prefixedSchemas)
        writer.writeNamespace(schemaUri(schema), schemaPrefix(schema));
}

} // namespace XML
