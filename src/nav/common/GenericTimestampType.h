#pragma once

#include "nav/common/CommonBase.h"

#include <QDateTime>

namespace NAVCOMMON {

// A point in time, kept in UTC and written "yyyy-MM-ddTHH:mm:ss.zzzZ". Read as the schema
// allows: 0 to 3 digits of fraction and the trailing Z. An element of a document with any other
// text is refused (the reader's exception), an empty one read as unset; setValue with any other
// text leaves the element unset with an empty text.
class GenericTimestampType : public CommonBase
{
public:
    GenericTimestampType() = default;
    GenericTimestampType(const GenericTimestampType& other) = default;
    GenericTimestampType& operator=(const GenericTimestampType& other);

    void setDateTime(const QDateTime& dateTime);
    QDateTime dateTime() const { return m_dateTime; }

    void fromDomElement(const QDomElement& element) override;
    void writeContent(QXmlStreamWriter& writer) override;
    // Reads the text as a timestamp, so the typed value and the text never disagree.
    void setValue(const QString& text) override;
    bool isSet() const override;
    void clear() override;

    static QDateTime parse(QStringView text);
    static QString format(const QDateTime& dateTime);

private:
    QDateTime m_dateTime;
};

} // namespace NAVCOMMON
