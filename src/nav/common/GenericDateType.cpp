/*
 * Keeps a date and its text in step. Text from a document or a caller goes through parse to
 * setDate, which stores the date and gives the base a freshly formatted text. The static parse,
 * format and digitsAt also serve GenericTimestampType.
 */
#include "nav/common/GenericDateType.h"

#include <QDomElement>
#include <QXmlStreamWriter>

namespace NAVCOMMON {

int GenericDateType::digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    // The caller checks that from + count lies within the text. Up to nine digits fit the int.
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

GenericDateType& GenericDateType::operator=(const GenericDateType& other)
{
    if (this != &other) {
        CommonBase::operator=(other);
        setDate(other.m_date);
    }
    return *this;
}

void GenericDateType::setDate(const QDate& date)
{
    // Only four-digit years have the schema's form.
    m_date = date.isValid() && date.year() >= 1 && date.year() <= 9999 ? date : QDate();
    // An invalid date formats to an empty text, so a refused date also wipes the former text.
    CommonBase::setValue(format(m_date));
}

void GenericDateType::fromDomElement(const QDomElement& element)
{
    requireElementName(element);
    setValue(element.text());
}

void GenericDateType::writeContent(QXmlStreamWriter& writer)
{
    if (m_date.isValid())
        writer.writeCharacters(format(m_date));
}

void GenericDateType::setValue(const QString& text) { setDate(parse(text)); }

bool GenericDateType::isSet() const { return CommonBase::isSet(); }

void GenericDateType::clear()
{
    m_date = QDate();
    CommonBase::clear();
}

QDate GenericDateType::parse(QStringView text)
{
    text = text.trimmed();
    // xs:date as the schemas use it: yyyy-MM-dd, the common schema's form with a trailing Z too.
    if (text.size() == 11 && text.back() == u'Z')
        text.chop(1);
    if (text.size() != 10 || text[4] != u'-' || text[7] != u'-')
        return QDate();
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return QDate();
    // QDate itself turns impossible days such as 2023-02-30 into an invalid date.
    return QDate(year, month, day);
}

QString GenericDateType::format(const QDate& date)
{
    if (!date.isValid())
        return QString();
    QString text(10, QLatin1Char('0'));
    // Fills the digits from the right, so year 987 becomes "0987". A value wider than its field
    // would lose its leading digits, which is why setDate bounds the year.
    auto put = [&text](int at, int value, int width) {
        for (int i = at + width - 1; i >= at; --i, value /= 10)
            text[i] = QLatin1Char(char('0' + value % 10));
    };
    put(0, date.year(), 4);
    text[4] = QLatin1Char('-');
    put(5, date.month(), 2);
    text[7] = QLatin1Char('-');
    put(8, date.day(), 2);
    return text;
}

} // namespace NAVCOMMON
