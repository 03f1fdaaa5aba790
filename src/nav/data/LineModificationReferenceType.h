#pragma once

#include "nav/data/DataLeaves.h"

namespace NAVDATA {

// Which line of the modified invoice a line of a modification changes, and how (LineOperation).
class LineModificationReferenceType : public XML::ComplexType<LineModificationReferenceType, DataBase>
{
    TB_XML_NAME("lineModificationReference")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(LineNumberReference, lineNumberReference, setLineNumberReference, XML::Required)
    TB_XML_MEMBER(LineOperationType, lineOperation, setLineOperation, XML::Required)
    TB_XML_COMPLEX_END
};

// The numbers of other lines of the same invoice that a line refers to.
class ReferencesToOtherLinesType : public XML::ComplexType<ReferencesToOtherLinesType, DataBase>
{
    TB_XML_NAME("referencesToOtherLines")
    TB_XML_COMPLEX_BEGIN
    TB_XML_MEMBER(XML::BaseNodeList<ReferenceToOtherLine>, referenceToOtherLine, setReferenceToOtherLine, XML::Required)
    TB_XML_COMPLEX_END
};

} // namespace NAVDATA
