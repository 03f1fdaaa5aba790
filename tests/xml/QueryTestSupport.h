#pragma once

// Shared by the tests of the query operations: fixture files, filled request envelopes, writing
// and reading helpers.

#include "TestPaths.h"
#include "XmlTestUtil.h"
#include "nav/api/BasicOnlineInvoiceRequestType.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QMap>
#include <QStringList>
#include <QTest>
#include <QXmlParseException>
#include <QtDebug>
#include <memory>

namespace QueryTest {

// A hand-made answer below tests/data/nav.
inline QString fixturePath(const QString& name) { return QDir(TestPaths::testDataDir() + QStringLiteral("/nav")).filePath(name); }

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

// An answer of the operation read from text; what the reader refused is logged.
template <class Response>
Response readAnswer(const QString& text)
{
    Response response;
    const QString failure = readFailure(response, text);
    if (!failure.isEmpty())
        qWarning("%s", qPrintable(failure));
    return response;
}

// What a test takes out of an answer: its values by path.
using Values = QMap<QString, QString>;

// The columns of a table of answer files, value paths and the values expected there ...
inline void addAnswerValueColumns()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
}

// ... and the test of a row: the answer read from the file holds the value at the path.
template <class Response>
void compareAnswerValue(Values (*valuesOf)(const Response&))
{
    QFETCH(QString, file);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const Values v = valuesOf(readAnswer<Response>(fixture(file)));
    QVERIFY2(v.contains(path), qPrintable(path));
    QCOMPARE(v.value(path), expected);
}

} // namespace QueryTest
