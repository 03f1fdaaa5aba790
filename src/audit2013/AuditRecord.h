#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QXmlStreamWriter>
#include <type_traits>
#include <utility>

// The building blocks of the audit export's records: simple records that wrap one value,
// container records declared as a member table, and the one writer that serves them all.
// The records themselves are declared in AuditExport2013.h, one line per simple record and
// one line per container member.

namespace TB::AuditExport2013 {

// The namespace of the tax authority's 2013 invoice schema, the default namespace of the file.
inline constexpr char SchemaNamespace[] = "http://schemas.nav.gov.hu/2013/szamla";

// Code texts of an enumeration (TB_AUDIT_CODES); the enumerators are numbered from 0 in this
// order, and the number of codes is the value without a code text.
template <class E>
struct EnumCodes;

// The value kinds of simple records: the value type and the value of a fresh record.
struct TextKind
{
    using Value = QString;
    static Value initial() { return {}; }
};
struct DecimalKind
{
    using Value = double;
    static Value initial() { return 0.0; }
};
struct DateKind
{
    using Value = QDate;
    static Value initial() { return {}; }
};
struct FlagKind
{
    using Value = bool;
    static Value initial() { return false; }
};
struct IntegerKind
{
    using Value = qint32;
    static Value initial() { return 0; }
};
template <class E>
struct EnumerationKind
{
    using Value = E;
    static Value initial() { return E(EnumCodes<E>::count); }
};

// A record of one element with a value. optional says that the element may be left out of the
// file while no value was given; storing a record into its parent copies both flags.
template <class Kind>
class SimpleRecord
{
public:
    using Value = typename Kind::Value;
    static constexpr bool isContainer = false;

    SimpleRecord() = default;
    explicit SimpleRecord(const Value& value) : m_value(value), m_isSet(true) {}

    void setValue(const Value& value)
    {
        m_value = value;
        m_isSet = true;
    }
    Value value() const { return m_value; }
    bool isSet() const { return m_isSet; }
    void setOptional(const bool& optional) { m_optional = optional; }
    bool isOptional() const { return m_optional; }

private:
    Value m_value = Kind::initial();
    bool m_isSet = false;
    bool m_optional = false;
};

template <class E>
class EnumerationRecord : public SimpleRecord<EnumerationKind<E>>
{
public:
    using SimpleRecord<EnumerationKind<E>>::SimpleRecord;

    // The enumerator whose code text equals the text exactly; otherwise the value without code
    // text, with *recognised false.
    static E fromString(const QString& text, bool* recognised = nullptr)
    {
        for (int i = 0; i < EnumCodes<E>::count; ++i) {
            if (text == QLatin1String(EnumCodes<E>::codes[i])) {
                if (recognised)
                    *recognised = true;
                return E(i);
            }
        }
        if (recognised)
            *recognised = false;
        return E(EnumCodes<E>::count);
    }
};

enum class Presence { Required, Optional };
inline constexpr Presence Required = Presence::Required;
inline constexpr Presence Optional = Presence::Optional;

template <class R>
R memberDefault(Presence presence)
{
    R record;
    record.setOptional(presence == Presence::Optional);
    return record;
}

// Writes the critical log entry of an enumeration value without code text.
void logUnserializable(const char* enumerationName, int value);

template <class E>
QString codeText(const E& value)
{
    const int number = int(value);
    if (number >= 0 && number < EnumCodes<E>::count)
        return QString::fromLatin1(EnumCodes<E>::codes[number]);
    logUnserializable(EnumCodes<E>::name, number);
    return QString();
}

// Contents of the value kinds that are always written.
QString decimalContent(double value);
QString dateContent(const QDate& date);
inline QString flagContent(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
// Writes a text element so that it reads back as the text: characters XML 1.0 cannot carry
// become blanks, and a carriage return is written as a character reference.
void writeTextContent(QXmlStreamWriter& writer, const QString& name, const QString& text);

template <class R>
void writeRecord(const R& record, QXmlStreamWriter& writer);

// Visits the members of a container for writing; a list member gives one element per entry.
struct MemberWriter
{
    QXmlStreamWriter& writer;

    template <class R>
    void operator()(const R& member) const
    {
        writeRecord(member, writer);
    }
    template <class R>
    void operator()(const QList<R>& list) const
    {
        for (const R& element : list)
            writeRecord(element, writer);
    }
};

// An optional record that was never given a value is left out; so are empty texts and invalid
// dates, whatever the flags say. A container is never set, so it is written exactly when it is
// not optional.
template <class R>
void writeRecord(const R& record, QXmlStreamWriter& writer)
{
    if constexpr (R::isContainer) {
        if (record.isOptional())
            return;
        writer.writeStartElement(R::elementName());
        if constexpr (R::isRoot)
            writer.writeDefaultNamespace(QString::fromLatin1(SchemaNamespace));
        record.forEachMember(MemberWriter{writer});
        writer.writeEndElement();
    } else {
        using Value = typename R::Value;
        if (record.isOptional() && !record.isSet())
            return;
        const Value value = record.value();
        if constexpr (std::is_same_v<Value, QString>) {
            if (!value.isEmpty())
                writeTextContent(writer, R::elementName(), value);
        } else if constexpr (std::is_same_v<Value, QDate>) {
            if (value.isValid())
                writer.writeTextElement(R::elementName(), dateContent(value));
        } else if constexpr (std::is_same_v<Value, double>) {
            writer.writeTextElement(R::elementName(), decimalContent(value));
        } else if constexpr (std::is_same_v<Value, bool>) {
            writer.writeTextElement(R::elementName(), flagContent(value));
        } else if constexpr (std::is_enum_v<Value>) {
            // An enumeration without code text is still written, empty, after the log entry.
            writer.writeTextElement(R::elementName(), serialize(value));
        } else {
            static_assert(std::is_same_v<Value, qint32>);
            writer.writeTextElement(R::elementName(), QString::number(value));
        }
    }
}

template <class R>
void collectMissingValues(const R& container, const QString& path, QStringList& missing);

// Visits the members of a container beside the presence its member table declares for them.
struct MissingValueFinder
{
    const QList<bool>& declaredOptional;
    const QString& path;
    QStringList& missing;
    mutable int index = 0;

    template <class R>
    void operator()(const R& member) const
    {
        const bool required = !declaredOptional.at(index++);
        const QString at = path + R::elementName();
        if constexpr (R::isContainer) {
            if (!member.isOptional())
                collectMissingValues(member, at + QLatin1Char('/'), missing);
            else if (required)
                missing.append(at);
        } else if (required) {
            using Value = typename R::Value;
            bool absent = member.isOptional() && !member.isSet();
            if constexpr (std::is_same_v<Value, QString>)
                absent = absent || member.value().isEmpty();
            else if constexpr (std::is_same_v<Value, QDate>)
                absent = absent || !member.value().isValid();
            if (absent)
                missing.append(at);
        }
    }
    template <class R>
    void operator()(const QList<R>& list) const
    {
        ++index;
        for (int i = 0; i < list.size(); ++i)
            collectMissingValues(list.at(i), path + R::elementName() + QStringLiteral("[%1]/").arg(i + 1), missing);
    }
};

// The optional marks of a container's member table, in member order (false for a list).
struct DeclaredPresence
{
    QList<bool>& optional;

    template <class R>
    void operator()(const R& member) const
    {
        optional.append(member.isOptional());
    }
    template <class R>
    void operator()(const QList<R>&) const
    {
        optional.append(false);
    }
};

template <class R>
void collectMissingValues(const R& container, const QString& path, QStringList& missing)
{
    QList<bool> declaredOptional;
    R().forEachMember(DeclaredPresence{declaredOptional});
    container.forEachMember(MissingValueFinder{declaredOptional, path, missing});
}

// The paths below the container ("vevo/cim/iranyitoszam", "termek_szolgaltatas_tetelek[2]/
// mertekegys") of the elements its member tables require but the writer leaves out: an empty
// text, an invalid date, a value never given. A file with such a gap fails the schema.
template <class R>
QStringList missingValues(const R& container)
{
    QStringList missing;
    collectMissingValues(container, QString(), missing);
    return missing;
}

} // namespace TB::AuditExport2013

// Code texts of an enumeration, and its serialize overload.
#define TB_AUDIT_CODES(Enum, ...)                                                                                                \
    template <>                                                                                                                  \
    struct EnumCodes<Enum>                                                                                                       \
    {                                                                                                                            \
        static constexpr const char* name = #Enum;                                                                               \
        static constexpr const char* codes[] = {__VA_ARGS__};                                                                    \
        static constexpr int count = int(sizeof codes / sizeof *codes);                                                          \
    };                                                                                                                           \
    inline QString serialize(const Enum& value) { return codeText(value); }

// A simple record of one kind; Base is SimpleRecord<Kind> or EnumerationRecord<Enum>.
#define TB_AUDIT_SIMPLE_(Type, Base, Name)                                                                                       \
    class Type : public Base                                                                                                     \
    {                                                                                                                            \
        using Inherited = Base;                                                                                                  \
                                                                                                                                 \
    public:                                                                                                                      \
        using Inherited::Inherited;                                                                                              \
        static QString elementName() { return QStringLiteral(Name); }                                                            \
    };                                                                                                                           \
    inline void write##Type(const Type& record, QXmlStreamWriter& writer) { writeRecord(record, writer); }

#define TB_AUDIT_TEXT(Type, Name) TB_AUDIT_SIMPLE_(Type, SimpleRecord<TextKind>, Name)
#define TB_AUDIT_DECIMAL(Type, Name) TB_AUDIT_SIMPLE_(Type, SimpleRecord<DecimalKind>, Name)
#define TB_AUDIT_DATE(Type, Name) TB_AUDIT_SIMPLE_(Type, SimpleRecord<DateKind>, Name)
#define TB_AUDIT_FLAG(Type, Name) TB_AUDIT_SIMPLE_(Type, SimpleRecord<FlagKind>, Name)
#define TB_AUDIT_INTEGER(Type, Name) TB_AUDIT_SIMPLE_(Type, SimpleRecord<IntegerKind>, Name)
#define TB_AUDIT_ENUMERATION(Type, Name) TB_AUDIT_SIMPLE_(Type, EnumerationRecord<Type##_Enum>, Name)

// A container record: TB_AUDIT_CONTAINER, then one TB_AUDIT_MEMBER or TB_AUDIT_LIST per line in
// the order of the elements in the file, then TB_AUDIT_CONTAINER_END. Each member line declares
// the field, its getter (the given name), its setter (set + type name), for a list also the
// append operation (add + type name), and its place in forEachMember.
#define TB_AUDIT_CONTAINER_(Type, Name, Root)                                                                                    \
    class Type                                                                                                                   \
    {                                                                                                                            \
    public:                                                                                                                      \
        static constexpr bool isContainer = true;                                                                                \
        static constexpr bool isRoot = Root;                                                                                     \
        static QString elementName() { return QStringLiteral(Name); }                                                            \
        bool isSet() const { return false; }                                                                                     \
        void setOptional(const bool& optional) { m_optional = optional; }                                                        \
        bool isOptional() const { return m_optional; }                                                                           \
                                                                                                                                 \
    private:                                                                                                                     \
        bool m_optional = false;                                                                                                 \
        enum : int { tbFirstLine_ = __LINE__ };                                                                                  \
        template <int Line, class S, class V>                                                                                    \
        static void tbVisit_(std::integral_constant<int, Line>, S&, V&)                                                          \
        {                                                                                                                        \
        }                                                                                                                        \
                                                                                                                                 \
    public:

#define TB_AUDIT_CONTAINER(Type, Name) TB_AUDIT_CONTAINER_(Type, Name, false)
// The root element, which declares the schema's namespace as the default namespace.
#define TB_AUDIT_ROOT(Type, Name) TB_AUDIT_CONTAINER_(Type, Name, true)

// The field of a member (initialised by the further arguments), its getter and its place in
// forEachMember, which is the line of the member's declaration.
#define TB_AUDIT_FIELD_(FieldType, getter, ...)                                                                                  \
private:                                                                                                                         \
    FieldType m_##getter __VA_ARGS__;                                                                                            \
    template <class S, class V>                                                                                                  \
    static void tbVisit_(std::integral_constant<int, __LINE__>, S& self, V& visitor)                                             \
    {                                                                                                                            \
        visitor(self.m_##getter);                                                                                                \
    }                                                                                                                            \
                                                                                                                                 \
public:                                                                                                                          \
    FieldType getter() const { return m_##getter; }

#define TB_AUDIT_MEMBER(Type, getter, presence)                                                                                  \
    TB_AUDIT_FIELD_(Type, getter, = memberDefault<Type>(presence))                                                               \
    void set##Type(const Type& value) { m_##getter = value; }

#define TB_AUDIT_LIST(Type, getter)                                                                                              \
    TB_AUDIT_FIELD_(QList<Type>, getter)                                                                                         \
    void set##Type(const QList<Type>& list) { m_##getter = list; }                                                               \
    void add##Type(const Type& element) { m_##getter.append(element); }

// Closes the class; forEachMember calls the visitor with each member (a record, or the QList of
// a list member) in member order.
#define TB_AUDIT_CONTAINER_END(Type)                                                                                             \
public:                                                                                                                          \
    template <class V>                                                                                                           \
    void forEachMember(V&& visitor) const                                                                                        \
    {                                                                                                                            \
        tbVisitAll_(*this, visitor, std::make_integer_sequence<int, __LINE__ - tbFirstLine_>{});                                 \
    }                                                                                                                            \
    template <class V>                                                                                                           \
    void forEachMember(V&& visitor)                                                                                              \
    {                                                                                                                            \
        tbVisitAll_(*this, visitor, std::make_integer_sequence<int, __LINE__ - tbFirstLine_>{});                                 \
    }                                                                                                                            \
                                                                                                                                 \
private:                                                                                                                         \
    template <class S, class V, int... Offset>                                                                                   \
    static void tbVisitAll_(S& self, V& visitor, std::integer_sequence<int, Offset...>)                                          \
    {                                                                                                                            \
        (tbVisit_(std::integral_constant<int, tbFirstLine_ + Offset>{}, self, visitor), ...);                                    \
    }                                                                                                                            \
    }                                                                                                                            \
    ;                                                                                                                            \
    inline void write##Type(const Type& record, QXmlStreamWriter& writer) { writeRecord(record, writer); }

// A container with the members of another under its own element name.
#define TB_AUDIT_CONTAINER_LIKE(Type, Other, Name)                                                                               \
    class Type : public Other                                                                                                    \
    {                                                                                                                            \
    public:                                                                                                                      \
        static QString elementName() { return QStringLiteral(Name); }                                                            \
    };                                                                                                                           \
    inline void write##Type(const Type& record, QXmlStreamWriter& writer) { writeRecord(record, writer); }
