#pragma once

// The test side of the tax authority stand-in (tests/navstandin): its control endpoints, its
// ledger of received requests and its transactions, and the accounts it knows. Every call is
// scoped to the technical user given to setLogin, so test executables running at once do not
// disturb each other.

#include "TestPaths.h"
#include "TestServers.h"

#include "TB/foundation/Settings.h"
#include "TB/reporting/NAVOnlineCommunicator.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>

class NavStandIn
{
public:
    static QString url() { return TestServers::env("TB_NAVSTANDIN_URL"); }

    // The accounts of tests/data/navstandin/accounts.json (login, password, keys, taxpayer id).
    static QJsonObject account(int index)
    {
        QFile file(TestPaths::testDataDir() + QStringLiteral("/navstandin/accounts.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).array().at(index).toObject();
    }

    // The account as the settings' access of one service (testService) or of both.
    static void setAccess(TB::Settings& target, const QJsonObject& account, std::initializer_list<bool> services = {false, true})
    {
        using Part = TB::Settings::CredentialPart;
        const auto text = [&account](const char* name) { return account.value(QLatin1String(name)).toString(); };
        for (const bool test : services) {
            target.setReportingCredential(test, Part::TechnicalUser, text("login"));
            target.setReportingCredential(test, Part::Password, text("password"));
            target.setReportingCredential(test, Part::SigningKey, text("signingKey"));
            target.setReportingCredential(test, Part::ExchangeKey, text("exchangeKey"));
        }
    }

    // Makes the client speak to the stand-in as the account's technical user (of both services),
    // for a company whose tax number begins with the account's taxpayer id.
    static void useAccount(const QJsonObject& account, int transferTimeout = 5000, int requestDeadline = 60000)
    {
        const auto text = [&account](const char* name) { return account.value(QLatin1String(name)).toString(); };
        TB::settings.taxNumber = text("taxpayerId") + QStringLiteral("-2-41");
        setAccess(TB::settings, account);
        TB::NAVOnlineConfiguration configuration;
        // Without its final "/": the client adds it.
        configuration.testRoot = url().chopped(1);
        configuration.transferTimeout = transferTimeout;
        configuration.requestDeadline = requestDeadline;
        TB::NAVOnlineCommunicator::setConfiguration(configuration);
    }

    // Points the client's test service at a port of 127.0.0.1 that was free a moment ago, so that
    // the connection is refused at once; answers the port.
    static quint16 useClosedPort()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost))
            return 0;
        const quint16 port = probe.serverPort();
        probe.close();
        TB::NAVOnlineConfiguration configuration = TB::NAVOnlineCommunicator::configuration();
        configuration.testRoot = QStringLiteral("https://127.0.0.1:%1/").arg(port);
        TB::NAVOnlineCommunicator::setConfiguration(configuration);
        return port;
    }

    void setLogin(const QString& technicalUser) { login = technicalUser; }
    QString user() const { return login; }

    bool reset() { return control(QStringLiteral("reset"), QJsonObject()); }
    // {"kind", "operation", "count", "process", ...}: see tests/navstandin/navstandin.py.
    bool addFault(const QJsonObject& fault) { return control(QStringLiteral("fault"), fault); }
    bool setRandomFaults(const QJsonObject& mode) { return control(QStringLiteral("random"), mode); }
    // {"receivedSeconds", "processingSeconds", "tokenValiditySeconds"}
    bool configure(const QJsonObject& values) { return control(QStringLiteral("config"), values); }
    // Every transaction made so far ends its processing now.
    bool finishProcessing() { return control(QStringLiteral("finish"), QJsonObject()); }
    // {"invoiceNumber", "count", "messages": [{"kind", "resultCode", "errorCode", "message"}]}
    bool script(const QJsonObject& script) { return control(QStringLiteral("script"), script); }
    // Closes the kept-alive connections that served this user, as a restart of the service would.
    bool hangUp() { return control(QStringLiteral("hangup"), QJsonObject()); }
    // One transaction of several invoices (their data, indexed 1, 2, ... in this order), as another
    // program of the taxpayer may have sent it, on the service of that path ("" the plain one).
    bool batch(const QList<QByteArray>& invoiceData, const QString& service = QString())
    {
        QJsonArray invoices;
        for (const QByteArray& data : invoiceData)
            invoices.append(QJsonObject{{QStringLiteral("data"), QString::fromLatin1(data.toBase64())}});
        return control(QStringLiteral("batch"), {{QStringLiteral("service"), service}, {QStringLiteral("invoices"), invoices}});
    }
    // The root of the service of that path on the stand-in, as the settings name a service.
    static QString serviceUrl(const QString& service) { return url() + service + QLatin1Char('/'); }

    // The requests received; with since, those after the entry whose "seq" it is.
    QList<QJsonObject> ledger(int since = 0) { return list(QStringLiteral("ledger"), since); }
    QList<QJsonObject> transactions() { return list(QStringLiteral("transactions")); }

private:
    bool control(const QString& name, QJsonObject body)
    {
        if (!login.isEmpty())
            body.insert(QStringLiteral("login"), login);
        const QByteArray json = QJsonDocument(body).toJson();
        return QJsonDocument::fromJson(send(QStringLiteral("control/") + name, &json))
            .object()
            .value(QStringLiteral("ok"))
            .toBool();
    }
    QList<QJsonObject> list(const QString& name, int since = 0)
    {
        QString path = QStringLiteral("control/") + name;
        QUrlQuery query;
        if (!login.isEmpty())
            query.addQueryItem(QStringLiteral("login"), login);
        if (since > 0)
            query.addQueryItem(QStringLiteral("since"), QString::number(since));
        if (!query.isEmpty())
            path += QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
        QList<QJsonObject> entries;
        for (const QJsonValue& v : QJsonDocument::fromJson(send(path, nullptr)).array())
            entries.append(v.toObject());
        return entries;
    }
    QByteArray send(const QString& path, const QByteArray* body)
    {
        QNetworkRequest request(QUrl(url() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setTransferTimeout(10000);
        QNetworkReply* reply = body ? manager.post(request, *body) : manager.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        if (!reply->isFinished())
            loop.exec();
        const QByteArray answer = reply->readAll();
        delete reply;
        return answer;
    }

    QNetworkAccessManager manager;
    QString login;
};
