#pragma once

// Shared by the tests of the query operations: fixture files, filled request envelopes, writing
// and reading helpers.

#include "XmlTestUtil.h"
#include "nav/api/BasicOnlineInvoiceRequestType.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QStringList>
#include <QXmlParseException>
#include <memory>

namespace QueryTest {

// A hand-made answer below tests/data/nav.
inline QString fixturePath(const QString& name) { return QDir(QStringLiteral(TB_NAV_FIXTURES)).filePath(name); }

inline QString fixture(const QString& name) { return XmlTestUtil::readText(fixturePath(name)); }

// Requests are sent standalone, answers are stored without the declaration's standalone flag.
inline QString written(XML::BaseXMLType& object, bool standalone = false)
{
    QString text;
    object.saveToString(&text, standalone);
    return text;
}

template <class Leaf>
Leaf leaf(const QString& text)
{
    Leaf l;
    l.setValue(text);
    return l;
}

template <class Crypto>
Crypto digest(const QString& algorithm, QChar fill)
{
    Crypto c;
    c.setValue(QString(128, fill));
    c.setCryptoType(algorithm);
    return c;
}

// The envelope as the service client fills it before the operation's own members.
template <class Request>
Request filledRequest()
{
    Request request;
    NAVCOMMON::BasicHeaderType header;
    header.setRequestId(leaf<NAVCOMMON::RequestId>(QStringLiteral("RID000000000001")));
    NAVCOMMON::Timestamp timestamp;
    timestamp.setDateTime(QDateTime(QDate(2024, 3, 5), QTime(9, 30, 15, 120), Qt::UTC));
    header.setTimestamp(timestamp);
    request.setHeader(header);
    request.setSoftware(NAVAPI::SoftwareType());
    NAVCOMMON::UserHeaderType user;
    user.setLogin(leaf<NAVCOMMON::Login>(QStringLiteral("techuser01")));
    user.setPasswordHash(digest<NAVCOMMON::PasswordHash>(QStringLiteral("SHA-512"), QLatin1Char('A')));
    user.setTaxNumber(leaf<NAVCOMMON::TaxNumber>(QStringLiteral("11111111")));
    user.setRequestSignature(digest<NAVCOMMON::RequestSignature>(QStringLiteral("SHA3-512"), QLatin1Char('B')));
    request.setUser(user);
    return request;
}

// Local names of the root's child elements, in document order.
inline QStringList rootChildren(const QString& xml)
{
    QDomDocument document;
    document.setContent(xml, true);
    QStringList names;
    for (QDomElement e = document.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names.append(e.localName());
    return names;
}

// Reads text into object; the message of the exception thrown, empty when none was.
inline QString readFailure(XML::BaseXMLType& object, const QString& text)
{
    try {
        object.fromXml(text);
    } catch (QXmlParseException* e) {
        std::unique_ptr<QXmlParseException> owned(e);
        return owned->message();
    }
    return QString();
}

} // namespace QueryTest
