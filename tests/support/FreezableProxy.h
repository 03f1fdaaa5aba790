#pragma once

#include <QString>
#include <memory>

class QThread;

// A TCP relay on 127.0.0.1 in front of a database server, running on a thread of its own. While
// frozen it passes nothing and accepts nothing, as a server that has stopped (or a network that
// has split) does: the client's statements wait for an answer.
class FreezableProxy
{
public:
    FreezableProxy(const QString& targetHost, int targetPort);
    ~FreezableProxy();
    int port() const { return listeningPort; }
    void freeze();
    void thaw();

    class Relay;

private:
    std::unique_ptr<QThread> thread;
    Relay* relay = nullptr;
    int listeningPort = 0;
};
