/*
 * Keeps a UTC time and its text in step: setDateTime stores both, and assignment, setValue and
 * fromDomElement all end there. The date half is left to GenericDateType's parse and format, and
 * the digits of the time to its digitsAt. Reading a document is stricter than setValue: a
 * malformed text that is not blank throws before the element changes its value.
 */
#include "nav/common/GenericTimestampType.h"

#include "nav/common/GenericDateType.h"
#include "xml/DocumentReader.h"

#include <QDomElement>
#include <QTimeZone>
#include <QXmlStreamWriter>

namespace NAVCOMMON {

namespace {
// Overwrites width characters that must already exist in text, from the right and padded with
// zeros: 7 at width 3 gives "007".
void putDigits(QString& text, int at, int value, int width)
{
    for (int i = at + width - 1; i >= at; --i, value /= 10)
        text[i] = QLatin1Char(char('0' + value % 10));
}
}

GenericTimestampType& GenericTimestampType::operator=(const GenericTimestampType& other)
{
    if (this != &other) {
        CommonBase::operator=(other);
        setDateTime(other.m_dateTime);
    }
    return *this;
}

void GenericTimestampType::setDateTime(const QDateTime& dateTime)
{
    m_dateTime = dateTime.isValid() ? dateTime.toUTC() : QDateTime();
    // The year is checked after the change to UTC, since that can cross a year's end: 9999-12-31
    // 23:30 at UTC-1 falls in year 10000 and is dropped.
    if (m_dateTime.isValid() && (m_dateTime.date().year() < 1 || m_dateTime.date().year() > 9999))
        m_dateTime = QDateTime();
    CommonBase::setValue(format(m_dateTime));
}

void GenericTimestampType::fromDomElement(const QDomElement& element)
{
    requireElementName(element);
    // A document whose timestamp is none does not fit the schema: it is refused like any other
    // that does not, rather than read with the element left unset. An empty element is how an
    // unset one is written.
    const QString text = element.text();
    const QDateTime dateTime = parse(text);
    if (!dateTime.isValid() && !text.trimmed().isEmpty())
        XML::throwReadError(QStringLiteral("'%1' is no timestamp of the form yyyy-MM-ddTHH:mm:ss.sssZ (element '%2').")
                                .arg(text.left(64), element.localName()),
                            element.lineNumber(), element.columnNumber());
    setDateTime(dateTime);
}

void GenericTimestampType::writeContent(QXmlStreamWriter& writer)
{
    if (m_dateTime.isValid())
        writer.writeCharacters(format(m_dateTime));
}

void GenericTimestampType::setValue(const QString& text) { setDateTime(parse(text)); }

bool GenericTimestampType::isSet() const { return CommonBase::isSet(); }

void GenericTimestampType::clear()
{
    m_dateTime = QDateTime();
    CommonBase::clear();
}

QDateTime GenericTimestampType::parse(QStringView text)
{
    text = text.trimmed();
    // yyyy-MM-ddTHH:mm:ss, then optionally '.' and 1 to 3 digits, then Z.
    if (text.size() < 20 || text.back() != u'Z' || text[10] != u'T' || text[13] != u':' || text[16] != u':')
        return QDateTime();
    const QDate date = GenericDateType::parse(text.left(10));
    const int hour = GenericDateType::digitsAt(text, 11, 2);
    const int minute = GenericDateType::digitsAt(text, 14, 2);
    const int second = GenericDateType::digitsAt(text, 17, 2);
    int millisecond = 0;
    // "2024-05-01T10:20:30.5Z" has 22 characters, so one fraction digit. Its 5 means tenths and is
    // scaled to 500 milliseconds below. A point without digits gives 0 and is refused; the
    // 20-character form does not use this number.
    const qsizetype fractionDigits = text.size() - 21; // after "ss." and before "Z"
    if (text.size() == 20) {
        millisecond = 0;
    } else if (text[19] == u'.' && fractionDigits >= 1 && fractionDigits <= 3) {
        millisecond = GenericDateType::digitsAt(text, 20, fractionDigits);
        for (qsizetype i = fractionDigits; i < 3 && millisecond >= 0; ++i)
            millisecond *= 10;
    } else {
        return QDateTime();
    }
    if (!date.isValid() || hour < 0 || minute < 0 || second < 0 || millisecond < 0)
        return QDateTime();
    const QTime time(hour, minute, second, millisecond);
    // QTime refuses values out of range, such as hour 24 or second 60, which the digit checks let
    // through.
    if (!time.isValid())
        return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

QString GenericTimestampType::format(const QDateTime& dateTime)
{
    if (!dateTime.isValid())
        return QString();
    // Callers may pass a time in any zone, and the text ends in Z, so it is converted first.
    const QDateTime utc = dateTime.toUTC();
    QString text = GenericDateType::format(utc.date());
    if (text.isEmpty())
        return text;
    const QTime time = utc.time();
    // The appended pattern supplies the T, colons, point and Z; the calls below overwrite just its
    // zeros, at positions counted from the start of the whole text.
    text.append(QStringLiteral("T00:00:00.000Z"));
    putDigits(text, 11, time.hour(), 2);
    putDigits(text, 14, time.minute(), 2);
    putDigits(text, 17, time.second(), 2);
    putDigits(text, 20, time.msec(), 3);
    return text;
}

} // namespace NAVCOMMON
