/*
 * Sends mails through the SMTP client to test servers and compares both sides: the sentence the
 * client reports and what the server recorded. Ports, folder and account come from environment
 * variables, and the tests are skipped when a required one is missing. Most tests build a message
 * with a unique subject, go through connect, login, send and quit, and then look the mail up by
 * that subject; some also read the server's events from a marker taken beforehand. Two local
 * servers provide the faults, one silent and one that hangs up during DATA.
 */
#include "TestRegistry.h"
#include "TestServers.h"

#include "TB/foundation/NetworkAccess.h"
#include "smtp/EmailAddress.h"
#include "smtp/MimeAttachment.h"
#include "smtp/MimeHtml.h"
#include "smtp/MimeMessage.h"
#include "smtp/MimeText.h"
#include "smtp/SmtpClient.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>
#include <atomic>
#include <future>
#include <thread>

namespace {

const QString kSenderName = QStringLiteral("Kovács és Társa Kft.");
const QString kSenderAddress = QStringLiteral("szamla@tallowbridge.test");
const QString kRecipient = QStringLiteral("vevo@tallowbridge.test");
// The body holds what a transfer can damage: a line of a single dot, a line that starts with a
// dot, accented letters and consecutive empty lines. The receiving side has to show it unchanged.
const QString kBody = QStringLiteral(
    "Hi,\nThis is a simple e-mail message.\n.\n.dot starts this line\nÁrvíztűrő\n\n\nThanks,\nQtTallowbridge Team");
constexpr int kTimeout = kWaitLimitMs;
// Only debug output is turned off, so warnings still appear. The test of the protocol log turns
// the SMTP category on for a while and returns to these rules.
const QString kQuietLog = QStringLiteral("default.debug=false\ntb.smtp.debug=false");
// A folder without the network module.
const QString kNoModuleFolder = QStringLiteral("/nonexistent/tallowbridge");

// A mode other than the three servers, such as "closed", gets a port without a listener. That
// number may differ from call to call, so a caller who needs it twice has to keep it.
int portOf(const QString& mode)
{
    if (mode == QLatin1String("plain"))
        return TestServers::env("TB_SMTP_PLAIN_PORT").toInt();
    if (mode == QLatin1String("smtps"))
        return TestServers::env("TB_SMTP_SSL_PORT").toInt();
    if (mode == QLatin1String("starttls"))
        return TestServers::env("TB_SMTP_STARTTLS_PORT").toInt();
    // A port that was free a moment ago: nothing listens there.
    QTcpServer probe;
    // Without a port number the system picks a free one, and the destructor of the probe gives it
    // back on return.
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// The steps of a mail with their three waits: "OK." or the sentence of the step that failed.
QString sendLikeTheTestMail(SmtpClient& client, const QString& user, const QString& password, const MimeMessage& message,
                            int timeout = kTimeout)
{
    // A failed wait returns at once, so no login follows a failed connection and no mail follows a
    // refused login. The sentence is read from the client before anything else can happen to it.
    client.connectToHost();
    if (!client.waitForReadyConnected(timeout))
        return client.failureText();
    // An empty user name passes through here as well: the wait succeeds without any AUTH reaching
    // the server, and the mail itself is then accepted or refused.
    client.login(user, password, SmtpClient::AuthLogin);
    if (!client.waitForAuthenticated(timeout))
        return client.failureText();
    client.sendMail(message);
    if (!client.waitForMailSent(timeout))
        return client.failureText();
    // The result is settled before this call, and nothing waits for the server's reply to it.
    client.quit();
    return QStringLiteral("OK.");
}

QString mailDir() { return TestServers::env("TB_SMTP_MAILDIR"); }

// The server's view of what happened since the marker: one object per command it saw.
qint64 eventsMarker() { return QFileInfo(mailDir() + QStringLiteral("/events.jsonl")).size(); }

// The marker is a byte offset, the size of the log at that moment, so it has to be taken before
// the client connects. With 1200 bytes logged, reading starts at byte 1200, the first byte of the
// next line. A log that cannot be opened gives an empty list, as does one without new lines.
QList<QJsonObject> eventsSince(qint64 marker)
{
    QFile file(mailDir() + QStringLiteral("/events.jsonl"));
    QList<QJsonObject> events;
    if (!file.open(QIODevice::ReadOnly))
        return events;
    file.seek(marker);
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The split leaves an empty piece after the last line feed, which would otherwise be added
        // as an empty object.
        if (!line.trimmed().isEmpty())
            events.append(QJsonDocument::fromJson(line).object());
    }
    return events;
}

// Order and repetitions are kept, so the list mirrors the dialogue as the server saw it.
QStringList eventNames(const QList<QJsonObject>& events)
{
    QStringList names;
    for (const QJsonObject& e : events)
        names << e.value(QStringLiteral("event")).toString();
    return names;
}

QString uniqueSubject(const QString& label)
{
    // Eight hex digits of a new UUID keep mails of other rows and earlier runs from matching. Both
    // values go in with one arg call, so a percent sign in the label is not taken for a place
    // marker. The double space and the accented letter have to survive the transfer too, because
    // the subject is compared whole.
    return QStringLiteral("Qt Tallowbridge -  Test Mail ő %1 %2").arg(label, QUuid::createUuid().toString(QUuid::Id128).left(8));
}

// A server that takes a mail up to DATA and closes the connection after its 354, before any
// final answer: a connection lost in the middle of the transfer. It runs on a thread of its own
// because the client's waits block this one.
class DroppingServer
{
public:
    // The constructor blocks until the thread has reported its port, so port() is valid as soon as
    // the object exists. The promise is a local of this constructor: serve may use the reference
    // for that one report and must not touch it later.
    DroppingServer()
    {
        std::promise<quint16> listening;
        std::future<quint16> port = listening.get_future();
        thread = std::thread([this, &listening] { serve(listening); });
        listeningPort = port.get();
    }
    // A std::thread that is still joinable when destroyed ends the program, so the join is needed.
    // Without a client it takes up to kWaitLimitMs, the limit of the wait for a connection.
    ~DroppingServer() { thread.join(); }
    quint16 port() const { return listeningPort; }
    bool dataSeen() const { return sawData; }

private:
    void serve(std::promise<quint16>& listening)
    {
        // Server and socket are created on this thread because Qt sockets belong to the thread
        // that made them. No event loop runs here; the waitFor calls do its work.
        QTcpServer server;
        server.listen(QHostAddress::LocalHost);
        // Comes after listen, since the system has chosen the port only then.
        listening.set_value(server.serverPort());
        if (!server.waitForNewConnection(kWaitLimitMs))
            return;
        // The socket is also a child of the server. Being declared later it is deleted first,
        // which removes it from the server's children and avoids a second deletion.
        std::unique_ptr<QTcpSocket> socket(server.nextPendingConnection());
        const auto say = [&socket](const QByteArray& text) {
            socket->write(text);
            // Without an event loop the text could stay in the socket's buffer, so it is pushed
            // out here.
            socket->waitForBytesWritten(kWaitLimitMs);
        };
        say("220 dropping.test\r\n");
        while (socket->state() == QAbstractSocket::ConnectedState) {
            // The buffer is asked first: waitForReadyRead reports only newly arrived data and
            // would block while a complete line is already there.
            if (!socket->canReadLine() && !socket->waitForReadyRead(kWaitLimitMs))
                return;
            // One read may bring several commands or only part of one, so complete lines are taken
            // until none is left.
            while (socket->canReadLine()) {
                const QByteArray command = socket->readLine().trimmed().toUpper();
                if (command.startsWith("EHLO")) {
                    // The reply offers neither AUTH nor STARTTLS, so only a client that needs no
                    // login and no encryption gets as far as DATA.
                    say("250-dropping.test\r\n250 8BITMIME\r\n");
                } else if (command == "DATA") {
                    // Set before the reply goes out, so the flag is already true when the client
                    // notices the loss and the test asks for it.
                    sawData = true;
                    say("354 End data with <CR><LF>.<CR><LF>\r\n");
                    socket->close();
                    return;
                } else {
                    say("250 OK\r\n");
                }
            }
        }
    }

    // Declared first but started in the constructor's body, when the members below are already
    // initialised.
    std::thread thread;
    quint16 listeningPort = 0;
    // Written on the server's thread and read on the test's thread, hence atomic.
    std::atomic<bool> sawData{false};
};

// Undoes what the transfer adds: CRLF becomes LF, and one final line feed goes. Only one is
// removed, so a text that arrives with two at its end keeps one and differs from what was sent.
QString partText(const QJsonObject& part)
{
    QString text = part.value(QStringLiteral("text")).toString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

} // namespace

// The mail layer against real SMTP servers in three modes, and the faults around them.
class SmtpClientTest : public QObject
{
    Q_OBJECT

private slots:
    // Skipped function by function: a skip in initTestCase would also silence the test classes
    // that run after this one in the same executable.
    void initTestCase()
    {
        // An empty reason means that the listed variables are there. It is kept in a member
        // because init needs it before each test.
        skipReason = TestServers::missing(
            {"TB_SMTP_HOST", "TB_SMTP_PLAIN_PORT", "TB_SMTP_SSL_PORT", "TB_SMTP_STARTTLS_PORT", "TB_SMTP_MAILDIR", "TB_TEST_CA"});
        if (!skipReason.isEmpty())
            return;
        QVERIFY2(QSslSocket::supportsSsl(), "the TLS backend of Qt Network is missing");
        QVERIFY(TestServers::trustTestCa());
        QLoggingCategory::setFilterRules(kQuietLog);
        host = TestServers::env("TB_SMTP_HOST");
        user = TestServers::env("TB_SMTP_USER");
        password = TestServers::env("TB_SMTP_PASSWORD");
    }

    void init()
    {
        // Qt Test calls init before each data row and leaves the test function out when init
        // skips. The _data functions have already run by then, even without the servers'
        // variables.
        if (!skipReason.isEmpty())
            QSKIP(qPrintable(skipReason));
    }

    // A row of testMail may have withdrawn the trust in the test CA. Qt Test calls cleanup after a
    // failed row too, so the next one starts with the trust restored.
    void cleanup() { TestServers::trustTestCa(true); }

    void testMail_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("connectionType");
        QTest::addColumn<bool>("trustCa");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("recipient");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("authSeen");
        const QString host = TestServers::env("TB_SMTP_HOST");
        // The port refused is the one the test finds free.
        const QString connectRefused = QStringLiteral("The mail server %1 refused the connection on port {port}: no mail "
                                                      "server listens there. Check the server and the port in the settings.")
                                           .arg(host);
        const QString loginRefused = QStringLiteral("The mail server %1 did not accept the login of %2, answering: 535 5.7.8 "
                                                    "Authentication credentials invalid. Check the user name and the "
                                                    "password in the settings.")
                                         .arg(host, TestServers::env("TB_SMTP_USER"));
        const QString notSentInClear =
            QStringLiteral("The connection to the mail server %1 is not encrypted, so the password is not sent over it. "
                           "Choose SSL/TLS or STARTTLS as the secured connection in the settings; only if the server "
                           "offers neither, choose \"Unsecured, password sent unencrypted\".")
                .arg(host);
        const QString encryptionRequired = QStringLiteral("The mail server %1 requires an encrypted connection: choose "
                                                          "STARTTLS (or SSL/TLS) as the secured connection in the settings.")
                                               .arg(host);
        // The plain server's port comes from the environment and stays the same, so unlike the
        // refused port it can be written into the sentence here.
        const QString notTls = QStringLiteral("The mail server %1 does not speak an encrypted connection on port %2: check the "
                                              "port and the secured connection in the settings.")
                                   .arg(host)
                                   .arg(portOf(QStringLiteral("plain")));
        const QString noStartTls = QStringLiteral("The mail server %1 does not offer STARTTLS on port %2: check the port and "
                                                  "the secured connection in the settings.")
                                       .arg(host)
                                       .arg(portOf(QStringLiteral("plain")));
        const QString untrusted = QStringLiteral("The certificate of the mail server %1 is not one this computer trusts for "
                                                 "that name, so nothing was sent to it.")
                                      .arg(host);
        // The first two types both work without encryption and differ in one point: only the
        // second lets the password go out in clear.
        const int tcp = SmtpClient::TcpConnection;
        const int clearAuth = SmtpClient::TcpConnectionClearAuth;
        const int ssl = SmtpClient::SslConnection;
        const int tls = SmtpClient::TlsConnection;
        // The asterisk stands for the account's real password, which testMail puts in its place.
        // An empty password in a row means that no user name is given either.
        const QString good = QStringLiteral("*");
        // The values follow the order of the columns: server mode, connection type of the client,
        // whether the CA is trusted, password, recipient, expected sentence, and whether the
        // server should see an AUTH.
        QTest::newRow("plain, password in clear chosen") << "plain" << clearAuth << true << good << kRecipient << "OK." << true;
        QTest::newRow("plain, password in clear not chosen")
            << "plain" << tcp << true << good << kRecipient << notSentInClear << false;
        // The STARTTLS server offers AUTH only after STARTTLS, and takes no mail before it.
        QTest::newRow("STARTTLS required, password in clear chosen")
            << "starttls" << clearAuth << true << good << kRecipient << encryptionRequired << false;
        QTest::newRow("STARTTLS required, no user")
            << "starttls" << tcp << true << QString() << kRecipient << encryptionRequired << false;
        QTest::newRow("implicit TLS") << "smtps" << ssl << true << good << kRecipient << "OK." << true;
        QTest::newRow("STARTTLS") << "starttls" << tls << true << good << kRecipient << "OK." << true;
        // AUTH is expected although the row fails: the wrong password does reach the server, over
        // TLS, and the server is the one to refuse it.
        QTest::newRow("wrong password") << "starttls" << tls << true << "wrong" << kRecipient << loginRefused << true;
        QTest::newRow("refused port") << "closed" << tcp << true << good << kRecipient << connectRefused << false;
        QTest::newRow("550 recipient") << "plain" << clearAuth << true << good << TestServers::env("TB_SMTP_REJECTED")
                                       << QStringLiteral("The mail server %1 refused the recipient %2, answering: 550 5.1.1 "
                                                         "Mailbox unavailable")
                                              .arg(host, TestServers::env("TB_SMTP_REJECTED"))
                                       << true;
        // The plain server offers no STARTTLS: the client must stop before its credentials go out.
        QTest::newRow("STARTTLS not offered") << "plain" << tls << true << good << kRecipient << noStartTls << false;
        // The client starts a TLS handshake while this server greets in plain text, so the
        // connection fails with an error of its own instead of a time-out.
        QTest::newRow("implicit TLS on the plain port") << "plain" << ssl << true << good << kRecipient << notTls << false;
        QTest::newRow("untrusted certificate, TLS") << "smtps" << ssl << false << good << kRecipient << untrusted << false;
        QTest::newRow("untrusted certificate, STARTTLS")
            << "starttls" << tls << false << good << kRecipient << untrusted << false;
        QString noModule;
        // The expected sentence is the error of the very call that testMail gives the client as
        // its module source, so the row does not depend on its wording.
        TB::loadNetworkModule({kNoModuleFolder}, noModule);
        QTest::newRow("no network module") << "no module" << clearAuth << true << good << kRecipient << noModule << false;
        // The login succeeds here and the mail stops at the client afterwards, hence the AUTH. In
        // the sentence the CRLF of the address has become a single space.
        QTest::newRow("injected recipient") << "plain" << clearAuth << true << good << "a@b\r\nRCPT TO:<x@y>"
                                            << "The mail was not sent: The recipient address \"a@b RCPT TO:<x@y>\" cannot "
                                               "be used."
                                            << true;
    }
    void testMail()
    {
        QFETCH(QString, mode);
        QFETCH(int, connectionType);
        QFETCH(bool, trustCa);
        QFETCH(QString, password);
        QFETCH(QString, recipient);
        QFETCH(QString, status);
        QFETCH(bool, authSeen);
        TestServers::trustTestCa(trustCa);
        const QString subject = uniqueSubject(QString::fromLatin1(QTest::currentDataTag()));
        MimeMessage message(true);
        message.setSender(EmailAddress(kSenderAddress, kSenderName));
        message.addRecipient(EmailAddress(recipient, QString()), MimeMessage::To);
        message.setSubject(subject);
        // With parentheses around QString() this line would declare a function; the braces make it
        // an object.
        MimeText text{QString()};
        text.setText(kBody);
        message.addPart(&text);

        const qint64 marker = eventsMarker();
        // The port is asked for once and kept: for "closed" a second call could give another
        // number, and the expected sentence has to name the port that was tried.
        const int port = portOf(mode == QLatin1String("no module") ? QStringLiteral("plain") : mode);
        SmtpClient client(host, port, SmtpClient::ConnectionType(connectionType));
        if (mode == QLatin1String("no module"))
            client.setModuleSource([](QString* error) { return TB::loadNetworkModule({kNoModuleFolder}, *error); });
        const QString login = password.isEmpty() ? QString() : user;
        // The fetched password hides the member of the same name, hence this->. The port goes into
        // the sentence only here, because the data function could not know it.
        QCOMPARE(sendLikeTheTestMail(client, login, password == QLatin1String("*") ? this->password : password, message),
                 QString(status).replace(QLatin1String("{port}"), QString::number(port)));

        const QList<QJsonObject> events = eventsSince(marker);
        const int clearAuthType = SmtpClient::TcpConnectionClearAuth;
        const QStringList names = eventNames(events);
        // Compared in both directions: credentials must not go out where the client should stop,
        // and where a login is expected it must have been tried.
        QCOMPARE(names.contains(QStringLiteral("AUTH")), authSeen);
        for (const QJsonObject& e : events) {
            // Credentials only ever travel encrypted, unless sending them in clear was chosen.
            if (e.value(QStringLiteral("event")).toString() == QLatin1String("AUTH") && connectionType != clearAuthType)
                QVERIFY(e.value(QStringLiteral("tls")).toBool());
            // The address x@y occurs only in the injected recipient, so finding it in the argument
            // of a command would mean that the line break had got through.
            QVERIFY(!e.value(QStringLiteral("arg")).toString().contains(QLatin1String("x@y")));
        }
        const QJsonObject received = TestServers::receivedMessage(TestServers::subjectIs(subject));
        // Sentence and mailbox must agree: a mail that arrived despite a reported failure is as
        // wrong as a reported success without one.
        QCOMPARE(!received.isEmpty(), status == QLatin1String("OK."));
        if (received.isEmpty()) {
            // The failures of this table come before the content is sent, so a row without a mail
            // must not have reached DATA.
            QVERIFY(!names.contains(QStringLiteral("DATA")));
            return;
        }
        QCOMPARE(received.value(QStringLiteral("fromName")).toString(), kSenderName);
        QCOMPARE(received.value(QStringLiteral("fromAddress")).toString(), kSenderAddress);
        QCOMPARE(received.value(QStringLiteral("subject")).toString(), subject);
        QCOMPARE(received.value(QStringLiteral("to")).toArray(), QJsonArray({kRecipient}));
        QCOMPARE(received.value(QStringLiteral("login")).toString(), login);
        QVERIFY(!received.value(QStringLiteral("date")).toString().isEmpty());
        QVERIFY(received.value(QStringLiteral("messageId")).toString().endsWith(QLatin1String("@tallowbridge.test>")));
        const QJsonArray parts = received.value(QStringLiteral("parts")).toArray();
        QCOMPARE(parts.size(), 1);
        QCOMPARE(partText(parts.at(0).toObject()), kBody);
    }

    // The notification mail's shape: HTML part, PDF attachment, blind copy, either header encoding.
    void messageContent_data()
    {
        QTest::addColumn<int>("headerEncoding");
        QTest::newRow("Base64 headers") << int(MimePart::Base64);
        QTest::newRow("quoted-printable headers") << int(MimePart::QuotedPrintable);
    }
    void messageContent()
    {
        QFETCH(int, headerEncoding);
        QTemporaryDir dir;
        const QString pdfPath = dir.filePath(QStringLiteral("Inv_2024_00017_03.pdf"));
        // Random bytes bring in NULs, lone CR and LF and values above 127, each value about 20
        // times in 5000 bytes. Only an encoding fit for binary data brings them through.
        QByteArray pdf(5000, Qt::Uninitialized);
        for (char& c : pdf)
            c = char(QRandomGenerator::global()->bounded(256));
        {
            // The inner block ends the life of this QFile, which flushes and closes it before the
            // attachment reads the same path.
            QFile file(pdfPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pdf);
        }
        // Comma and quotation marks have a meaning in address headers: an unquoted comma would
        // split this name into two recipients.
        const QString customer = QStringLiteral("Szabó, Éva \"Vevő\" Bt.");
        // Three copies of a 47-character subject make 141 characters, more than one header line
        // holds, so the server has to join folded lines to get it back.
        const QString subject = uniqueSubject(QStringLiteral("számla ")).repeated(3);
        const QString html =
            QStringLiteral("<!DOCTYPE html><html><head></head><body><p>Tisztelt %1!</p>\n.\n<p>Ő</p></body></html>")
                .arg(customer);
        MimeMessage message(true);
        message.setSender(EmailAddress(kSenderAddress, kSenderName));
        message.addRecipient(EmailAddress(kRecipient, customer), MimeMessage::To);
        message.addBcc(EmailAddress(QStringLiteral("masolat@tallowbridge.test"), QString()));
        message.setHeaderEncoding(MimePart::Encoding(headerEncoding));
        message.setSubject(subject);
        MimeHtml htmlPart{QString()};
        htmlPart.setHtml(html);
        message.addPart(&htmlPart);
        auto* attachment = new MimeAttachment(new QFile(pdfPath), QStringLiteral("számla 17.pdf"));
        attachment->setContentType(QStringLiteral("application/pdf"));
        message.addPart(attachment);

        SmtpClient client(host, portOf(QStringLiteral("starttls")), SmtpClient::TlsConnection);
        const QString status = sendLikeTheTestMail(client, user, password, message);
        // Deleted before the first QCOMPARE, which leaves the function when it fails; that is why
        // the status is held in a variable. The message was given this pointer, so it must not be
        // sent again from here on.
        delete attachment;
        QCOMPARE(status, QStringLiteral("OK."));

        const QJsonObject received = TestServers::receivedMessage(TestServers::subjectIs(subject));
        QVERIFY(!received.isEmpty());
        QCOMPARE(received.value(QStringLiteral("toNames")).toArray(), QJsonArray({customer}));
        // The blind copy shows up among the envelope's recipients, where delivery needs it, while
        // the next check makes sure that no header tells the others about it.
        QCOMPARE(received.value(QStringLiteral("rcptTos")).toArray(),
                 QJsonArray({kRecipient, QStringLiteral("masolat@tallowbridge.test")}));
        QVERIFY(!received.value(QStringLiteral("bccHeader")).toBool());
        const QJsonArray parts = received.value(QStringLiteral("parts")).toArray();
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts.at(0).toObject().value(QStringLiteral("contentType")).toString(), QStringLiteral("text/html"));
        QCOMPARE(partText(parts.at(0).toObject()), html);
        const QJsonObject file = parts.at(1).toObject();
        QCOMPARE(file.value(QStringLiteral("contentType")).toString(), QStringLiteral("application/pdf"));
        QCOMPARE(file.value(QStringLiteral("filename")).toString(), QStringLiteral("számla 17.pdf"));
        // The server reports a digest instead of the content, so a single changed, lost or added
        // byte of the file shows here.
        QCOMPARE(file.value(QStringLiteral("sha256")).toString(),
                 QString::fromLatin1(QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex()));
    }

    // A server that accepts the connection but never greets: the wait ends at its time-out. A
    // plain connection to the port of an SSL/TLS server meets the same silence (the server waits
    // for the handshake): the sentence points at the port and the secured connection.
    void stalledGreeting_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("connectionType");
        QTest::addColumn<QString>("text");
        // Filled in two steps: each row puts in the server's name, and the test puts in the port,
        // which for the silent server is known only once it listens.
        const QString plainHint = QStringLiteral("The mail server %1 did not answer on port {port} in 0.3 seconds, so the mail "
                                                 "was not sent. Check the port and the secured connection in the settings: a "
                                                 "port for SSL/TLS (usually 465) does not answer a connection without it.");
        QTest::newRow("silent, plain") << "silent" << int(SmtpClient::TcpConnection) << plainHint.arg("127.0.0.1");
        QTest::newRow("silent, STARTTLS") << "silent" << int(SmtpClient::TlsConnection) << plainHint.arg("127.0.0.1");
        // A connection that already uses SSL/TLS gets a shorter sentence, because the hint about
        // connecting without it would not apply.
        QTest::newRow("silent, SSL/TLS") << "silent" << int(SmtpClient::SslConnection)
                                         << "The mail server 127.0.0.1 did not answer on port {port} in 0.3 seconds, so "
                                            "the mail was not sent. Check the server and the port in the settings.";
        QTest::newRow("plain to the SSL/TLS port")
            << "smtps" << int(SmtpClient::TcpConnectionClearAuth) << plainHint.arg(TestServers::env("TB_SMTP_HOST"));
    }
    void stalledGreeting()
    {
        QFETCH(QString, server);
        QFETCH(int, connectionType);
        QFETCH(QString, text);
        // The system completes the connection for a listening socket by itself. No code here
        // writes to it, so the client is connected but hears nothing.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        const bool local = server == QLatin1String("silent");
        const int port = local ? silent.serverPort() : portOf(server);
        SmtpClient client(local ? QStringLiteral("127.0.0.1") : host, port, SmtpClient::ConnectionType(connectionType));
        client.connectToHost();
        // The expected sentence quotes these 300 ms as 0.3 seconds, so the two have to change
        // together.
        QVERIFY(!client.waitForReadyConnected(300));
        // Tells silence apart from a refusal or a broken connection, which also make the wait
        // fail.
        QVERIFY(client.serverDidNotAnswer());
        QCOMPARE(client.failureText(), QString(text).replace(QLatin1String("{port}"), QString::number(port)));
    }

    // A connection lost in the middle of DATA is said as such, not as a refused mail.
    void connectionLostDuringData()
    {
        // Declared before the client and so destroyed after it: when the destructor joins the
        // thread, the client is already gone.
        DroppingServer server;
        MimeMessage message;
        message.setSender(EmailAddress(kSenderAddress, kSenderName));
        message.addRecipient(EmailAddress(kRecipient));
        message.setSubject(uniqueSubject(QStringLiteral("dropped")));
        MimeText text{QString()};
        // The body has 100 characters, so 200 copies make about 20,000, a transfer of some size
        // when the server hangs up.
        text.setText(kBody.repeated(200));
        message.addPart(&text);
        // No user name is given below, so this type can be used although it does not let a
        // password out unencrypted.
        SmtpClient client(QStringLiteral("127.0.0.1"), server.port(), SmtpClient::TcpConnection);
        QCOMPARE(sendLikeTheTestMail(client, QString(), QString(), message),
                 QStringLiteral("The connection to the mail server 127.0.0.1 was lost while the mail was being sent, "
                                "before the server confirmed it: the mail was not sent."));
        // Shows that the connection was lost at DATA and not in an earlier step.
        QVERIFY(server.dataSeen());
    }

    // Line breaks and other control characters of the names and the subject are left out before
    // the headers are encoded; the server reads the names and the subject as one line each.
    void controlCharactersLeftOut()
    {
        const QString subject = uniqueSubject(QStringLiteral("sorok"));
        MimeMessage message;
        // The CRLF and the tab each turn into one space, while the control character at the very
        // end disappears without leaving one.
        message.setSender(EmailAddress(kSenderAddress, QStringLiteral("Kovács és\r\nTársa\tKft.\x01")));
        message.addRecipient(EmailAddress(kRecipient, QStringLiteral("\nSzabó\u2028Éva")));
        // The mail is looked up below by the cleaned subject, with one space where the line break
        // was. If the break got through, the subject would end after its first word and the mail
        // would not be found.
        message.setSubject(QStringLiteral("Számla\r\nBcc: x@y ") + subject);
        SmtpClient client(host, portOf(QStringLiteral("starttls")), SmtpClient::TlsConnection);
        QCOMPARE(sendLikeTheTestMail(client, user, password, message), QStringLiteral("OK."));
        const QJsonObject received =
            TestServers::receivedMessage(TestServers::subjectIs(QStringLiteral("Számla Bcc: x@y ") + subject));
        QVERIFY(!received.isEmpty());
        QCOMPARE(received.value(QStringLiteral("fromName")).toString(), QStringLiteral("Kovács és Társa Kft."));
        QCOMPARE(received.value(QStringLiteral("toNames")).toArray(), QJsonArray({QStringLiteral("Szabó Éva")}));
        QCOMPARE(received.value(QStringLiteral("rcptTos")).toArray(), QJsonArray({kRecipient}));
        QVERIFY(!received.value(QStringLiteral("bccHeader")).toBool());
    }

    // An empty user name sends no AUTH; this server wants one, so the mail is refused.
    void emptyUserSendsNoAuth()
    {
        const QString subject = uniqueSubject(QStringLiteral("no user"));
        MimeMessage message;
        message.setSender(EmailAddress(kSenderAddress, kSenderName));
        message.addRecipient(EmailAddress(kRecipient));
        message.setSubject(subject);
        const qint64 marker = eventsMarker();
        SmtpClient client(host, portOf(QStringLiteral("starttls")), SmtpClient::TlsConnection);
        // A password is passed without a user name, to show that it alone does not start a login.
        QCOMPARE(sendLikeTheTestMail(client, QString(), password, message),
                 QStringLiteral("The mail server %1 takes mail only after a login, answering: 530 5.7.0 Authentication "
                                "required. Fill in the user name and the password in the settings.")
                     .arg(host));
        QVERIFY(!eventNames(eventsSince(marker)).contains(QStringLiteral("AUTH")));
        QVERIFY(TestServers::receivedMessage(TestServers::subjectIs(subject)).isEmpty());
    }

    // The protocol log shows the dialogue but never the credentials.
    void protocolLogMasksAuth_data()
    {
        QTest::addColumn<int>("method");
        QTest::newRow("LOGIN") << int(SmtpClient::AuthLogin);
        QTest::newRow("PLAIN") << int(SmtpClient::AuthPlain);
    }
    void protocolLogMasksAuth()
    {
        QFETCH(int, method);
        // A message handler is a plain function pointer, so the lambda cannot capture anything and
        // writes to a static list. The list outlives the row and therefore has to be cleared
        // first.
        static QStringList lines;
        lines.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false\ntb.smtp.debug=true"));
        // From here on messages go into the list and not into the test's output, until the
        // previous handler is back.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { lines << text; });
        SmtpClient client(host, portOf(QStringLiteral("starttls")), SmtpClient::TlsConnection);
        client.connectToHost();
        const bool connected = client.waitForReadyConnected(kTimeout);
        client.login(user, password, SmtpClient::AuthMethod(method));
        // Both outcomes are kept and checked later: a QVERIFY that failed here would leave the
        // function with the handler and the log rules still changed. Without a connection the
        // second wait is skipped.
        const bool authenticated = connected && client.waitForAuthenticated(kTimeout);
        client.quit();
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(kQuietLog);
        QVERIFY(authenticated);
        const QString log = lines.join(QLatin1Char('\n'));
        // An empty log would pass the search for secrets below, so the dialogue and the mask must
        // be present first.
        QVERIFY(log.contains(QLatin1String("C: AUTH")));
        QVERIFY(log.contains(QLatin1String("********")));
        // AUTH LOGIN sends user and password as separate Base64 texts; AUTH PLAIN sends NUL, user,
        // NUL, password as one. User a with password b gives the bytes 00 61 00 62, which is
        // AGEAYg==. Each form is looked for, whichever method the row uses.
        for (const QString& secret :
             {password, QString::fromLatin1(password.toUtf8().toBase64()), QString::fromLatin1(user.toUtf8().toBase64()),
              QString::fromLatin1(('\0' + user.toUtf8() + '\0' + password.toUtf8()).toBase64())})
            QVERIFY2(!log.contains(secret), qPrintable(log));
    }

private:
    // Empty when the tests can run; the three members below are filled only in that case.
    QString skipReason;
    QString host;
    QString user;
    QString password;
};

// The class is declared in a .cpp file, so the code that moc generates for its Q_OBJECT is
// included at the end, after the class is complete.
TB_REGISTER_TEST(SmtpClientTest)
#include "tst_SmtpClient.moc"
