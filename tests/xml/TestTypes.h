#pragma once

// Small complex types that exercise the framework the way the schema classes use it: a required
// and an optional leaf, a wrapper list, a bare list, an extended type and a document root.

#include "nav/base/BaseSimpleTypes.h"
#include "nav/common/AtomicStringNotBlankType.h"
#include "nav/data/DataBase.h"
#include "xml/BaseNodeListContainer.h"
#include "xml/Boolean.h"

namespace TSTXML {

inline constexpr XML::Schema tbSchema = XML::Schema::Data;

TB_XML_LEAF(Code, NAVCOMMON::SimpleText50NotBlankType, "code")
TB_XML_LEAF(Amount, NAVBASE::MonetaryType, "amount")
TB_XML_LEAF(Flag, XML::Boolean, "flag")
TB_XML_LEAF(Note, NAVCOMMON::SimpleText50NotBlankType, "note")
TB_XML_LEAF(Total, NAVBASE::MonetaryType, "total")
TB_XML_LEAF(Remark, NAVCOMMON::SimpleText50NotBlankType, "remark")

class ItemType : public XML::ComplexType<ItemType, NAVDATA::DataBase>
{
    TB_XML_NAME("item")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(Code, code, setCode, XML::Required)
    TB_XML_MEMBER(Amount, amount, setAmount, XML::Optional)
    TB_XML_COMPLEX_END
};

class ItemsType : public XML::BaseNodeListContainer<ItemType>
{
public:
    ItemsType() : BaseNodeListContainer(QStringLiteral("items"), tbSchema) {}
};

class HolderType : public XML::ComplexType<HolderType, NAVDATA::DataBase>
{
    TB_XML_NAME("holder")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(Code, code, setCode, XML::Required)
    TB_XML_MEMBER(Flag, flag, setFlag, XML::Optional)
    TB_XML_MEMBER(ItemsType, items, setItems, XML::Optional)
    TB_XML_MEMBER(XML::BaseNodeList<Note>, notes, setNotes, XML::Optional)
    TB_XML_MEMBER(Total, total, setTotal, XML::Required.inSchema(XML::Schema::Common))
    TB_XML_COMPLEX_END
};

// A holder extended by one member, as the schema's extension types are.
class ExtendedHolderType : public XML::ComplexType<ExtendedHolderType, HolderType>
{
    TB_XML_NAME("extendedHolder")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(Remark, remark, setRemark, XML::Optional.inSchema(XML::Schema::Base))
    TB_XML_COMPLEX_END
};

// A document root: declares its namespaces before its start tag.
class RootType : public XML::ComplexType<RootType, NAVDATA::DataBase>
{
    TB_XML_NAME("Root")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(HolderType, holder, setHolder, XML::Required)
    TB_XML_MEMBER(Code, code, setCode, XML::Optional.inSchema(XML::Schema::Common))
    TB_XML_COMPLEX_END

public:
    void writeElement(QXmlStreamWriter& writer) override
    {
        if (isOptional() && !isSet())
            return;
        XML::writeNamespaceDeclarations(writer, XML::Schema::Data, {XML::Schema::Common});
        ComplexType::writeElement(writer);
    }
};

} // namespace TSTXML
