#pragma once

#include "xml/BaseXMLType.h"

namespace NAVDATA {

// An empty element "dummy" of no namespace, without members: it writes an empty element and,
// reading, takes its name and passes over whatever it holds. Nothing of the program holds it.
class DummyType : public XML::BaseXMLType
{
public:
    void fromDomElement(const QDomElement& element) override;
    void writeContent(QXmlStreamWriter& writer) override;
    bool isSet() const override;
    QString elementName() const override;
};

} // namespace NAVDATA
