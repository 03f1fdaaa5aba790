#include "xml/MemberTable.h"

#include <QXmlStreamWriter>

namespace XML {

MemberTable::MemberTable(const MemberTable* inherited, Schema declaringSchema)
    : m_schema(declaringSchema)
{
    if (inherited)
        m_entries = inherited->m_entries;
}

void MemberTable::add(Entry entry)
{
    if (entry.options.schema == Schema::None)
        entry.options.schema = m_schema;
    m_entries.append(entry);
}

void MemberTable::updateNamespaces(BaseXMLType& self) const
{
    for (const Entry& e : m_entries)
        e.ops->prepare(e.access(self), schemaUri(e.options.schema), e.options.optional);
}

void MemberTable::write(BaseXMLType& self, QXmlStreamWriter& writer) const
{
    // Namespaces of the members are declared once here (the writer skips those in scope), not
    // again on every child.
    Schema declared = Schema::None;
    for (const Entry& e : m_entries) {
        const Schema schema = e.options.schema;
        if (schema != declared && (!e.options.optional || e.ops->isSet(e.access(self)))) {
            writer.writeNamespace(schemaUri(schema));
            declared = schema;
        }
    }
    for (const Entry& e : m_entries)
        e.ops->write(e.access(self), writer, schemaUri(e.options.schema), e.options.optional);
}

void MemberTable::read(BaseXMLType& self, const QDomElement& element) const
{
    for (const Entry& e : m_entries) {
        if (e.ops->kind == MemberOps::Kind::List)
            e.ops->clear(e.access(self));
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tagName = child.tagName();
        const int i = indexOf(localName(tagName));
        if (i < 0)
            continue;
        const Entry& e = m_entries.at(i);
        void* member = e.access(self);
        e.ops->read(member, child);
        if (e.options.afterRead) {
            if (BaseXMLType* element = e.ops->asElement(member))
                e.options.afterRead(*element);
        }
    }
}

bool MemberTable::anySet(const BaseXMLType& self) const
{
    // access() needs a mutable object; nothing is changed through it here.
    BaseXMLType& mutableSelf = const_cast<BaseXMLType&>(self);
    for (const Entry& e : m_entries) {
        if (e.ops->isSet(e.access(mutableSelf)))
            return true;
    }
    return false;
}

int MemberTable::indexOf(QStringView localName) const
{
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).name == localName)
            return i;
    }
    return -1;
}

} // namespace XML
