#pragma once

#include "nav/common/CommonBase.h"

#include <QDate>

namespace NAVCOMMON {

// A calendar date, written "yyyy-MM-dd". A text that is no such date (or an impossible one)
// leaves the element unset with an empty text.
class GenericDateType : public CommonBase
{
public:
    GenericDateType() = default;
    GenericDateType(const GenericDateType& other) = default;
    GenericDateType& operator=(const GenericDateType& other);

    void setDate(const QDate& date);
    QDate date() const { return m_date; }

    void fromDomElement(const QDomElement& element) override;
    void writeContent(QXmlStreamWriter& writer) override;
    // Reads the text as a date, so the typed value and the text never disagree.
    void setValue(const QString& text) override;
    bool isSet() const override;
    void clear() override;

    static QDate parse(QStringView text);
    static QString format(const QDate& date);
    // The number written by the count digits from position from, or -1 where one is no digit.
    static int digitsAt(QStringView text, qsizetype from, qsizetype count);

private:
    QDate m_date;
};

} // namespace NAVCOMMON
