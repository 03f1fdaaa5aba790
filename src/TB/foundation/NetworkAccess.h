#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <utility>

// The program's network code (HTTPS for the tax authority, TLS sockets for mail) lives in a module
// that is loaded at its first use: Qt Network brings Kerberos, GSSAPI, the proxy library and the
// resolver with it, and linked to the program they would be loaded and relocated at every start,
// before the first window, for the reporting and the mail alone. Only Qt Core types cross.
namespace TB {

// The values of Qt Network's reply errors that the program tells apart (the module checks them).
namespace NetworkError {
constexpr int None = 0;
constexpr int ConnectionRefused = 1;
constexpr int RemoteHostClosed = 2;
constexpr int HostNotFound = 3;
constexpr int Timeout = 4;
constexpr int OperationCanceled = 5;
constexpr int SslHandshakeFailed = 6;
constexpr int TooManyRedirects = 10;
constexpr int InsecureRedirect = 11;
constexpr int UnknownNetwork = 99;
// The proxy's errors lie between these two.
constexpr int ProxyConnectionRefused = 101;
constexpr int UnknownProxy = 199;
constexpr int ContentReSend = 205;
constexpr int ProtocolUnknown = 301;
} // namespace NetworkError

// One HTTP POST, waited for on the calling thread (its events run meanwhile).
struct HttpPost
{
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
    // The longest silence of the transfer, and the end of the whole exchange.
    int transferTimeoutMs = 30000;
    int deadlineMs = 60000;
    // A larger answer is refused before it is read, by its declared length or its running count.
    qint64 maxAnswerBytes = -1;
};

struct HttpAnswer
{
    // Empty when the transfer was aborted (deadline, too large).
    QByteArray body;
    int networkError = NetworkError::None;
    QString errorText;
    // The status line's parts, when the server sent one.
    bool hasStatus = false;
    int httpStatus = 0;
    bool hasReason = false;
    QString reasonPhrase;
    bool deadlinePassed = false;
    bool tooLarge = false;
    // Ended by stop() of the client.
    bool stopped = false;
    // Whether any of the request left decides, after a failure, whether the service may have it.
    qint64 bytesSent = 0;
    qint64 waitedNs = 0;
};

// One per thread and kept: its connections and TLS sessions are reused from one request to the
// next. Used only by the thread that made it. It posts to HTTPS addresses only: a request to any
// other address fails (ProtocolUnknown) before a byte is sent.
class HttpClient
{
public:
    virtual ~HttpClient() = default;
    virtual HttpAnswer post(const HttpPost& request) = 0;
    // Ends the request in flight at once; called from an event that its wait delivers (a click
    // on the button that stops the wait). Nothing when none is in flight.
    virtual void stop() = 0;
};

// Why the last step of a TlsSocket failed, as far as the user is told apart.
enum class SocketFailure {
    None,
    TimedOut,            // the wait ended before the peer answered
    NotTls,              // the handshake failed without a certificate fault: the peer speaks no TLS
    CertificateRejected, // the peer's certificate is not trusted for its name
    Refused,             // nothing listens on the port
    HostNotFound,        // the name does not resolve
    Other
};

// A TCP connection that is TLS from the start or turns to TLS; the peer is always verified
// (certificate chain and host name) against the default TLS configuration. Its waits block.
class TlsSocket
{
public:
    virtual ~TlsSocket() = default;
    // Reading, writing and their waits; errorString() tells why the last step failed.
    virtual QIODevice& device() = 0;
    virtual void connectToHost(const QString& host, quint16 port, bool encrypted) = 0;
    virtual bool waitForConnected(int msecs) = 0;
    virtual bool waitForEncrypted(int msecs) = 0;
    virtual void startClientEncryption() = 0;
    virtual bool isConnected() const = 0;
    // Our end of the connection as an address literal: "[127.0.0.1]", "[IPv6:::1]".
    virtual QByteArray localAddressLiteral() const = 0;
    // Waits at most msecs for the peer to close.
    virtual void disconnectFromHost(int msecs) = 0;
    virtual void abort() = 0;
    virtual SocketFailure failure() const = 0;
};

class NetworkModule
{
public:
    virtual ~NetworkModule() = default;
    virtual std::unique_ptr<HttpClient> newHttpClient() = 0;
    virtual std::unique_ptr<TlsSocket> newTlsSocket() = 0;
    // Whether TLS works and with which library, for the debug log.
    virtual QString tlsDescription() = 0;
};

// The module, loaded from the program's folder (or lib/tallowbridge beside it) by the first
// caller of any thread and kept; null, with the reason as a sentence in error, when it cannot be.
NetworkModule* networkModule(QString* error = nullptr);
// A new HTTP client of the module for the calling thread; null, with the reason in error, when
// the module cannot be loaded.
std::unique_ptr<HttpClient> newHttpClient(QString* error = nullptr);
// The module from the first of the folders that holds it, loaded afresh; null with the reason.
NetworkModule* loadNetworkModule(const QStringList& folders, QString& error);

} // namespace TB

// The module's one entry point.
extern "C" {
using TbNetworkModuleEntry = TB::NetworkModule* (*)();
}
