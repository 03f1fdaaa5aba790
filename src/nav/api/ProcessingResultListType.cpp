/*
 * Adds the request version to the inherited list handling: writing puts it after the items, and
 * reading finds it in a second walk over the same children.
 */
#include "nav/api/ProcessingResultListType.h"

namespace NAVAPI {

void ProcessingResultListType::writeItems(QXmlStreamWriter& writer)
{
    BaseNodeListContainer::writeItems(writer);
    OriginalRequestVersionType version(m_originalRequestVersion);
    // Set on a copy, so the element goes out in this list's namespace while the member stays
    // unchanged.
    version.setNamespaceUri(namespaceUri());
    version.writeElement(writer);
}

void ProcessingResultListType::fromDomElement(const QDomElement& element)
{
    BaseNodeListContainer::fromDomElement(element);
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (m_originalRequestVersion.matchesElementName(child.tagName()))
            m_originalRequestVersion.fromDomElement(child);
    }
}

} // namespace NAVAPI
