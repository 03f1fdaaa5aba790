/*
 * Carries out blocking HTTPS posts and socket connections with Qt, and hands them out through one
 * exported function. A caller takes the module from tallowbridgeNetworkModule() and asks it for
 * clients and sockets, which it then owns. A post runs a local event loop until the reply
 * finishes, while signal handlers fill the answer. The size limit, the deadline and stop() all end
 * that wait by aborting the reply, and set their flag in the answer first so that the caller can
 * tell the aborts apart.
 */
#include "TB/foundation/NetworkAccess.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslSocket>
#include <QThread>
#include <QTimer>
#include <QtDebug>
#include <cstring>

// post() hands Qt's error code on as a plain int, so these values must equal Qt's; a difference
// stops the build instead of misreporting errors at run time.
static_assert(TB::NetworkError::None == QNetworkReply::NoError);
static_assert(TB::NetworkError::ConnectionRefused == QNetworkReply::ConnectionRefusedError);
static_assert(TB::NetworkError::RemoteHostClosed == QNetworkReply::RemoteHostClosedError);
static_assert(TB::NetworkError::HostNotFound == QNetworkReply::HostNotFoundError);
static_assert(TB::NetworkError::Timeout == QNetworkReply::TimeoutError);
static_assert(TB::NetworkError::OperationCanceled == QNetworkReply::OperationCanceledError);
static_assert(TB::NetworkError::SslHandshakeFailed == QNetworkReply::SslHandshakeFailedError);
static_assert(TB::NetworkError::TooManyRedirects == QNetworkReply::TooManyRedirectsError);
static_assert(TB::NetworkError::InsecureRedirect == QNetworkReply::InsecureRedirectError);
static_assert(TB::NetworkError::UnknownNetwork == QNetworkReply::UnknownNetworkError);
static_assert(TB::NetworkError::ProxyConnectionRefused == QNetworkReply::ProxyConnectionRefusedError);
static_assert(TB::NetworkError::UnknownProxy == QNetworkReply::UnknownProxyError);
static_assert(TB::NetworkError::ContentReSend == QNetworkReply::ContentReSendError);
static_assert(TB::NetworkError::ProtocolUnknown == QNetworkReply::ProtocolUnknownError);

namespace {

// A request body that can be read once. When a connection closes before its answer, the network
// layer would send the request again on its own; the service may have taken the first, so the
// request fails instead and its outcome is settled by asking the service.
class OneTimeBody : public QIODevice
{
public:
    // Opened at once, because the network layer reads only from a device that is already open.
    OneTimeBody(QByteArray bytes, QObject* parent) : QIODevice(parent), bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
    // Sequential and without a working reset(), the body cannot be rewound for a second sending;
    // Qt then ends the request with the error mirrored as ContentReSend.
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    // For a sequential device the base class counts only what it has buffered itself, so the
    // unread rest is added here.
    qint64 bytesAvailable() const override { return bytes.size() - offset + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 count = qMin<qint64>(maxSize, bytes.size() - offset);
        // The end is reported as -1, not 0. A 10-byte body read in blocks of 8 gives 8, then 2,
        // then -1.
        if (count <= 0)
            return -1;
        std::memcpy(data, bytes.constData() + offset, size_t(count));
        offset += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray bytes;
    qint64 offset = 0;
};

class QtHttpClient : public TB::HttpClient
{
public:
    // Blocks the caller but keeps this thread's events running, so other handlers, stop() among
    // them, can be called before it returns. The handlers below hold references to the local
    // answer, which is why the reply must be gone before the function ends.
    TB::HttpAnswer post(const TB::HttpPost& asked) override
    {
        Q_ASSERT(manager.thread() == QThread::currentThread());
        TB::HttpAnswer answer;
        // What is posted carries the company's access: never over a connection in clear.
        if (asked.url.scheme() != QLatin1String("https") || asked.url.host().isEmpty()) {
            // Refused before a request exists: nothing is sent, and the answer looks like a Qt
            // protocol error. The text names only the scheme, not the whole address.
            answer.networkError = TB::NetworkError::ProtocolUnknown;
            answer.errorText = QStringLiteral("Only HTTPS addresses are posted to: %1").arg(asked.url.scheme());
            return answer;
        }
        QNetworkRequest request(asked.url);
        for (const auto& [name, value] : asked.headers)
            request.setRawHeader(name, value);
        request.setTransferTimeout(asked.transferTimeoutMs);
        // A sequential device has no size Qt could ask for, so the length must be given here.
        // Without it, unbuffered sending of such a device does not work.
        request.setHeader(QNetworkRequest::ContentLengthHeader, asked.body.size());
        // Without this Qt would first copy the body into a buffer of its own, which it could
        // rewind and send again, defeating OneTimeBody.
        request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
        auto* once = new OneTimeBody(asked.body, nullptr);
        QNetworkReply* reply = manager.post(request, once);
        // The body must live as long as the transfer; as a child of the reply it is deleted with
        // it.
        once->setParent(reply);
        QObject::connect(reply, &QNetworkReply::errorOccurred, reply,
                         [](QNetworkReply::NetworkError error) { qDebug() << "NAVOnlineCommunicator::slotError: " << error; });
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply,
                         [&answer](qint64 sent, qint64) { answer.bytesSent = qMax(answer.bytesSent, sent); });
        // A negative limit means no limit, and an answer of exactly the limit passes: with 1000,
        // 1000 bytes are accepted and 1001 abort. The flag is set before abort(), which emits
        // signals at once, and it also prevents a second abort.
        const auto refuseLarge = [&answer, reply, &asked](qint64 bytes) {
            if (asked.maxAnswerBytes >= 0 && bytes > asked.maxAnswerBytes && !answer.tooLarge) {
                answer.tooLarge = true;
                reply->abort();
            }
        };
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, refuseLarge, &answer] {
            // A missing length header reads as 0, which neither refuses nor reserves. A declared
            // length over the limit ends the transfer before the body is collected.
            const qint64 declared = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
            refuseLarge(declared);
            if (!answer.tooLarge && declared > 0)
                answer.body.reserve(declared);
        });
        // Catches answers that declare no length, or too small a one, by counting what really
        // arrives.
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [refuseLarge](qint64 received, qint64) { refuseLarge(received); });
        // Taken as it arrives: the reply's own buffer and a copy of it at the end would hold a
        // big answer twice.
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, &answer] {
            if (!answer.tooLarge)
                answer.body += reply->readAll();
        });
        // The inactivity limit never ends an answer that trickles in: the deadline does.
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadline, &QTimer::timeout, reply, [&answer, reply] {
            // Set before the abort, since the reply's error code alone would only say that the
            // operation was canceled.
            answer.deadlinePassed = true;
            reply->abort();
        });
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A reply that is already finished emits no further signal, so entering the loop would
        // wait forever; waitedNs is then left as it was.
        if (!reply->isFinished()) {
            QElapsedTimer waiting;
            waiting.start();
            deadline.start(asked.deadlineMs);
            // Both pointers are set only while the loop runs, so a stop() before or after it finds
            // no request and leaves the answer alone.
            inFlight = reply;
            stopped = &answer.stopped;
            loop.exec();
            inFlight = nullptr;
            stopped = nullptr;
            answer.waitedNs = waiting.nsecsElapsed();
        }
        deadline.stop();

        // An aborted transfer (time-out, too large) leaves the reply closed: what came of it is
        // no answer.
        if (reply->isOpen() && !answer.tooLarge)
            answer.body += reply->readAll();
        else
            answer.body.clear();
        answer.networkError = int(reply->error());
        answer.errorText = reply->errorString();
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Without a status line, as after a failed connection, hasStatus is false and httpStatus
        // is 0, so the caller must look at networkError.
        answer.hasStatus = status.isValid();
        answer.httpStatus = answer.hasStatus ? status.toInt() : 0;
        const QVariant reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute);
        answer.hasReason = reason.isValid();
        answer.reasonPhrase = reason.toString();
        // Deleted directly, not later: this drops the handlers that refer to the local answer and
        // frees the request body.
        delete reply;
        return answer;
    }

    // Aborting makes the reply emit finished, which quits the loop in post(); post() then returns
    // normally with the stopped flag set.
    void stop() override
    {
        if (!inFlight)
            return;
        *stopped = true;
        inFlight->abort();
    }

private:
    QNetworkAccessManager manager;
    // The request whose answer post() waits for, and where it notes a stop.
    QPointer<QNetworkReply> inFlight;
    // Points into the local answer of the running post(), and is null otherwise.
    bool* stopped = nullptr;
};

// Wraps one QSslSocket behind calls that wait up to a given time. A connection can be encrypted
// from the start, or begin in clear and switch with startClientEncryption().
class QtTlsSocket : public TB::TlsSocket
{
public:
    // A server certificate that fails verification makes the handshake fail, which failure()
    // reports as CertificateRejected.
    QtTlsSocket() { socket.setPeerVerifyMode(QSslSocket::VerifyPeer); }
    QIODevice& device() override { return socket; }
    void connectToHost(const QString& host, quint16 port, bool encrypted) override
    {
        if (encrypted)
            socket.connectToHostEncrypted(host, port);
        else
            socket.connectToHost(host, port);
    }
    bool waitForConnected(int msecs) override { return socket.waitForConnected(msecs); }
    bool waitForEncrypted(int msecs) override { return socket.waitForEncrypted(msecs); }
    void startClientEncryption() override { socket.startClientEncryption(); }
    bool isConnected() const override { return socket.state() == QAbstractSocket::ConnectedState; }
    QByteArray localAddressLiteral() const override
    {
        // SMTP writes an address literal in brackets and marks IPv6 with a tag.
        const QHostAddress local = socket.localAddress();
        return local.protocol() == QAbstractSocket::IPv6Protocol ? "[IPv6:" + local.toString().toLatin1() + ']'
                                                                 : '[' + local.toString().toLatin1() + ']';
    }
    void disconnectFromHost(int msecs) override
    {
        socket.disconnectFromHost();
        // Closing may complete at once; waiting is only meaningful while the socket still has data
        // to send or a shutdown to finish.
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(msecs);
    }
    void abort() override { socket.abort(); }
    TB::SocketFailure failure() const override
    {
        switch (socket.error()) {
        // This is also what Qt returns when no error has occurred yet, hence None.
        case QAbstractSocket::UnknownSocketError:
            return TB::SocketFailure::None;
        case QAbstractSocket::SocketTimeoutError:
            return TB::SocketFailure::TimedOut;
        case QAbstractSocket::SslHandshakeFailedError:
            // Certificate problems leave entries in the handshake error list; a handshake that
            // failed without one is taken as a peer that does not speak TLS.
            return socket.sslHandshakeErrors().isEmpty() ? TB::SocketFailure::NotTls : TB::SocketFailure::CertificateRejected;
        case QAbstractSocket::ConnectionRefusedError:
            return TB::SocketFailure::Refused;
        case QAbstractSocket::HostNotFoundError:
            return TB::SocketFailure::HostNotFound;
        default:
            return TB::SocketFailure::Other;
        }
    }

private:
    QSslSocket socket;
};

class QtNetworkModule : public TB::NetworkModule
{
public:
    std::unique_ptr<TB::HttpClient> newHttpClient() override { return std::make_unique<QtHttpClient>(); }
    std::unique_ptr<TB::TlsSocket> newTlsSocket() override { return std::make_unique<QtTlsSocket>(); }
    QString tlsDescription() override
    {
        return QStringLiteral("TLS %1, built with %2, running %3")
            .arg(QSslSocket::supportsSsl() ? QStringLiteral("supported") : QStringLiteral("not supported"),
                 QSslSocket::sslLibraryBuildVersionString(), QSslSocket::sslLibraryVersionString());
    }
};

} // namespace

// C linkage keeps the exported name unmangled, so it can be looked up by that name in the loaded
// library.
extern "C" Q_DECL_EXPORT TB::NetworkModule* tallowbridgeNetworkModule()
{
    // Created on the first call and shared by later ones; the module keeps ownership, so callers
    // must not delete the pointer.
    static QtNetworkModule module;
    return &module;
}
