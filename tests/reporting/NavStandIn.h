#pragma once

// The test side of the tax authority stand-in (tests/navstandin): its control endpoints and its
// ledger of received requests, and the accounts it knows.

#include "TestServers.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

class NavStandIn
{
public:
    static QString url() { return TestServers::env("TB_NAVSTANDIN_URL"); }

    // The accounts of tests/data/navstandin/accounts.json (login, password, keys, taxpayer id).
    static QJsonObject account(int index)
    {
        QFile file(QStringLiteral(TB_TEST_DATA_DIR "/navstandin/accounts.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        // An index outside the array gives an empty object, just as an unreadable file does.
        return QJsonDocument::fromJson(file.readAll()).array().at(index).toObject();
    }

    bool reset() { return call(QStringLiteral("control/reset"), QJsonObject()).value(QStringLiteral("ok")).toBool(); }
    bool addFault(const QJsonObject& fault)
    {
        return call(QStringLiteral("control/fault"), fault).value(QStringLiteral("ok")).toBool();
    }
    QList<QJsonObject> ledger()
    {
        QList<QJsonObject> entries;
        for (const QJsonValue& v : QJsonDocument::fromJson(send(QStringLiteral("control/ledger"), nullptr)).array())
            entries.append(v.toObject());
        return entries;
    }

private:
    QJsonObject call(const QString& path, const QJsonObject& body)
    {
        const QByteArray json = QJsonDocument(body).toJson();
        // An answer that is not JSON becomes an empty object, so reset() and addFault() return
        // false.
        return QJsonDocument::fromJson(send(path, &json)).object();
    }
    // A null body makes a GET, any other a POST.
    QByteArray send(const QString& path, const QByteArray* body)
    {
        // Joined without a separator, so url() must end in a slash.
        QNetworkRequest request(QUrl(url() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        // Without progress for ten seconds the request is aborted, which also emits finished and
        // ends the wait.
        request.setTransferTimeout(10000);
        QNetworkReply* reply = body ? manager.post(request, *body) : manager.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A reply already finished would not emit again, and the loop would never quit.
        if (!reply->isFinished())
            loop.exec();
        const QByteArray answer = reply->readAll();
        delete reply;
        return answer;
    }

    QNetworkAccessManager manager;
};
