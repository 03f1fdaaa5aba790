/*
 * Writes, reads, clears and tests the members of a complex type from one ordered list of entries.
 * Each operation gets a member's address from the entry's access function and passes it to the
 * functions in ops, so nothing here knows the member's C++ type. Writing follows the order of the
 * entries, while reading finds each child by name and so accepts any order. The table keeps
 * nothing about the objects it serves, and its entries must be added before it is used.
 */
#include "xml/MemberTable.h"

#include "xml/DocumentReader.h"

#include <QVarLengthArray>
#include <QXmlStreamWriter>
#include <algorithm>

namespace XML {

MemberTable::MemberTable(const MemberTable* inherited, Schema declaringSchema) : m_schema(declaringSchema)
{
    if (inherited)
        m_entries = inherited->m_entries;
}

void MemberTable::add(Entry entry)
{
    // The schema is settled on adding, so entries copied from a base type keep the base's schema
    // in a derived type's table.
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
    // What the document does not carry must not survive from before (or from a preset).
    clear(self);
    QVarLengthArray<bool, 32> seen(m_entries.size());
    std::fill(seen.begin(), seen.end(), false);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (!isAuthorityElement(child))
            continue;
        const int i = indexOf(child.localName());
        if (i < 0)
            continue;
        const Entry& e = m_entries.at(i);
        // Only single members are counted: each further child of a list becomes another item.
        if (e.ops->kind != MemberOps::Kind::List) {
            if (seen[i]) {
                throwReadError(QStringLiteral("The element '%1' occurs more than once in '%2'.").arg(e.name, element.localName()),
                               child.lineNumber(), child.columnNumber());
            }
            seen[i] = true;
        }
        void* member = e.access(self);
        e.ops->read(member, child);
        if (e.options.afterRead) {
            // asElement gives null for containers and lists, so a hook set on such a member is not
            // called.
            if (BaseXMLType* element = e.ops->asElement(member))
                e.options.afterRead(*element);
        }
    }
}

void MemberTable::clear(BaseXMLType& self) const
{
    for (const Entry& e : m_entries)
        e.ops->clear(e.access(self));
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
    // The first match wins, so an inherited entry comes before a later one of the same name.
    for (int i = 0; i < m_entries.size(); ++i) {
        if (m_entries.at(i).name == localName)
            return i;
    }
    return -1;
}

} // namespace XML
