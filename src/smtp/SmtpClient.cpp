/*
 * Sends mail over SMTP in steps that the caller first starts and then waits for. connectToHost
 * starts the connection, login and sendMail just store what is to be sent, and the matching
 * waitFor method holds the dialogue under one deadline. The member step keeps the order: a wait
 * begun in its turn ends in Connected on success and in None on failure, after which connectToHost
 * has to start afresh. What went wrong is gathered in error, failure, answer and refusedAddress,
 * from which failureText makes the text for the user.
 */
#include "smtp/SmtpClient.h"

#include "TB/foundation/NetworkAccess.h"
#include "smtp/MailEncoding.h"
#include "smtp/MimeMessage.h"

#include <QCoreApplication>
#include <QLoggingCategory>

// The protocol log: commands and replies, with credentials masked and the message left out.
Q_LOGGING_CATEGORY(lcSmtp, "tb.smtp")

namespace {
// A server that sends an endless line is not waited for.
constexpr qint64 kMaxReplyLine = 4096;
const QByteArray kMasked = QByteArrayLiteral("********");
}

SmtpClient::SmtpClient(const QString& host, int port, ConnectionType connectionType)
    : host(host), port(port), connectionType(connectionType), moduleSource(TB::networkModule)
{
}

void SmtpClient::setModuleSource(ModuleSource source)
{
    // An empty source brings back the default, because connectToHost calls moduleSource without
    // testing it.
    moduleSource = source ? std::move(source) : ModuleSource(TB::networkModule);
}

SmtpClient::~SmtpClient()
{
    // No QUIT is sent here; a caller who wants an orderly end calls quit first.
    if (socket)
        socket->abort();
}

// Returns false so that callers can fail and return in one statement. It leaves answer alone:
// where the server did reply, the caller sets answer before calling this.
bool SmtpClient::fail(const QString& text, Failure kind)
{
    error = text;
    failure = kind;
    qCDebug(lcSmtp).noquote() << "SmtpClient:" << text;
    return false;
}

// Gives a general failure of command the name of the step it happened in. A 550 to RCPT TO arrives
// as Other with answer filled and becomes RecipientRefused with the address; a time-out arrives as
// NoAnswer and keeps that name, as does EncryptionRequired.
bool SmtpClient::refused(Failure kind, const QString& address)
{
    // Only a refusal the server said in words; a silence or a lost connection stays what it was.
    if (failure == Failure::Other && !answer.isEmpty()) {
        failure = kind;
        refusedAddress = address;
    }
    return false;
}

// The socket's own reason decides first. Where it has none to give, an expired deadline counts as
// no answer, and only then does the step matter.
bool SmtpClient::socketFailed(const QString& text, const QDeadlineTimer& deadline)
{
    switch (socket->failure()) {
    case TB::SocketFailure::TimedOut:
        return fail(text, Failure::NoAnswer);
    case TB::SocketFailure::NotTls:
        return fail(text, Failure::NotTls);
    case TB::SocketFailure::CertificateRejected:
        return fail(text, Failure::CertificateRejected);
    case TB::SocketFailure::Refused:
        return fail(text, Failure::ConnectionRefused);
    case TB::SocketFailure::HostNotFound:
        return fail(text, Failure::HostNotFound);
    case TB::SocketFailure::None:
    case TB::SocketFailure::Other:
        break;
    }
    if (deadline.hasExpired())
        return fail(text, Failure::NoAnswer);
    // Unreachable needs step to be Connecting still, so waitForReadyConnected may reset step only
    // after this has run. A failed handshake in startTls comes here with step None and ends as
    // Other.
    return fail(text, step == Step::Connecting && !socket->isConnected() ? Failure::Unreachable : Failure::Other);
}

QString SmtpClient::socketError() const { return socket ? socket->device().errorString() : QStringLiteral("Not connected."); }

// Clears the results of the former connection, so that an old answer or extension list cannot
// colour the new one. It reports nothing itself: without a network module the socket stays null,
// and waitForReadyConnected turns that into a failure with the text in unavailable.
void SmtpClient::connectToHost()
{
    if (socket)
        socket->abort();
    socket.reset();
    extensions.clear();
    error.clear();
    failure = Failure::Other;
    answer.clear();
    refusedAddress.clear();
    step = Step::Connecting;
    qCDebug(lcSmtp).noquote() << "SmtpClient::connectToHost" << host << port << int(connectionType);
    TB::NetworkModule* network = moduleSource(&unavailable);
    if (!network)
        return;
    socket = network->newTlsSocket();
    // Only SslConnection asks for TLS from the first byte. TlsConnection begins in plain text and
    // is upgraded in startTls.
    socket->connectToHost(host, quint16(port), connectionType == SslConnection);
}

// Waits for the socket, reads the greeting, sends EHLO and, for TlsConnection, upgrades and sends
// EHLO again. All of it shares one deadline: with 30000 ms and a connect that took 12 s, the rest
// has 18 s.
bool SmtpClient::waitForReadyConnected(int msecs)
{
    if (step != Step::Connecting)
        return fail(QStringLiteral("No connection was started."));
    // Noted before anything can fail, because step itself is reset on the way and failureText
    // still has to know where it stopped.
    failedStep = Step::Connecting;
    stepWaitMs = msecs;
    if (!socket) {
        step = Step::None;
        return fail(unavailable, Failure::NoNetworkModule);
    }
    const QDeadlineTimer deadline(msecs);
    // Until the socket connected, a failure tells whether the server could be reached at all.
    const auto connectFailed = [this](bool result) {
        // The argument is evaluated before this body runs, so socketFailed has still seen
        // Step::Connecting.
        step = Step::None;
        return result;
    };
    if (connectionType == SslConnection) {
        if (!socket->waitForEncrypted(int(deadline.remainingTime())))
            return connectFailed(socketFailed(
                QStringLiteral("TLS connection to %1:%2 failed: %3").arg(host).arg(port).arg(socketError()), deadline));
    } else if (!socket->waitForConnected(int(deadline.remainingTime()))) {
        return connectFailed(
            socketFailed(QStringLiteral("Connection to %1:%2 failed: %3").arg(host).arg(port).arg(socketError()), deadline));
    }
    // The server has been reached, so later failures must no longer count as Unreachable.
    step = Step::None;
    Reply greeting;
    if (!readReply(greeting, deadline))
        return false;
    if (greeting.code != 220) {
        answer = replyText(greeting);
        return fail(QStringLiteral("The server refused the connection: %1").arg(answer), Failure::GreetingRefused);
    }
    if (!ehlo(deadline))
        return refused(Failure::GreetingRefused);
    // The second EHLO is needed because the list from before the handshake no longer holds: a
    // server may offer AUTH only once the connection is encrypted. ehlo replaces the list with the
    // new one.
    if (connectionType == TlsConnection && (!startTls(deadline) || !ehlo(deadline)))
        return refused(Failure::GreetingRefused);
    step = Step::Connected;
    return true;
}

bool SmtpClient::ehlo(const QDeadlineTimer& deadline)
{
    // The address literal of our end of the connection is what a client without a resolvable
    // name is to send.
    Reply reply;
    if (!command("EHLO " + socket->localAddressLiteral(), 250, reply, deadline))
        return false;
    extensions.clear();
    // The first line holds the server's greeting, so the extensions start at index 1. Only the
    // first word is kept, in upper case: "250-AUTH PLAIN LOGIN" is stored as "AUTH", without the
    // methods.
    for (int i = 1; i < reply.lines.size(); ++i)
        extensions.append(reply.lines.at(i).section(QLatin1Char(' '), 0, 0).toUpper());
    return true;
}

bool SmtpClient::startTls(const QDeadlineTimer& deadline)
{
    // Without the offer the connection attempt ends here; it does not go on in plain text.
    if (!extensions.contains(QStringLiteral("STARTTLS")))
        return fail(QStringLiteral("The server %1 does not offer STARTTLS.").arg(host), Failure::NoStartTls);
    Reply reply;
    if (!command("STARTTLS", 220, reply, deadline))
        return false;
    // The handshake may begin only after the 220 has been read, since until then both sides still
    // speak plain text.
    socket->startClientEncryption();
    if (!socket->waitForEncrypted(int(deadline.remainingTime())))
        return socketFailed(QStringLiteral("STARTTLS with %1 failed: %2").arg(host, socketError()), deadline);
    return true;
}

// Sends nothing. Unless the step is Connected it stays as it is, so a login after a failed connect
// makes waitForAuthenticated report that there is no connection.
void SmtpClient::login(const QString& userName, const QString& userPassword, AuthMethod method)
{
    user = userName;
    password = userPassword;
    authMethod = method;
    if (step == Step::Connected)
        step = Step::Authenticating;
}

bool SmtpClient::waitForAuthenticated(int msecs)
{
    if (step != Step::Authenticating)
        return fail(QStringLiteral("Not connected."));
    step = Step::None;
    failedStep = Step::Authenticating;
    stepWaitMs = msecs;
    const QDeadlineTimer deadline(msecs);
    const QString name = user;
    // Copied so that the member can be emptied before the first return below. user is kept,
    // because waitForMailSent and failureText read it later.
    const QString secret = password;
    // The credentials live only for this one step.
    password.clear();
    // No user name counts as success without asking the server. If the server does want a login,
    // it says so at MAIL FROM, where waitForMailSent makes LoginRequired of a 530.
    if (name.isEmpty()) {
        qCDebug(lcSmtp) << "SmtpClient: no user name, no AUTH";
        step = Step::Connected;
        return true;
    }
    if (!encrypted()) {
        // Anyone on the way could read it: only when the user chose that connection type.
        if (connectionType != TcpConnectionClearAuth)
            return fail(QStringLiteral("The password is not sent to %1 over a plain connection.").arg(host),
                        Failure::ClearAuthRefused);
        // A server that offers STARTTLS but no AUTH is recognised before any credentials are sent,
        // and the user is told to choose encryption instead of being told that the login failed.
        if (extensions.contains(QStringLiteral("STARTTLS")) && !extensions.contains(QStringLiteral("AUTH")))
            return fail(QStringLiteral("The server %1 takes AUTH only after STARTTLS.").arg(host), Failure::EncryptionRequired);
    }
    Reply reply;
    if (authMethod == AuthPlain) {
        // The field before the first NUL, the identity to act as, stays empty. Name a and password
        // b give the four bytes NUL a NUL b, which go out as AGEAYg==.
        const QByteArray credentials = ('\0' + name.toUtf8() + '\0' + secret.toUtf8()).toBase64();
        // The masked text stands in for the command both in the log and in the error that command
        // builds.
        if (!command("AUTH PLAIN " + credentials, 235, reply, deadline, "AUTH PLAIN " + kMasked))
            return refused(Failure::LoginRefused);
    } else {
        // The server asks for the name and then the password with a 334 each, and 235 ends the
        // login. The first unexpected answer stops the chain, so the password is not sent after a
        // refused name.
        if (!command("AUTH LOGIN", 334, reply, deadline) || !command(name.toUtf8().toBase64(), 334, reply, deadline, kMasked) ||
            !command(secret.toUtf8().toBase64(), 235, reply, deadline, kMasked))
            return refused(Failure::LoginRefused);
    }
    step = Step::Connected;
    return true;
}

// Stores the finished bytes and the envelope addresses and sends nothing, so waitForMailSent no
// longer needs the message or its parts.
void SmtpClient::sendMail(const MimeMessage& message)
{
    messageData.clear();
    forwardPaths.clear();
    reversePath.clear();
    if (step != Step::Connected) {
        step = Step::None;
        error = QStringLiteral("Not connected.");
        return;
    }
    step = Step::Sending;
    QString messageError;
    if (!message.toBytes(messageData, messageError)) {
        // Empty data while the step is Sending is the mark by which waitForMailSent recognises a
        // message that could not be built; error keeps the reason.
        messageData.clear();
        error = messageError;
        return;
    }
    reversePath = message.getSender().getAddress().toUtf8();
    // The server delivers to these paths and not to the addresses in the headers, so Bcc
    // recipients have to be among them.
    for (MimeMessage::RecipientType type : {MimeMessage::To, MimeMessage::Cc, MimeMessage::Bcc}) {
        for (const EmailAddress& recipient : message.getRecipients(type))
            forwardPaths.append(recipient.getAddress().toUtf8());
    }
}

// Runs MAIL FROM, one RCPT TO for each path, DATA, the message and the final reply. One refused
// recipient ends the transfer before DATA, so the mail never goes to just some of them.
bool SmtpClient::waitForMailSent(int msecs)
{
    if (step != Step::Sending)
        return fail(error.isEmpty() ? QStringLiteral("Not connected.") : error);
    step = Step::None;
    failedStep = Step::Sending;
    if (messageData.isEmpty())
        return fail(error, Failure::MessageUnusable);
    stepWaitMs = msecs;
    const QDeadlineTimer deadline(msecs);
    // A server that closes the connection before its final answer has not taken the mail.
    const auto transferFailed = [&]() {
        // Only a failure that is still general is renamed; a refusal or time-out that already has
        // its name tells the user more.
        if (failure == Failure::Other && !deadline.hasExpired() && (!socket || !socket->isConnected()))
            failure = Failure::ConnectionLost;
        return false;
    };
    Reply reply;
    if (!command("MAIL FROM:<" + reversePath + '>', 250, reply, deadline)) {
        // 530 to a client that did not log in: the server wants a login first.
        refused(reply.code == 530 && user.isEmpty() ? Failure::LoginRequired : Failure::SenderRefused,
                QString::fromUtf8(reversePath));
        return transferFailed();
    }
    // command expects 250 and so reports a 251 as failed, which is why the code is looked at
    // again.
    for (const QByteArray& path : forwardPaths) {
        // 251: the server forwards the mail, which is an acceptance too.
        if (!command("RCPT TO:<" + path + '>', 250, reply, deadline)) {
            if (reply.code != 251) {
                refused(Failure::RecipientRefused, QString::fromUtf8(path));
                return transferFailed();
            }
            error.clear();
            // A leftover answer would make refused take a later lost connection for a refusal in
            // words.
            answer.clear();
        }
    }
    if (!command("DATA", 354, reply, deadline)) {
        refused(Failure::MessageRefused);
        return transferFailed();
    }
    const QByteArray data = MailEncoding::dotStuffed(messageData);
    messageData.clear();
    qCDebug(lcSmtp).noquote() << QStringLiteral("C: <message of %1 bytes>").arg(data.size());
    // The message bypasses sendCommand, which would write it to the log and append another CRLF.
    if (!writeAll(data, deadline))
        return transferFailed();
    // Until this reply is read the mail does not count as sent. A time-out becomes NotConfirmed,
    // while a connection closed here becomes ConnectionLost.
    if (!readReply(reply, deadline)) {
        // The whole mail went out: the server may have taken it without saying so in time.
        if (failure == Failure::NoAnswer)
            failure = Failure::NotConfirmed;
        return transferFailed();
    }
    if (reply.code != 250) {
        answer = replyText(reply);
        return fail(QStringLiteral("The server did not accept the message: %1").arg(answer), Failure::MessageRefused);
    }
    // Back in Connected, so another sendMail can follow on the same connection.
    step = Step::Connected;
    return true;
}

// The reply to QUIT is read but not judged. Sending, reading and disconnecting each get the full
// quitTimeout, so the call can take about three times as long. A failure in here overwrites error
// and failure, so failureText has to be read before calling this.
void SmtpClient::quit()
{
    if (!socket || !socket->isConnected())
        return;
    Reply reply;
    if (sendCommand("QUIT", QDeadlineTimer(quitTimeout)))
        readReply(reply, QDeadlineTimer(quitTimeout));
    socket->disconnectFromHost(quitTimeout);
    step = Step::None;
}

bool SmtpClient::command(const QByteArray& text, int expected, Reply& reply, const QDeadlineTimer& deadline,
                         const QByteArray& logText)
{
    // Callers look at reply.code after a failure, so a code left from the command before must not
    // survive when sending fails.
    reply = Reply();
    if (!sendCommand(text, deadline, logText) || !readReply(reply, deadline))
        return false;
    if (reply.code != expected) {
        // 538, or 530 naming TLS: the server takes the command only over an encrypted connection.
        answer = replyText(reply);
        // "530 Must issue a STARTTLS command first" on a plain connection gives
        // EncryptionRequired. "530 Authentication required" does not name TLS and stays Other,
        // which leaves it to the caller to name.
        const bool tlsRequired =
            !encrypted() &&
            (reply.code == 538 || (reply.code == 530 && answer.contains(QLatin1String("TLS"), Qt::CaseInsensitive)));
        return fail(QStringLiteral("%1 answered: %2").arg(QString::fromUtf8(logText.isEmpty() ? text : logText), answer),
                    tlsRequired ? Failure::EncryptionRequired : Failure::Other);
    }
    return true;
}

QString SmtpClient::replyText(const Reply& reply)
{
    // Code 550 with the lines "No such user" and "Try again" reads "550 No such user Try again".
    // Trimming removes the space that a reply without text would leave at the end.
    return (QString::number(reply.code) + QLatin1Char(' ') + reply.lines.join(QLatin1Char(' '))).trimmed();
}

QString SmtpClient::failureText() const
{
    // 30 s reads "30", a test's 0.3 s "0.3".
    const QString seconds = QString::number(stepWaitMs / 1000.0, 'g', 6);
    const QString shownAddress = MailEncoding::withoutControls(refusedAddress);
    switch (failure) {
    case Failure::NoAnswer:
        // Past the connecting step the server has already answered on this port, so the advice to
        // check the settings is left out.
        if (failedStep != Step::Connecting)
            return QCoreApplication::translate("SmtpClient",
                                               "The mail server %1 did not answer in %2 seconds, so the mail was not sent.")
                .arg(host, seconds);
        // A server that waits for the TLS handshake says nothing to a client that waits for its
        // greeting: both wait until the time is up.
        if (connectionType != SslConnection)
            return QCoreApplication::translate(
                       "SmtpClient",
                       "The mail server %1 did not answer on port %2 in %3 seconds, so the mail was not sent. Check the port "
                       "and the secured connection in the settings: a port for SSL/TLS (usually 465) does not answer a "
                       "connection without it.")
                .arg(host)
                .arg(port)
                .arg(seconds);
        return QCoreApplication::translate(
                   "SmtpClient",
                   "The mail server %1 did not answer on port %2 in %3 seconds, so the mail was not sent. Check the server "
                   "and the port in the settings.")
            .arg(host)
            .arg(port)
            .arg(seconds);
    case Failure::NotConfirmed:
        return QCoreApplication::translate(
                   "SmtpClient",
                   "The mail server %1 took the mail but did not confirm it in %2 seconds: it may not have been delivered.")
            .arg(host, seconds);
    case Failure::ConnectionRefused:
        return QCoreApplication::translate(
                   "SmtpClient",
                   "The mail server %1 refused the connection on port %2: no mail server listens there. Check the server "
                   "and the port in the settings.")
            .arg(host)
            .arg(port);
    case Failure::HostNotFound:
        return QCoreApplication::translate("SmtpClient", "The mail server %1 was not found: check its name in the settings.")
            .arg(host);
    case Failure::Unreachable:
        return QCoreApplication::translate(
                   "SmtpClient",
                   "The mail server %1 could not be reached on port %2: check the network connection, and the server and "
                   "the port in the settings.")
            .arg(host)
            .arg(port);
    case Failure::GreetingRefused:
        // The answer goes in last, because a further arg call would replace any place marker that
        // the server's text happens to contain.
        return QCoreApplication::translate("SmtpClient", "The mail server %1 refused the connection on port %2, answering: %3")
            .arg(host)
            .arg(port)
            .arg(answer);
    case Failure::LoginRefused:
        // One arg call fills in all three texts, so a "%2" or "%3" inside the user name is not
        // taken for a place marker.
        return QCoreApplication::translate(
                   "SmtpClient",
                   "The mail server %1 did not accept the login of %2, answering: %3. Check the user name and the password "
                   "in the settings.")
            .arg(host, user, answer);
    case Failure::LoginRequired:
        return QCoreApplication::translate(
                   "SmtpClient", "The mail server %1 takes mail only after a login, answering: %2. Fill in the user name and the "
                                 "password in the settings.")
            .arg(host, answer);
    case Failure::SenderRefused:
        return QCoreApplication::translate("SmtpClient", "The mail server %1 refused the sender address %2, answering: %3")
            .arg(host, shownAddress, answer);
    case Failure::RecipientRefused:
        return QCoreApplication::translate("SmtpClient", "The mail server %1 refused the recipient %2, answering: %3")
            .arg(host, shownAddress, answer);
    case Failure::MessageRefused:
        return QCoreApplication::translate("SmtpClient", "The mail server %1 did not accept the mail, answering: %2")
            .arg(host, answer);
    case Failure::MessageUnusable:
        return QCoreApplication::translate("SmtpClient", "The mail was not sent: %1").arg(error);
    case Failure::NotTls:
        return QCoreApplication::translate(
                   "SmtpClient",
                   "The mail server %1 does not speak an encrypted connection on port %2: check the port and the secured "
                   "connection in the settings.")
            .arg(host)
            .arg(port);
    case Failure::NoStartTls:
        return QCoreApplication::translate(
                   "SmtpClient",
                   "The mail server %1 does not offer STARTTLS on port %2: check the port and the secured connection in the "
                   "settings.")
            .arg(host)
            .arg(port);
    case Failure::CertificateRejected:
        return QCoreApplication::translate(
                   "SmtpClient",
                   "The certificate of the mail server %1 is not one this computer trusts for that name, so nothing was "
                   "sent to it.")
            .arg(host);
    case Failure::NoNetworkModule:
        return error;
    case Failure::ClearAuthRefused:
        // The quoted option is looked up under the context QApplication with the comment "Basic".
        // Text, context and comment must all match the translation entry, or the option appears
        // untranslated.
        return QCoreApplication::translate(
                   "SmtpClient",
                   "The connection to the mail server %1 is not encrypted, so the password is not sent over it. Choose "
                   "SSL/TLS or STARTTLS as the secured connection in the settings; only if the server offers neither, "
                   "choose \"%2\".")
            .arg(host, QCoreApplication::translate("QApplication", "Unsecured, password sent unencrypted", "Basic"));
    case Failure::EncryptionRequired:
        return QCoreApplication::translate(
                   "SmtpClient",
                   "The mail server %1 requires an encrypted connection: choose STARTTLS (or SSL/TLS) as the secured "
                   "connection in the settings.")
            .arg(host);
    case Failure::ConnectionLost:
        return QCoreApplication::translate(
                   "SmtpClient", "The connection to the mail server %1 was lost while the mail was being sent, before the server "
                                 "confirmed it: the mail was not sent.")
            .arg(host);
    case Failure::Other:
        break;
    }
    // What the server sent could not be read, or a step came out of turn: the detail is in the log.
    switch (failedStep) {
    case Step::Connecting:
        return QCoreApplication::translate("SmtpClient",
                                           "The connection to the mail server %1 on port %2 failed, so the mail was not sent.")
            .arg(host)
            .arg(port);
    case Step::Authenticating:
        return QCoreApplication::translate("SmtpClient", "The login to the mail server %1 failed, so the mail was not sent.")
            .arg(host);
    default:
        return QCoreApplication::translate("SmtpClient", "The mail server %1 did not take the mail.").arg(host);
    }
}

bool SmtpClient::sendCommand(const QByteArray& text, const QDeadlineTimer& deadline, const QByteArray& logText)
{
    // Logged before writing, so the log shows the command even when the write fails.
    qCDebug(lcSmtp).noquote() << "C:" << QString::fromUtf8(logText.isEmpty() ? text : logText);
    return writeAll(text + "\r\n", deadline);
}

bool SmtpClient::writeAll(const QByteArray& data, const QDeadlineTimer& deadline)
{
    if (!socket || !socket->isConnected())
        return fail(QStringLiteral("The connection to %1 is closed.").arg(host));
    QIODevice& device = socket->device();
    if (device.write(data) != data.size())
        return fail(QStringLiteral("Writing to %1 failed: %2").arg(host, socketError()));
    // write may only have queued the data, so the loop waits until the device has passed
    // everything on or the time is up.
    while (device.bytesToWrite() > 0) {
        // The deadline is asked again afterwards because the wait itself can use it up: false with
        // time left is a socket error, false without is a time-out.
        if (deadline.hasExpired() || !device.waitForBytesWritten(int(deadline.remainingTime())))
            return fail(QStringLiteral("Writing to %1 failed: %2")
                            .arg(host, deadline.hasExpired() ? QStringLiteral("time-out") : socketError()),
                        deadline.hasExpired() ? Failure::NoAnswer : Failure::Other);
    }
    return true;
}

// Collects lines until one has no hyphen after its code: "250-SIZE 1000" announces more, while
// "250 HELP" or a bare "250" ends the reply.
bool SmtpClient::readReply(Reply& reply, const QDeadlineTimer& deadline)
{
    reply = Reply();
    if (!socket)
        return fail(QStringLiteral("The connection to %1 is closed.").arg(host));
    QIODevice& device = socket->device();
    for (;;) {
        // Lines already buffered are taken before waiting. A reply of several lines often arrives
        // at once, and waiting for more data would then run into the deadline.
        while (!device.canReadLine()) {
            if (device.bytesAvailable() > kMaxReplyLine)
                return fail(QStringLiteral("The server %1 sent a line that is too long.").arg(host));
            if (deadline.hasExpired())
                return fail(QStringLiteral("The server %1 did not answer in time.").arg(host), Failure::NoAnswer);
            if (!device.waitForReadyRead(int(deadline.remainingTime()))) {
                if (deadline.hasExpired())
                    return fail(QStringLiteral("The server %1 did not answer in time.").arg(host), Failure::NoAnswer);
                return fail(QStringLiteral("Reading from %1 failed: %2").arg(host, socketError()));
            }
        }
        const QByteArray line = device.readLine(kMaxReplyLine).trimmed();
        qCDebug(lcSmtp).noquote() << "S:" << QString::fromUtf8(line);
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        // The length is tested because "25" would convert to a number too. Each further line has
        // to repeat the code of the first; 0 means that no line has been read yet.
        if (!ok || line.size() < 3 || (reply.code != 0 && code != reply.code))
            return fail(QStringLiteral("The server %1 sent an invalid reply.").arg(host));
        reply.code = code;
        // A bare "250" adds an empty text, so each line of the reply has its entry and ehlo can
        // rely on the greeting being at index 0.
        reply.lines.append(QString::fromUtf8(line.mid(4)));
        if (line.size() == 3 || line.at(3) != '-')
            return true;
    }
}
