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
    // Why the last step failed, as the user reads it: one sentence that names the server and,
    // where it applies, the port, the address or the user refused and the server's own answer,
    // with a hint at the settings to check. Never holds a credential.
    QString failureText() const;
    // The last step failed because the server did not answer within its wait: asking it again
    // would wait as long.
    bool serverDidNotAnswer() const { return failure == Failure::NoAnswer || failure == Failure::NotConfirmed; }
    // The recipient address the server refused when that ended the last mail; empty otherwise.
    QString refusedRecipient() const { return failure == Failure::RecipientRefused ? refusedAddress : QString(); }
    // A connection attempt that failed so that another attempt cannot go otherwise.
    bool failedForGood() const { return failure != Failure::Other && failure != Failure::Unreachable; }

private:
    enum class Step { None, Connecting, Connected, Authenticating, Sending };
    enum class Failure {
        Other,
        ConnectionRefused,
        HostNotFound,
        Unreachable,
        GreetingRefused,
        LoginRefused,
        LoginRequired,
        SenderRefused,
        RecipientRefused,
        MessageRefused,
        MessageUnusable,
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
    // A command the server answered otherwise than expected: the failure of the kind, with the
    // server's answer and the address concerned kept for the sentence. A failure the command
    // itself told apart (encryption required) stays.
    bool refused(Failure kind, const QString& address = QString());
    // A failed socket wait: a time-out, a peer that speaks no TLS or an untrusted certificate.
    bool socketFailed(const QString& text, const QDeadlineTimer& deadline);
    bool encrypted() const { return connectionType == SslConnection || connectionType == TlsConnection; }
    bool sendCommand(const QByteArray& command, const QDeadlineTimer& deadline, const QByteArray& logText = QByteArray());
    bool writeAll(const QByteArray& data, const QDeadlineTimer& deadline);
    bool readReply(Reply& reply, const QDeadlineTimer& deadline);
    // "550 5.1.1 Mailbox unavailable": the code and the text of every line.
    static QString replyText(const Reply& reply);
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
    // The server's last answer that was not the one expected ("550 5.1.1 ..."), and the address
    // it refused.
    QString answer;
    QString refusedAddress;
    // The step that failed and its wait, for its sentence.
    Step failedStep = Step::None;
    int stepWaitMs = 0;
    int quitTimeout = 5000;
    ModuleSource moduleSource;
};
