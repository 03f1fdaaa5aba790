#include "nav/data/DummyType.h"

#include <QDomElement>

namespace NAVDATA {

void DummyType::fromDomElement(const QDomElement& element)
{
    // Of its own namespace (none, unless a holder gave it one) or of the authority's.
    const bool ownNamespace = element.namespaceURI() == namespaceUri();
    if (ownNamespace && element.localName() != elementName())
        XML::throwNameMismatch(elementName(), element.nodeName());
    if (!ownNamespace)
        requireElementName(element);
    // The children are passed over unread.
}

void DummyType::writeContent(QXmlStreamWriter&) {}

bool DummyType::isSet() const { return XML::BaseXMLType::isSet(); }

QString DummyType::elementName() const { return QStringLiteral("dummy"); }

} // namespace NAVDATA
