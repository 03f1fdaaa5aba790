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
// Reading failures (an element with another name than expected) throw a heap-allocated
// QXmlParseException by pointer; the catcher owns it.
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

    const QString& namespaceUri() const { return m_namespaceUri; }
    void setNamespaceUri(const QString& uri) { m_namespaceUri = uri; }
    const QString& namespacePrefix() const { return m_namespacePrefix; }
    void setNamespacePrefix(const QString& prefix) { m_namespacePrefix = prefix; }
    bool isOptional() const { return m_optional; }
    void setOptional(const bool& optional) { m_optional = optional; }

    // Compares by local name: "common:funcCode" matches "funcCode". Namespaces are never compared.
    bool matchesElementName(const QString& nodeName) const;
    void writeStartElement(QXmlStreamWriter& writer, const QString& name);

    void fromXml(const QString& text);
    void fromXml(QIODevice* device);

    // Puts the object into a schema's namespace (URI and prefix).
    void setSchema(Schema schema);

protected:
    // Throws (after the critical log line) when the element's local name is not elementName().
    void requireElementName(const QDomElement& element) const;
    // The stored text, without the virtual value() round trip.
    const QString& storedValue() const { return m_value; }
    void setSetFlag(bool set) { m_set = set; }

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

// Removes the characters that XML 1.0 forbids in a document (C0 controls other than tab, line
// feed and carriage return, U+FFFE, U+FFFF and unpaired surrogates). Returns the argument
// unchanged (shared, no copy) when it holds none.
QString removeForbiddenCharacters(const QString& text);

// Declares namespaces for the next start element: one schema as the default namespace, the others
// under their conventional prefixes. Document roots call it before their start tag.
void writeNamespaceDeclarations(QXmlStreamWriter& writer, Schema defaultSchema,
                                std::initializer_list<Schema> prefixedSchemas);

} // namespace XML
