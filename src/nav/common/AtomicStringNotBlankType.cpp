/*
 * Cleans text and bounds its length before the base stores it. setValue runs normalizeText, then
 * the removal of forbidden characters, then truncated. The two static helpers keep no state, so
 * CryptoType also uses them for its digest and algorithm name.
 */
#include "nav/common/AtomicStringNotBlankType.h"

namespace NAVCOMMON {

AtomicStringNotBlankType::AtomicStringNotBlankType(int maxLength) : m_maxLength(maxLength) {}

AtomicStringNotBlankType& AtomicStringNotBlankType::operator=(const AtomicStringNotBlankType& other)
{
    if (this != &other) {
        CommonBase::operator=(other);
        m_maxLength = other.m_maxLength;
    }
    return *this;
}

void AtomicStringNotBlankType::setValue(const QString& text)
{
    // Cut before trimming: leading blanks count against the length.
    const QString clean = XML::removeForbiddenCharacters(normalizeText(text, QLatin1Char(' ')));
    CommonBase::setValue(truncated(clean, m_maxLength));
}

QString AtomicStringNotBlankType::normalizeText(const QString& text, const QChar& replacement)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    const QChar* data = text.constData();
    while (i < size) {
        const char16_t c = data[i].unicode();
        if (c == u'\0' || c == u'\r' || c == u'\n' || c == u'\t')
            break;
        ++i;
    }
    // Text with none of the four control characters goes back as it came, without building a new
    // string.
    if (i == size)
        return text;
    QString result;
    result.reserve(size);
    result.append(data, i);
    for (; i < size; ++i) {
        const char16_t c = data[i].unicode();
        // Dropping CR turns "a\r\nb" into "a b", with one blank and not two.
        if (c == u'\0' || c == u'\r')
            continue;
        result.append(c == u'\n' || c == u'\t' ? replacement : data[i]);
    }
    return result;
}

QString AtomicStringNotBlankType::truncated(const QString& text, int maxLength)
{
    // A negative limit means no limit. size() counts UTF-16 units, which are never fewer than the
    // code points, so a text that passes here needs no walk.
    if (maxLength < 0 || text.size() <= maxLength)
        return text;
    qsizetype units = 0;
    for (int kept = 0; kept < maxLength && units < text.size(); ++kept) {
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size() && text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
}

} // namespace NAVCOMMON
