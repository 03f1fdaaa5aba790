#pragma once

#include "xml/MemberTable.h"

#include <QDomElement>
#include <QXmlStreamWriter>
#include <utility>

namespace XML {

// Base of every complex type: the member table declared in the class (TB_XML_COMPLEX_BEGIN ...
// TB_XML_COMPLEX_END) drives reading, writing, isSet and updateChildNamespaces. Members are
// plain value members, so the compiler-generated copy constructor and assignment copy them.
//
// Self is the class itself; Base is its schema's namespace base (NAVBASE::BaseBase, ...) or the
// complex type it extends, whose members then come first. Every construction, default or copy,
// puts the element into the schema of the C++ namespace Self is declared in.
template <class SelfType, class BaseType>
class ComplexType : public BaseType
{
public:
    using Self = SelfType;
    using Inherited = BaseType;

    ComplexType() { this->setSchema(Self::tbOwnSchema_); }
    ComplexType(const ComplexType& other) : BaseType(other) { this->setSchema(Self::tbOwnSchema_); }
    ComplexType& operator=(const ComplexType& other) = default;

    void fromDomElement(const QDomElement& element) override
    {
        this->requireElementName(element);
        readMembers(element);
    }
    void updateChildNamespaces() override { Self::memberTable().updateNamespaces(*this); }
    void writeContent(QXmlStreamWriter& writer) override { writeMembers(writer); }
    bool isSet() const override { return anyMemberSet(); }
    void clear() override
    {
        Self::memberTable().clear(*this);
        BaseXMLType::clear();
    }

protected:
    // Building blocks for the classes whose rules differ from the common shape.
    void readMembers(const QDomElement& element) { Self::memberTable().read(*this, element); }
    void writeMembers(QXmlStreamWriter& writer) { Self::memberTable().write(*this, writer); }
    bool anyMemberSet() const { return Self::memberTable().anySet(*this); }
};

// The schema of the C++ namespace a class is declared in: each NAV namespace defines its own
// tbSchema (NAVDATA::tbSchema is XML::Schema::Data, ...), and the macros below pick it up by
// unqualified lookup where they are expanded.

} // namespace XML

// elementName() returning a fixed name.
#define TB_XML_NAME(Name)                                                                                                        \
public:                                                                                                                          \
    QString elementName() const override { return QStringLiteral(Name); }

// Opens the member table of a complex type. Members follow, one TB_XML_MEMBER per line, in
// schema order; TB_XML_COMPLEX_END closes the table. Leaves the access at public.
#define TB_XML_COMPLEX_BEGIN                                                                                                     \
public:                                                                                                                          \
    static constexpr ::XML::Schema tbOwnSchema_ = tbSchema;                                                                      \
                                                                                                                                 \
private:                                                                                                                         \
    enum : int { tbFirstLine_ = __LINE__ };                                                                                      \
    template <int Line>                                                                                                          \
    static ::XML::MemberTable::NoEntry tbEntry_(std::integral_constant<int, Line>)                                               \
    {                                                                                                                            \
        return {};                                                                                                               \
    }                                                                                                                            \
                                                                                                                                 \
public:

// One member: its class, its name (getter), its setter and its options (XML::Optional,
// XML::Required, optionally .inSchema(...) / .afterReading(...)); further arguments go to the
// member's constructor. Declares the private field m_<name>, the getter returning a copy, the
// setter assigning a whole member and <name>ToFill returning the member itself, for a builder that
// fills a large tree in place rather than copying each part into it. Leaves the access at public.
// The table holds the members written between BEGIN and END only, so a member anywhere else
// would be silently never read nor written: the placement check makes it a compile error (it
// stands in a function body, where the END line declared further down is already known).
#define TB_XML_MEMBER(Type, name, setter, options, ...)                                                                          \
private:                                                                                                                         \
    Type m_##name{__VA_ARGS__};                                                                                                  \
    static ::XML::MemberTable::Entry tbEntry_(std::integral_constant<int, __LINE__>)                                             \
    {                                                                                                                            \
        return ::XML::MemberTable::entry<&Self::m_##name>(options);                                                              \
    }                                                                                                                            \
    static constexpr void tbPlacement_##name()                                                                                   \
    {                                                                                                                            \
        static_assert(__LINE__ > tbFirstLine_ && __LINE__ < tbLastLine_,                                                         \
                      "TB_XML_MEMBER must stand between TB_XML_COMPLEX_BEGIN and TB_XML_COMPLEX_END");                           \
    }                                                                                                                            \
                                                                                                                                 \
public:                                                                                                                          \
    Type name() const { return m_##name; }                                                                                       \
    void setter(const Type& value) { m_##name = value; }                                                                         \
    Type& name##ToFill() { return m_##name; }

#define TB_XML_COMPLEX_END                                                                                                       \
private:                                                                                                                         \
    enum : int { tbLastLine_ = __LINE__ };                                                                                       \
    template <int... Offset>                                                                                                     \
    static ::XML::MemberTable tbBuildTable_(std::integer_sequence<int, Offset...>)                                               \
    {                                                                                                                            \
        ::XML::MemberTable table(::XML::inheritedMemberTable<Inherited>(), tbSchema);                                            \
        (table.add(tbEntry_(std::integral_constant<int, tbFirstLine_ + Offset>{})), ...);                                        \
        return table;                                                                                                            \
    }                                                                                                                            \
                                                                                                                                 \
public:                                                                                                                          \
    static const ::XML::MemberTable& memberTable()                                                                               \
    {                                                                                                                            \
        static const ::XML::MemberTable table = tbBuildTable_(std::make_integer_sequence<int, tbLastLine_ - tbFirstLine_>{});    \
        return table;                                                                                                            \
    }

// An element class that only names its element: a leaf on a value class, or an element of a
// complex type (NAVDATA::SupplierAddress on NAVBASE::AddressType). Every construction, default or
// copy, puts it into the schema of its own C++ namespace; further arguments go to Base's
// constructor (a maximum length, a number of decimals).
#define TB_XML_LEAF(Class, Base, Name, ...)                                                                                      \
    class Class : public Base                                                                                                    \
    {                                                                                                                            \
    public:                                                                                                                      \
        Class() : Base(__VA_ARGS__) { this->setSchema(tbSchema); }                                                               \
        Class(const Class& other) : Base(other) { this->setSchema(tbSchema); }                                                   \
        Class& operator=(const Class& other) = default;                                                                          \
        using Base::operator=;                                                                                                   \
        QString elementName() const override { return QStringLiteral(Name); }                                                    \
    };
