#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QStringList>
#include <memory>

class MimeMessage;
namespace TB {
class TlsSocket;
}

// The program's own SMTP client. Each step is started and then waited for; a wait blocks on the
// socket (no event loop runs meanwhile) for at most the time given and tells whether the step
// finished. TLS is always verified (certificate chain and host name) against the default SSL
// configuration; a STARTTLS connection whose server does not offer STARTTLS, or whose handshake
// fails, fails: nothing goes over plain text after that point.
class SmtpClient
{
public:
    // Stored in the system properties as their numbers, so their values never change.
    enum ConnectionType { TcpConnection = 0, SslConnection = 1, TlsConnection = 2 };
    enum AuthMethod { AuthPlain = 0, AuthLogin = 1 };

    static constexpr int defaultTimeout = 30000;

    SmtpClient(const QString& host = QStringLiteral("localhost"), int port = 25, ConnectionType connectionType = TcpConnection);
    ~SmtpClient();
    SmtpClient(const SmtpClient&) = delete;
    SmtpClient& operator=(const SmtpClient&) = delete;

    QString getHost() const { return host; }
    int getPort() const { return port; }
    ConnectionType getConnectionType() const { return connectionType; }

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

private:
    enum class Step { None, Connecting, Connected, Authenticating, Sending };
    struct Reply
    {
        int code = 0;
        QStringList lines;
    };

    bool fail(const QString& text);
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
    int quitTimeout = 5000;
};
