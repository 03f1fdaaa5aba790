#pragma once

#include "xml/BaseNodeList.h"

namespace XML {

// A wrapper element around a list of T ("notifications" around "notification" items). Concrete
// containers derive from it and pass the wrapper name and their schema to the constructor.
template <class T>
class BaseNodeListContainer
{
public:
    using value_type = T;

    BaseNodeListContainer(const QString& listElementName, const QString& namespaceUri, const QString& namespacePrefix)
        : m_namespaceUri(namespaceUri), m_namespacePrefix(namespacePrefix), m_listElementName(listElementName)
    {
    }
    BaseNodeListContainer(const QString& listElementName, Schema schema)
        : BaseNodeListContainer(listElementName, schemaUri(schema), schemaPrefix(schema))
    {
    }
    BaseNodeListContainer(const BaseNodeListContainer&) = default;
    BaseNodeListContainer& operator=(const BaseNodeListContainer&) = default;
    virtual ~BaseNodeListContainer() = default;

    // Nothing when optional and empty; otherwise the wrapper with every item inside it. The items
    // are written in the wrapper's namespace: the schemas declare them with the wrapper's type.
    virtual void writeElement(QXmlStreamWriter& writer)
    {
        if (m_optional && m_list.isEmpty())
            return;
        writer.writeStartElement(m_namespaceUri, m_listElementName);
        writeItems(writer);
        writer.writeEndElement();
    }

    virtual void writeItems(QXmlStreamWriter& writer) { m_list.write(writer, m_namespaceUri); }

    bool matchesElementName(const QString& nodeName) const { return localName(nodeName) == m_listElementName; }

    // Replaces the items with those below the wrapper; a wrong wrapper throws and keeps them.
    void fromDomElement(const QDomElement& element)
    {
        if (!isAuthorityElement(element) || element.localName() != m_listElementName)
            throwNameMismatch(m_listElementName, element);
        m_list.clear();
        m_list.fromDomElement(element);
    }

    const QString& namespaceUri() const { return m_namespaceUri; }
    void setNamespaceUri(const QString& uri) { m_namespaceUri = uri; }
    const QString& namespacePrefix() const { return m_namespacePrefix; }
    void setNamespacePrefix(const QString& prefix) { m_namespacePrefix = prefix; }
    bool isOptional() const { return m_optional; }
    void setOptional(const bool& optional) { m_optional = optional; }
    const QString& listElementName() const { return m_listElementName; }

    const BaseNodeList<T>& list() const { return m_list; }
    BaseNodeList<T>& list() { return m_list; }
    const QList<T>& items() const { return m_list.items(); }
    QList<T>& items() { return m_list.items(); }
    void setItems(const QList<T>& items) { m_list.setItems(items); }
    void append(const T& item) { m_list.append(item); }
    qsizetype size() const { return m_list.size(); }
    bool isEmpty() const { return m_list.isEmpty(); }
    void clear() { m_list.clear(); }

private:
    QString m_namespaceUri;
    QString m_namespacePrefix;
    bool m_optional = false;
    QString m_listElementName;
    BaseNodeList<T> m_list;
};

} // namespace XML
