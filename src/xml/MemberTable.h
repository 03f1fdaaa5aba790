#pragma once

#include "xml/BaseNodeListContainer.h"
#include "xml/BaseXMLType.h"

#include <QList>
#include <type_traits>

namespace XML {

// How a complex type treats one member. The schema decides: an optional member is written only
// when set, a required one always (empty when unset).
struct MemberOptions
{
    bool optional = false;
    // Namespace the member is written in; None means the schema of the type that declares it.
    Schema schema = Schema::None;
    // Called with the member right after a child element has been read into it.
    void (*afterRead)(BaseXMLType& member) = nullptr;

    constexpr MemberOptions inSchema(Schema s) const
    {
        MemberOptions o = *this;
        o.schema = s;
        return o;
    }
    constexpr MemberOptions afterReading(void (*hook)(BaseXMLType&)) const
    {
        MemberOptions o = *this;
        o.afterRead = hook;
        return o;
    }
};

inline constexpr MemberOptions Required{false};
inline constexpr MemberOptions Optional{true};

// Operations on a member of one C++ type, chosen at compile time: a binding element, a wrapper
// container (BaseNodeListContainer) or a bare list (BaseNodeList).
struct MemberOps
{
    enum class Kind : quint8 { Element, Container, List };
    Kind kind;
    QString (*elementName)(); // the local name a child must have to be read into the member
    BaseXMLType* (*asElement)(void* member);
    void (*write)(void* member, QXmlStreamWriter& writer, const QString& uri, bool optional);
    void (*prepare)(void* member, const QString& uri, bool optional);
    void (*read)(void* member, const QDomElement& child);
    void (*clear)(void* member); // back to no content: no items, unset
    bool (*isSet)(const void* member);
};

namespace detail {

template <class P>
struct MemberPointer;
template <class C, class M>
struct MemberPointer<M C::*>
{
    using Class = C;
    using Type = M;
};

template <class M, class = void>
struct ValueType
{
    using type = void;
};
template <class M>
struct ValueType<M, std::void_t<typename M::value_type>>
{
    using type = typename M::value_type;
};

template <class M>
using ItemOf = typename ValueType<M>::type;

template <class M>
constexpr MemberOps::Kind kindOf()
{
    if constexpr (std::is_base_of_v<BaseXMLType, M>)
        return MemberOps::Kind::Element;
    else if constexpr (std::is_base_of_v<BaseNodeListContainer<ItemOf<M>>, M>)
        return MemberOps::Kind::Container;
    else {
        static_assert(std::is_base_of_v<BaseNodeList<ItemOf<M>>, M>,
                      "a member must be a binding element, a BaseNodeListContainer or a BaseNodeList");
        return MemberOps::Kind::List;
    }
}

template <class M>
struct Ops
{
    static constexpr MemberOps::Kind kind = kindOf<M>();

    static QString elementName()
    {
        if constexpr (kind == MemberOps::Kind::Element)
            return M().elementName();
        else if constexpr (kind == MemberOps::Kind::Container)
            return M().listElementName();
        else
            return ItemOf<M>().elementName();
    }
    static BaseXMLType* asElement(void* member)
    {
        if constexpr (kind == MemberOps::Kind::Element)
            return static_cast<M*>(member);
        else
            return nullptr;
    }
    static void prepare(void* member, const QString& uri, bool optional)
    {
        if constexpr (kind != MemberOps::Kind::List) {
            M* m = static_cast<M*>(member);
            if (m->namespaceUri() != uri)
                m->setNamespaceUri(uri);
            m->setOptional(optional);
        }
    }
    static void write(void* member, QXmlStreamWriter& writer, const QString& uri, bool optional)
    {
        M* m = static_cast<M*>(member);
        if constexpr (kind == MemberOps::Kind::List) {
            m->write(writer, uri);
        } else {
            prepare(member, uri, optional);
            m->writeElement(writer);
        }
    }
    static void read(void* member, const QDomElement& child)
    {
        M* m = static_cast<M*>(member);
        if constexpr (kind == MemberOps::Kind::List) {
            ItemOf<M> item;
            item.fromDomElement(child);
            m->append(item);
        } else {
            m->fromDomElement(child);
        }
    }
    static void clear(void* member) { static_cast<M*>(member)->clear(); }
    static bool isSet(const void* member)
    {
        const M* m = static_cast<const M*>(member);
        if constexpr (kind == MemberOps::Kind::Element)
            return m->isSet();
        else
            return !m->isEmpty();
    }

    static constexpr MemberOps ops = {kind, &elementName, &asElement, &write, &prepare, &read, &clear, &isSet};
};

} // namespace detail

// The members of a complex type in schema order, with what the type needs to write, read and
// test them. Built once per class (see TB_XML_COMPLEX_BEGIN); a derived complex type's table
// starts with the entries of its base type.
class MemberTable
{
public:
    struct Entry
    {
        QString name;
        MemberOptions options;
        void* (*access)(BaseXMLType& self);
        const MemberOps* ops;
    };
    struct NoEntry
    {
    };

    MemberTable(const MemberTable* inherited, Schema declaringSchema);

    void add(Entry entry);
    void add(NoEntry) {}

    // Puts each member into the namespace its entry gives and applies the optional flag.
    void updateNamespaces(BaseXMLType& self) const;
    void write(BaseXMLType& self, QXmlStreamWriter& writer) const;
    // Empties every member, then reads each child element of the authority's namespaces into the
    // member of its local name. Children of other namespaces and of unknown names are skipped; a
    // second child for a single member throws.
    void read(BaseXMLType& self, const QDomElement& element) const;
    void clear(BaseXMLType& self) const;
    bool anySet(const BaseXMLType& self) const;

    int indexOf(QStringView localName) const;
    const QList<Entry>& entries() const { return m_entries; }

    template <auto MemberPointer>
    static Entry entry(MemberOptions options)
    {
        using Traits = detail::MemberPointer<decltype(MemberPointer)>;
        using Class = typename Traits::Class;
        using Type = typename Traits::Type;
        auto access = [](BaseXMLType& self) -> void* { return &(static_cast<Class&>(self).*MemberPointer); };
        return Entry{detail::Ops<Type>::elementName(), options, access, &detail::Ops<Type>::ops};
    }

private:
    Schema m_schema;
    QList<Entry> m_entries;
};

namespace detail {
template <class B, class = void>
struct HasMemberTable : std::false_type
{
};
template <class B>
struct HasMemberTable<B, std::void_t<decltype(B::memberTable())>> : std::true_type
{
};
}

template <class B>
const MemberTable* inheritedMemberTable()
{
    if constexpr (detail::HasMemberTable<B>::value)
        return &B::memberTable();
    else
        return nullptr;
}

} // namespace XML
