/*
 * Reads, keeps and writes a digest together with its algorithm name. The digest is the base's text
 * and the name sits in m_cryptoType; both pass through cleaned on their way in, from a document or
 * from a caller.
 */
#include "nav/common/CryptoType.h"

#include "nav/common/AtomicStringNotBlankType.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace NAVCOMMON {

namespace {
// The schema bounds the digest text to 512 and the algorithm name to 50 characters.
constexpr int kDigestLength = 512;
constexpr int kNameLength = 50;

QString cleaned(const QString& text, int maxLength)
{
    // The cut comes before the trim, so leading blanks use up length here as well.
    const QString clean = XML::removeForbiddenCharacters(AtomicStringNotBlankType::normalizeText(text, QLatin1Char(' ')));
    return AtomicStringNotBlankType::truncated(clean, maxLength).trimmed();
}

const QString& attributeName()
{
    static const QString name = QStringLiteral("cryptoType");
    return name;
}
}

void CryptoType::setCryptoType(const QString& name) { m_cryptoType = cleaned(name, kNameLength); }

void CryptoType::fromDomElement(const QDomElement& element)
{
    requireElementName(element);
    setValue(element.text());
    // A missing attribute reads as an empty name, which leaves the element unset even when it has
    // a digest.
    setCryptoType(element.attribute(attributeName()));
}

void CryptoType::writeContent(QXmlStreamWriter& writer)
{
    // The attribute has to come first: QXmlStreamWriter takes attributes only directly after the
    // start element, before any characters.
    writer.writeAttribute(attributeName(), m_cryptoType);
    const QString text = value();
    if (!text.isEmpty())
        writer.writeCharacters(text);
}

void CryptoType::setValue(const QString& text) { CommonBase::setValue(cleaned(text, kDigestLength)); }

void CryptoType::clear()
{
    m_cryptoType.clear();
    CommonBase::clear();
}

bool CryptoType::isSet() const { return !m_cryptoType.isEmpty() && CommonBase::isSet(); }

QString CryptoType::elementName() const { return attributeName(); }

} // namespace NAVCOMMON
