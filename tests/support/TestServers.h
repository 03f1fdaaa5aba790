#pragma once

// The local SMTP servers and the tax authority stand-in that scripts/netservers.sh starts:
// their addresses come from TB_* variables, and their certificates from a test CA that the
// tests add to the trusted CAs here (verification stays on).

#include "WaitLimit.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QSemaphore>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QtGlobal>
#include <functional>

namespace TestServers {

inline QString env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

// The reason to skip when the variables are missing (a plain ctest without the script).
inline QString missing(std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (qEnvironmentVariableIsEmpty(name))
            return QStringLiteral("%1 is not set: run the tests through scripts/test.sh, or "
                                  "\"source scripts/netservers.sh start\" first")
                .arg(QLatin1String(name));
    }
    return QString();
}

// Adds (true) or removes (false) the test CA in the default SSL configuration, which every new
// socket and network request copies.
inline bool trustTestCa(bool trust = true)
{
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(env("TB_TEST_CA"));
    if (ca.isEmpty())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> certificates = configuration.caCertificates();
    for (const QSslCertificate& certificate : ca) {
        certificates.removeAll(certificate);
        if (trust)
            certificates.append(certificate);
    }
    configuration.setCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

// The record the local mail server wrote (before it accepted the message) for the first message
// that matches; empty when none arrived.
using MessageMatch = std::function<bool(const QJsonObject&)>;
inline QJsonObject receivedMessage(const MessageMatch& matches)
{
    const QDir dir(env("TB_SMTP_MAILDIR"));
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
        if (matches(record))
            return record;
    }
    return QJsonObject();
}

// The message itself, as the local mail server received it, of the first record that matches;
// empty when none arrived.
inline QByteArray receivedMail(const MessageMatch& matches)
{
    const QDir dir(env("TB_SMTP_MAILDIR"));
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile record(dir.filePath(name));
        if (!record.open(QIODevice::ReadOnly) || !matches(QJsonDocument::fromJson(record.readAll()).object()))
            continue;
        // Written before its record.
        QFile message(dir.filePath(name.chopped(5) + QStringLiteral(".eml")));
        return message.open(QIODevice::ReadOnly) ? message.readAll() : QByteArray();
    }
    return QByteArray();
}

// The same for a message that the program sends while the event loop runs: waits until it has
// arrived (empty when it never does).
inline QJsonObject awaitMessage(const MessageMatch& matches)
{
    QJsonObject record;
    for (QDeadlineTimer limit(kWaitLimitMs); (record = receivedMessage(matches)).isEmpty() && !limit.hasExpired();)
        QTest::qWait(50);
    return record;
}

inline MessageMatch subjectIs(const QString& subject)
{
    return [subject](const QJsonObject& record) { return record.value(QStringLiteral("subject")).toString() == subject; };
}

inline MessageMatch subjectContains(const QString& marker)
{
    return [marker](const QJsonObject& record) { return record.value(QStringLiteral("subject")).toString().contains(marker); };
}

inline MessageMatch sentTo(const QString& recipient)
{
    return [recipient](const QJsonObject& record) { return record.value(QStringLiteral("to")).toArray().contains(recipient); };
}

// A server that takes connections and never answers; connections() counts those taken, waiting
// a moment for late ones.
struct SilentServer
{
    QTcpServer server;
    SilentServer() { server.listen(QHostAddress::LocalHost); }
    int port() const { return int(server.serverPort()); }
    int connections()
    {
        int count = 0;
        do {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                ++count;
                socket->abort();
                delete socket;
            }
        } while (server.waitForNewConnection(200));
        return count;
    }
};

// A listener on a thread of its own that records every connection and byte it receives, and
// answers each request with an empty "200 OK", so that a client that did send one does not wait
// for it. Whatever was sent has arrived by the time the client has its answer.
class RecordingListener : public QThread
{
public:
    RecordingListener()
    {
        start();
        ready.acquire();
    }
    ~RecordingListener() override
    {
        quit();
        wait();
    }
    quint16 port() const { return listening; }
    int connections()
    {
        QMutexLocker lock(&mutex);
        return accepted;
    }
    QByteArray received()
    {
        QMutexLocker lock(&mutex);
        return bytes;
    }

protected:
    void run() override
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        listening = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [this, &server] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                {
                    QMutexLocker lock(&mutex);
                    ++accepted;
                }
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray arrived = socket->readAll();
                    QMutexLocker lock(&mutex);
                    bytes += arrived;
                    if (bytes.contains("\r\n\r\n")) {
                        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                        socket->disconnectFromHost();
                    }
                });
            }
        });
        ready.release();
        exec();
    }

private:
    QSemaphore ready;
    QMutex mutex;
    quint16 listening = 0;
    int accepted = 0;
    QByteArray bytes;
};

} // namespace TestServers
