#pragma once

#include "xml/Schema.h"

#include <QString>
#include <QStringView>
#include <initializer_list>

class QDomElement;
class QIODevice;
class QXmlStreamWriter;

namespace XML {

// One XML element of a document exchanged with the tax authority. Simple elements keep their
// content as text (value); complex elements keep child binding objects as members and leave the
// value empty. Objects are values: copied, assigned and returned by value.
//
// Reading failures (a text that is no acceptable document, an element with another name than
// expected, a single element given twice) throw a heap-allocated QXmlParseException by pointer;
// the catcher owns it. Only elements of the tax authority's namespaces are ever read.
class BaseXMLType
{
public:
    BaseXMLType();
    BaseXMLType(const BaseXMLType& other);
    BaseXMLType& operator=(const BaseXMLType& other);
    virtual ~BaseXMLType();

    virtual void fromDomElement(const QDomElement& element);
    virtual bool saveToFile(const QString& fileName, bool standalone);
    virtual void saveToString(QString* out, bool standalone);
    virtual void updateChildNamespaces();
    virtual void writeElement(QXmlStreamWriter& writer);
    virtual void writeContent(QXmlStreamWriter& writer);
    virtual void setValue(const QString& text);
    virtual QString value() const;
    virtual bool isSet() const;
    virtual QString elementName() const = 0;
    // Back to no content (unset, empty text); namespace and optional flag stay.
    virtual void clear();

    const QString& namespaceUri() const { return m_namespaceUri; }
    void setNamespaceUri(const QString& uri) { m_namespaceUri = uri; }
    const QString& namespacePrefix() const { return m_namespacePrefix; }
    void setNamespacePrefix(const QString& prefix) { m_namespacePrefix = prefix; }
    bool isOptional() const { return m_optional; }
    void setOptional(const bool& optional) { m_optional = optional; }

    // Compares by local name: "common:funcCode" matches "funcCode".
    bool matchesElementName(const QString& nodeName) const;
    // The element is of one of the authority's namespaces and has this object's local name.
    bool matchesElement(const QDomElement& element) const;
    void writeStartElement(QXmlStreamWriter& writer, const QString& name);

    void fromXml(const QString& text);
    void fromXml(QIODevice* device);

    // Puts the object into a schema's namespace (URI and prefix).
    void setSchema(Schema schema);

protected:
    // Throws (after the critical log line) unless matchesElement(element).
    void requireElementName(const QDomElement& element) const;
    // Throws unless the element is of one of the authority's namespaces (whatever its name).
    void requireAuthorityElement(const QDomElement& element) const;
    // The stored text, without the virtual value() round trip.
    const QString& storedValue() const { return m_value; }
    void setSetFlag(bool set) { m_set = set; }
    // A text the class made itself, free of forbidden characters and blanks: stored as it is.
    void storeOwnText(const QString& text)
    {
        m_value = text;
        m_set = !text.isEmpty();
    }

private:
    QString m_namespaceUri;
    QString m_namespacePrefix;
    bool m_set = false;
    bool m_optional = false;
    QString m_value;
};

// "common:funcCode" -> "funcCode"; a name without ':' is returned whole.
QStringView localName(QStringView nodeName);

// Logs "Expected '%1', got '%2'." as a critical message and throws a new QXmlParseException.
[[noreturn]] void throwNameMismatch(const QString& expected, const QString& got);
// The same for an element that does not match: its name, its namespace when that is not the
// authority's, and its place in the document.
[[noreturn]] void throwNameMismatch(const QString& expected, const QDomElement& got);

// Removes the characters that XML 1.0 forbids in a document (C0 controls other than tab, line
// feed and carriage return, U+FFFE, U+FFFF and unpaired surrogates). Returns the argument
// unchanged (shared, no copy) when it holds none.
QString removeForbiddenCharacters(const QString& text);

// Declares namespaces for the next start element: one schema as the default namespace, the others
// under their conventional prefixes. Document roots call it before their start tag.
void writeNamespaceDeclarations(QXmlStreamWriter& writer, Schema defaultSchema, std::initializer_list<Schema> prefixedSchemas);

} // namespace XML
