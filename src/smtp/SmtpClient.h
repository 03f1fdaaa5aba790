#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class MimeMessage;
namespace TB {
class NetworkModule;
class TlsSocket;
}

// The program's own SMTP client. Each step is started and then waited for; a wait blocks on the
// socket (no event loop runs meanwhile) for at most the time given and tells whether the step
// finished. TLS is always verified (certificate chain and host name) against the default SSL
// configuration; a STARTTLS connection whose server does not offer STARTTLS, or whose handshake
// fails, fails: nothing goes over plain text after that point. Over a plain connection the
// password is sent only when the connection type says that the user chose so.
class SmtpClient
{
public:
    // Stored in the system properties as their numbers, so their values never change. A plain
    // connection (TcpConnection) sends no password; TcpConnectionClearAuth is the plain connection
    // on which the user chose to send it unencrypted.
    enum ConnectionType { TcpConnection = 0, SslConnection = 1, TlsConnection = 2, TcpConnectionClearAuth = 3 };
    enum AuthMethod { AuthPlain = 0, AuthLogin = 1 };

    static constexpr int defaultTimeout = 30000;

    SmtpClient(const QString& host = QStringLiteral("localhost"), int port = 25, ConnectionType connectionType = TcpConnection);
    ~SmtpClient();
    SmtpClient(const SmtpClient&) = delete;
    SmtpClient& operator=(const SmtpClient&) = delete;

    QString getHost() const { return host; }
    int getPort() const { return port; }
    ConnectionType getConnectionType() const { return connectionType; }

    // Where the sockets come from: the program's network module unless a test gives another
    // source (null with the reason: the module is missing).
    using ModuleSource = std::function<TB::NetworkModule*(QString* error)>;
    void setModuleSource(ModuleSource source);

    // Connection, greeting, EHLO and, for STARTTLS, the switch to TLS and the second EHLO.
    void connectToHost();
    bool waitForReadyConnected(int msecs = defaultTimeout);
    // An empty user name means no AUTH at all: the wait then succeeds without a command.
    void login(const QString& user, const QString& password, AuthMethod method = AuthLogin);
    bool waitForAuthenticated(int msecs = defaultTimeout);
    // Succeeds only on the server's 250 after the final "."; a refused recipient fails the mail.
    // A message whose addresses cannot be used is not sent at all.
    void sendMail(const MimeMessage& message);
    bool waitForMailSent(int msecs = defaultTimeout);
    // Says goodbye (waiting at most the quit time-out for the answer) and closes the connection.
    void quit();
    void setQuitTimeout(int msecs) { quitTimeout = msecs; }

    // Why the last step failed, for the log and for tests; never holds a credential.
    QString errorText() const { return error; }
    // The failures that the step alone does not explain, as the user reads them: a server that
    // did not answer within the wait, a password not sent over a plain connection, a server that
    // requires an encrypted one or does not speak TLS where it was chosen, a certificate not
    // trusted, a connection lost during the transfer, a missing network module. Empty for the
    // others (a refused connection, a wrong password, a refused message), which the caller names
    // by the step that failed.
    QString failureExplanation() const;
    // The last step failed because the server did not answer within its wait: asking it again
    // would wait as long.
    bool serverDidNotAnswer() const { return failure == Failure::NoAnswer || failure == Failure::NotConfirmed; }
    // A connection attempt that failed so that another attempt cannot go otherwise.
    bool failedForGood() const { return failure != Failure::Other; }
    // The explanation, or the step's own text when there is none.
    QString failureText(const QString& stepText) const
    {
        const QString explanation = failureExplanation();
        return explanation.isEmpty() ? stepText : explanation;
    }

private:
    enum class Step { None, Connecting, Connected, Authenticating, Sending };
    enum class Failure {
        Other,
        ClearAuthRefused,
        EncryptionRequired,
        ConnectionLost,
        NoAnswer,
        NotConfirmed,
        NotTls,
        NoStartTls,
        CertificateRejected,
        NoNetworkModule
    };
    struct Reply
    {
        int code = 0;
        QStringList lines;
    };

    bool fail(const QString& text, Failure kind = Failure::Other);
    // A failed socket wait: a time-out, a peer that speaks no TLS or an untrusted certificate.
    bool socketFailed(const QString& text, const QDeadlineTimer& deadline);
    bool encrypted() const { return connectionType == SslConnection || connectionType == TlsConnection; }
    bool sendCommand(const QByteArray& command, const QDeadlineTimer& deadline, const QByteArray& logText = QByteArray());
    bool writeAll(const QByteArray& data, const QDeadlineTimer& deadline);
    bool readReply(Reply& reply, const QDeadlineTimer& deadline);
    bool command(const QByteArray& text, int expected, Reply& reply, const QDeadlineTimer& deadline,
                 const QByteArray& logText = QByteArray());
    bool ehlo(const QDeadlineTimer& deadline);
    bool startTls(const QDeadlineTimer& deadline);
    QString socketError() const;

    QString host;
    int port;
    ConnectionType connectionType;
    std::unique_ptr<TB::TlsSocket> socket;
    // Why no socket could be made (the network module is missing).
    QString unavailable;
    Step step = Step::None;
    QStringList extensions;
    QString user;
    QString password;
    AuthMethod authMethod = AuthLogin;
    QByteArray reversePath;
    QList<QByteArray> forwardPaths;
    QByteArray messageData;
    QString error;
    Failure failure = Failure::Other;
    // The wait of the step that failed, for its sentence.
    int stepWaitMs = 0;
    int quitTimeout = 5000;
    ModuleSource moduleSource;
};
