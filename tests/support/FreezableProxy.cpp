/*
 * Accepts local TCP connections, opens one to the target for each, and copies bytes both ways
 * until told to hold them. The public methods run on the caller's thread and hand their work to
 * Relay through blocking queued calls, so a freeze or thaw has taken effect when the call returns.
 * Relay's state needs no lock, since after the thread starts only that thread touches it.
 */
#include "FreezableProxy.h"

#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

class FreezableProxy::Relay : public QObject
{
public:
    Relay(const QString& host, int port) : host(host), targetPort(port) {}

    // Runs on the relay's thread, so that the server and its sockets belong to it.
    int listen()
    {
        server = new QTcpServer(this);
        connect(server, &QTcpServer::newConnection, this, &Relay::accept);
        // Port 0 lets the system pick a free port, which serverPort() then reports.
        server->listen(QHostAddress::LocalHost, 0);
        return server->serverPort();
    }

    void setFrozen(bool value)
    {
        frozen = value;
        if (frozen) {
            server->pauseAccepting();
            return;
        }
        server->resumeAccepting();
        // Bytes that arrived during the freeze sit in the sockets' read buffers, and readyRead is
        // not emitted again for them, so both directions are pumped by hand.
        for (const auto& [client, upstream] : std::as_const(pairs)) {
            pump(client, upstream);
            pump(upstream, client);
        }
    }

    void closeAll()
    {
        for (const auto& [client, upstream] : std::as_const(pairs)) {
            if (client)
                client->abort();
            if (upstream)
                upstream->abort();
        }
        server->close();
    }

private:
    void accept()
    {
        while (QTcpSocket* client = server->nextPendingConnection()) {
            auto* upstream = new QTcpSocket(this);
            client->setParent(this);
            pairs.append(qMakePair(QPointer<QTcpSocket>(client), QPointer<QTcpSocket>(upstream)));
            connect(client, &QTcpSocket::readyRead, this, [=]() { pump(client, upstream); });
            connect(upstream, &QTcpSocket::readyRead, this, [=]() { pump(upstream, client); });
            connect(client, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
            connect(upstream, &QTcpSocket::disconnected, client, &QTcpSocket::disconnectFromHost);
            // Returns before the connection is made; what the client sends meanwhile waits in
            // upstream's write buffer.
            upstream->connectToHost(host, quint16(targetPort));
        }
    }

    void pump(QTcpSocket* from, QTcpSocket* to)
    {
        if (!frozen && from && to && from->bytesAvailable() > 0)
            to->write(from->readAll());
    }

    QString host;
    int targetPort;
    QTcpServer* server = nullptr;
    bool frozen = false;
    QList<QPair<QPointer<QTcpSocket>, QPointer<QTcpSocket>>> pairs;
};

FreezableProxy::FreezableProxy(const QString& targetHost, int targetPort) : thread(std::make_unique<QThread>())
{
    relay = new Relay(targetHost, targetPort);
    relay->moveToThread(thread.get());
    // Deletes the relay, with its child server and sockets, on its own thread as that ends.
    QObject::connect(thread.get(), &QThread::finished, relay, &QObject::deleteLater);
    thread->start();
    // Blocks until listen() has run, so port() is valid once the constructor returns.
    QMetaObject::invokeMethod(
        relay, [this]() { listeningPort = relay->listen(); }, Qt::BlockingQueuedConnection);
}

FreezableProxy::~FreezableProxy()
{
    // Must come before quit(): the blocking call needs the thread's event loop still running.
    QMetaObject::invokeMethod(
        relay, [this]() { relay->closeAll(); }, Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
}

void FreezableProxy::freeze()
{
    QMetaObject::invokeMethod(
        relay, [this]() { relay->setFrozen(true); }, Qt::BlockingQueuedConnection);
}

void FreezableProxy::thaw()
{
    QMetaObject::invokeMethod(
        relay, [this]() { relay->setFrozen(false); }, Qt::BlockingQueuedConnection);
}
