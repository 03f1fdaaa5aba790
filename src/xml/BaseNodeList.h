#pragma once

#include "xml/BaseXMLType.h"
#include "xml/DocumentReader.h"

#include <QDomElement>
#include <QList>
#include <QXmlStreamWriter>
#include <initializer_list>

namespace XML {

// A repeated element written straight into its parent's content (no wrapper element).
// T is a binding class: default constructor, copy, writeElement, fromDomElement, elementName.
template <class T>
class BaseNodeList
{
public:
    using value_type = T;

    BaseNodeList() = default;
    // A builder hands over its items in one go: setLine({first, second}) or setLine(list).
    BaseNodeList(const QList<T>& items) : m_items(items) {}
    BaseNodeList(std::initializer_list<T> items) : m_items(items) {}
    BaseNodeList(const BaseNodeList&) = default;
    BaseNodeList& operator=(const BaseNodeList&) = default;
    virtual ~BaseNodeList() = default;

    bool isOptional() const { return m_optional; }
    void setOptional(const bool& optional) { m_optional = optional; }

    const QList<T>& items() const { return m_items; }
    QList<T>& items() { return m_items; }
    void setItems(const QList<T>& items) { m_items = items; }
    void append(const T& item) { m_items.append(item); }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const T& at(qsizetype i) const { return m_items.at(i); }
    void clear() { m_items.clear(); }

    // Each item is written through a temporary copy, so writing never changes the stored items.
    void write(QXmlStreamWriter& writer) const
    {
        for (const T& item : m_items) {
            T copy(item);
            copy.writeElement(writer);
        }
    }

    // The same, with every item in the given namespace (the schema of the holding type).
    void write(QXmlStreamWriter& writer, const QString& namespaceUri) const
    {
        for (const T& item : m_items) {
            T copy(item);
            copy.setNamespaceUri(namespaceUri);
            copy.writeElement(writer);
        }
    }

    // Appends one item per child element of parent that has the item's element name in one of
    // the authority's namespaces. The list is not emptied first.
    void fromDomElement(const QDomElement& parent)
    {
        const T pattern;
        for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
            if (pattern.matchesElement(child)) {
                T item;
                item.fromDomElement(child);
                m_items.append(item);
            }
        }
    }

private:
    bool m_optional = false;
    QList<T> m_items;
};

} // namespace XML
