#include "TestPaths.h"
#include "TestRegistry.h"
#include "TestServers.h"

#include "MailingFixture.h"
#include "PdfTools.h"
#include "PrintFixture.h"
#include "TB/document/Document.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/mailing/MailTemplate.h"
#include "TB/partners/Partner.h"
#include "TB/partners/PartnerList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QtTest>

using TB::InvoiceMailTemplate;

namespace {

const int partnerId = 7;

// A server that accepts connections and never greets: each connection attempt is counted, also
// those that its event handling took while the mail was waited for.
using TestServers::SilentServer;

// What a server that never greets leaves the mail with: the hint at the port and the secured
// connection, unless the connection was SSL/TLS from the start.
QString noAnswer(int port, bool ssl = false)
{
    return ssl ? QStringLiteral("The mail server 127.0.0.1 did not answer on port %1 in 0.3 seconds, so the mail was not "
                                "sent. Check the server and the port in the settings.")
                     .arg(port)
               : QStringLiteral("The mail server 127.0.0.1 did not answer on port %1 in 0.3 seconds, so the mail was not "
                                "sent. Check the port and the secured connection in the settings: a port for SSL/TLS "
                                "(usually 465) does not answer a connection without it.")
                     .arg(port);
}

TB::Document invoice(const QString& customerName)
{
    TB::Document document = Docs::invoice(2);
    document.setSerialNumber(15);
    document.setNumberPrefix(QStringLiteral("SZ"));
    document.setIssueDate(QDate(2024, 3, 5));
    document.customer().id = partnerId;
    document.customer().name = customerName;
    return document;
}

TB::Partner customer(int notifications, const QString& email = QStringLiteral("alfa@example.hu"))
{
    TB::Partner partner;
    partner.setId(partnerId);
    partner.setName(QStringLiteral("Alfa Kft."));
    partner.setEmail(email);
    partner.setNotifications(notifications);
    return partner;
}

void useServer(int port)
{
    TB::settings.setSmtpEnableAutoSending(true);
    TB::settings.setSmtpServer(QStringLiteral("127.0.0.1"));
    TB::settings.setSmtpPort(port);
    // The local plain server: sending the password in clear was chosen.
    TB::settings.setSmtpConnectionType(SmtpClient::TcpConnectionClearAuth);
    TB::settings.setSmtpUsername(QString());
    TB::settings.email = QStringLiteral("szamla@faggyu.hu");
    TB::settings.companyName = QStringLiteral("Faggyú Kft.");
}

int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

} // namespace

// The notification mail of an invoice: when it goes, what it holds, and what stops it.
class NotificationMailTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Docs::setUpCompany();
        ini = std::make_unique<Mailing::IniFile>();
        recorder = std::make_unique<MessageRecorder>();
        TB::setSeam(&TB::Seams::mailWaitMs, 300);
        TB::settings.setMailTemplateDir(TestPaths::sourceDir() + QStringLiteral("/templates/mail"));
        pdfCalls = 0;
        pdfFailure.clear();
    }
    void cleanup()
    {
        TB::resetSeam(&TB::Seams::mailWaitMs);
        recorder.reset();
        ini.reset();
        Docs::tearDown();
    }

    // Only a mail that applies connects: then one attempt at a server that never greets, which is
    // not waited for a second time.
    void applicability_data()
    {
        QTest::addColumn<bool>("sending");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("listed");
        QTest::addColumn<int>("notifications");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("answer"); // 0: not asked
        QTest::addColumn<int>("attempts");
        QTest::newRow("sending off") << false << 1 << true << 3 << 1 << 0 << 0;
        QTest::newRow("delivery note") << true << 2 << true << 3 << 1 << 0 << 0;
        QTest::newRow("customer not listed") << true << 1 << false << 3 << 1 << 0 << 0;
        QTest::newRow("reminders only, new invoice") << true << 1 << true << 2 << 1 << 0 << 0;
        QTest::newRow("none, reminder") << true << 1 << true << 0 << 2 << 0 << 0;
        QTest::newRow("both, reminder") << true << 1 << true << 3 << 2 << 0 << 1;
        QTest::newRow("new invoice, answered No") << true << 1 << true << 1 << 1 << int(TB::Button::No) << 0;
        QTest::newRow("new invoice, answered Yes") << true << 1 << true << 1 << 1 << int(TB::Button::Yes) << 1;
    }
    void applicability()
    {
        QFETCH(bool, sending);
        QFETCH(int, type);
        QFETCH(bool, listed);
        QFETCH(int, notifications);
        QFETCH(int, kind);
        QFETCH(int, answer);
        QFETCH(int, attempts);
        SilentServer server;
        useServer(server.port());
        TB::settings.setSmtpEnableAutoSending(sending);
        TB::Document document = invoice(QStringLiteral("Alfa Kft."));
        document.setType(type);
        TB::PartnerList partners;
        if (listed)
            partners.append(customer(notifications));
        if (answer)
            recorder->answers << answer;
        InvoiceMailTemplate mail(&document, &partners, QStringLiteral("new_invoice"));
        mail.setPdfMaker(fakePdf());
        QString error = QStringLiteral("untouched");
        const bool result = mail.sendMail(nullptr, kind, answer != 0, error);
        QCOMPARE(server.connections(), attempts);
        QCOMPARE(result, attempts == 0);
        QCOMPARE(error, attempts == 0 ? QStringLiteral("untouched") : noAnswer(server.port()));
        QCOMPARE(recorder->messages.size(), answer ? 1 : 0);
        if (answer)
            QCOMPARE(recorder->messages.at(0).text,
                     QStringLiteral("Do you want to send the notification to the partner? \nAlfa Kft."));
        QCOMPARE(pdfCalls, attempts == 0 ? 0 : 1);
    }

    // A server that accepts and never answers, in plain text or in the TLS handshake, is waited
    // for once, while this thread delivers its events; once known silent it is not waited for.
    void silentServer_data()
    {
        QTest::addColumn<int>("connectionType");
        QTest::addColumn<bool>("knownSilent");
        QTest::addColumn<int>("attempts");
        QTest::addColumn<QString>("error");
        QTest::newRow("plain") << int(SmtpClient::TcpConnectionClearAuth) << false << 1 << "plain";
        QTest::newRow("TLS handshake") << int(SmtpClient::SslConnection) << false << 1 << "ssl";
        QTest::newRow("silent earlier in the run") << int(SmtpClient::TcpConnectionClearAuth) << true << 0
                                                   << "Not tried: the mail server 127.0.0.1 did not answer an earlier mail.";
    }
    void silentServer()
    {
        QFETCH(int, connectionType);
        QFETCH(bool, knownSilent);
        QFETCH(int, attempts);
        QFETCH(QString, error);
        SilentServer server;
        useServer(server.port());
        TB::settings.setSmtpConnectionType(SmtpClient::ConnectionType(connectionType));
        TB::Document document = invoice(QStringLiteral("Alfa Kft."));
        TB::PartnerList partners;
        partners.append(customer(1));
        InvoiceMailTemplate mail(&document, &partners, QStringLiteral("new_invoice"));
        mail.setPdfMaker(fakePdf());
        mail.setServerSilent(knownSilent);
        int ticks = 0;
        QTimer ticking;
        ticking.setInterval(1);
        connect(&ticking, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticking.start();
        QString text;
        QVERIFY(!mail.sendMail(nullptr, 1, false, text));
        ticking.stop();
        QCOMPARE(text, error == QLatin1String("plain") || error == QLatin1String("ssl")
                           ? noAnswer(server.port(), error == QLatin1String("ssl"))
                           : error);
        QCOMPARE(server.connections(), attempts);
        QCOMPARE(mail.serverDidNotAnswer(), attempts > 0);
        // The window that sends is painted meanwhile.
        if (attempts > 0)
            QVERIFY(ticks > 0);
    }

    // What refuses a mail before anything is sent.
    void refused_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<bool>("templates");
        QTest::addColumn<QString>("error");
        QTest::newRow("header in the address") << "a@b.hu\r\nBcc: x@y"
                                               << "" << true << "Invalid e-mail address: a@b.hu Bcc: x@y";
        QTest::newRow("angle brackets") << "<a@b.hu>"
                                        << "" << true << "Invalid e-mail address: <a@b.hu>";
        // The copy's address is the settings': the sentence says where.
        const QString copyRefused = QStringLiteral("The copy of every mail goes to \"%1\", which is not an e-mail address: "
                                                   "correct it in the settings, tab \"E-mail\", field \"Copy mail to\".");
        QTest::newRow("two copies") << "a@b.hu"
                                    << "c@d.hu, e@f.hu" << true << copyRefused.arg(QStringLiteral("c@d.hu, e@f.hu"));
        QTest::newRow("copy with semicolon") << "a@b.hu"
                                             << "c@d.hu;e@f.hu" << true << copyRefused.arg(QStringLiteral("c@d.hu;e@f.hu"));
        QTest::newRow("no address") << ""
                                    << "" << true << "The partner Alfa Kft. asked for notifications but has no e-mail address";
        QTest::newRow("no templates") << "a@b.hu"
                                      << "" << false << "Mail template not found: %1/new_invoice.subject.txt";
        // The announced invoice could not be rendered: no mail without it.
        QTest::newRow("invoice not rendered") << "a@b.hu"
                                              << "" << true << "The invoice could not be attached to the mail: Printer jammed.";
    }
    void refused()
    {
        QFETCH(QString, email);
        QFETCH(QString, copy);
        QFETCH(bool, templates);
        QFETCH(QString, error);
        SilentServer server;
        useServer(server.port());
        TB::settings.setSmtpMailCopy(copy);
        QTemporaryDir empty;
        if (!templates)
            TB::settings.setMailTemplateDir(empty.path());
        const bool rendering = error.contains(QLatin1String("attached"));
        if (rendering)
            pdfFailure = QStringLiteral("Printer jammed.");
        TB::Document document = invoice(QStringLiteral("Alfa Kft."));
        TB::PartnerList partners;
        partners.append(customer(1, email));
        InvoiceMailTemplate mail(&document, &partners, QStringLiteral("new_invoice"));
        mail.setPdfMaker(fakePdf());
        QString text;
        QVERIFY(!mail.sendMail(nullptr, 1, false, text));
        QCOMPARE(text, error.contains(QLatin1String("%1")) ? error.arg(empty.path()) : error);
        QCOMPARE(server.connections(), 0);
        QCOMPARE(pdfCalls, rendering ? 1 : 0);
        if (rendering)
            QVERIFY(!QFileInfo::exists(QFileInfo(lastPdf).absolutePath()));
    }

    // Without a company address that mail can go from, no mail goes: the sentence says where the
    // address is set, before the user is asked anything and before the server is tried. With no
    // copy address either, too.
    void senderRefusedBeforeTheQuestion_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("error");
        const QString none = QStringLiteral("No mail can be sent without the company's e-mail address, which every mail is "
                                            "sent from: fill it in in the settings, tab \"Company details\", field \"E-mail\".");
        QTest::newRow("no company address, no copy") << ""
                                                     << "" << none;
        QTest::newRow("no company address, a copy") << ""
                                                    << "konyveles@faggyu.hu" << none;
        QTest::newRow("blanks only") << "   "
                                     << "" << none;
        QTest::newRow("no address") << "szamla at faggyu.hu"
                                    << ""
                                    << "No mail can be sent from the company's e-mail address \"szamla at faggyu.hu\": it "
                                       "is not an e-mail address. Correct it in the settings, tab \"Company details\", "
                                       "field \"E-mail\".";
    }
    void senderRefusedBeforeTheQuestion()
    {
        QFETCH(QString, sender);
        QFETCH(QString, copy);
        QFETCH(QString, error);
        SilentServer server;
        useServer(server.port());
        TB::settings.email = sender;
        TB::settings.setSmtpMailCopy(copy);
        TB::Document document = invoice(QStringLiteral("Alfa Kft."));
        TB::PartnerList partners;
        partners.append(customer(1));
        InvoiceMailTemplate mail(&document, &partners, QStringLiteral("new_invoice"));
        mail.setPdfMaker(fakePdf());
        recorder->answers << TB::Button::Yes;
        QString text;
        QVERIFY(!mail.sendMail(nullptr, 1, true, text));
        QCOMPARE(text, error);
        QCOMPARE(recorder->messages.size(), 0);
        QCOMPARE(server.connections(), 0);
        QCOMPARE(pdfCalls, 0);
        QVERIFY(!mail.customerAddressFailed());
    }

    // A server that is not there: one attempt, which names the port.
    void unreachable()
    {
        const int port = closedPort();
        useServer(port);
        TB::Document document = invoice(QStringLiteral("Alfa Kft."));
        TB::PartnerList partners;
        partners.append(customer(1));
        InvoiceMailTemplate mail(&document, &partners, QStringLiteral("new_invoice"));
        mail.setPdfMaker(fakePdf());
        QString error;
        QVERIFY(!mail.sendMail(nullptr, 1, false, error));
        QCOMPARE(error, QStringLiteral("The mail server 127.0.0.1 refused the connection on port %1: no mail server listens "
                                       "there. Check the server and the port in the settings.")
                            .arg(port));
        QVERIFY(!QFileInfo::exists(QFileInfo(lastPdf).absolutePath()));
    }

    // The mail as the server received it.
    void composition_data()
    {
        QTest::addColumn<QString>("customerName");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("bodyName");
        QTest::newRow("markup in the name, copy") << "Kovács & Fia <Kft>"
                                                  << "konyveles@faggyu.hu"
                                                  << "Kovács &amp; Fia &lt;Kft&gt;";
        QTest::newRow("a key in the name, no copy") << "%datum% Bt."
                                                    << ""
                                                    << "%datum% Bt.";
    }
    void composition()
    {
        QFETCH(QString, customerName);
        QFETCH(QString, copy);
        QFETCH(QString, bodyName);
        const QString skip = TestServers::missing({"TB_SMTP_HOST", "TB_SMTP_PLAIN_PORT", "TB_SMTP_MAILDIR"});
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        useServer(TestServers::env("TB_SMTP_PLAIN_PORT").toInt());
        TB::settings.setSmtpServer(TestServers::env("TB_SMTP_HOST"));
        TB::settings.setSmtpUsername(TestServers::env("TB_SMTP_USER"));
        TB::settings.setSmtpPassword(TestServers::env("TB_SMTP_PASSWORD"));
        TB::settings.setSmtpMailCopy(copy);
        TB::setSeam(&TB::Seams::mailWaitMs, kWaitLimitMs);
        const QString marker = QUuid::createUuid().toString(QUuid::Id128).left(10);
        QTemporaryDir folder;
        QVERIFY(writeFile(folder.filePath(QStringLiteral("new_invoice.subject.txt")),
                          QStringLiteral("Számla %SorSzam% %DATUM% – %ugyfelNEV% ") + marker + QLatin1Char('\n')));
        QVERIFY(writeFile(folder.filePath(QStringLiteral("new_invoice.body.html")),
                          QStringLiteral("<p>Kedves %UgyfelNev%!</p><p>%sorszam% % sorszam % %ismeretlen%</p>")));
        TB::settings.setMailTemplateDir(folder.path());

        TB::Document document = invoice(customerName);
        TB::PartnerList partners;
        partners.append(customer(1));
        InvoiceMailTemplate mail(&document, &partners, QStringLiteral("new_invoice"));
        mail.setPdfMaker(fakePdf());
        QString error;
        QVERIFY2(mail.sendMail(nullptr, 1, false, error), qPrintable(error));
        QVERIFY(!QFileInfo::exists(QFileInfo(lastPdf).absolutePath()));

        const QJsonObject record = TestServers::awaitMessage(TestServers::subjectContains(marker));
        QVERIFY(!record.isEmpty());
        QCOMPARE(record.value(QStringLiteral("subject")).toString(),
                 QStringLiteral("Számla SZ 2024/00015 2024.03.05. – %1 %2").arg(customerName, marker));
        QCOMPARE(record.value(QStringLiteral("fromAddress")).toString(), QStringLiteral("szamla@faggyu.hu"));
        QCOMPARE(record.value(QStringLiteral("fromName")).toString(), QStringLiteral("Faggyú Kft."));
        QCOMPARE(record.value(QStringLiteral("toNames")).toArray().at(0).toString(), customerName);
        QStringList recipients;
        for (const QJsonValue& v : record.value(QStringLiteral("rcptTos")).toArray())
            recipients << v.toString();
        QStringList expected{QStringLiteral("alfa@example.hu")};
        if (!copy.isEmpty())
            expected << copy;
        QCOMPARE(recipients, expected);
        QVERIFY(!record.value(QStringLiteral("bccHeader")).toBool());
        const QJsonArray parts = record.value(QStringLiteral("parts")).toArray();
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts.at(0).toObject().value(QStringLiteral("contentType")).toString(), QStringLiteral("text/html"));
        QString html = parts.at(0).toObject().value(QStringLiteral("text")).toString().trimmed();
        QCOMPARE(html, QStringLiteral("<!DOCTYPE html><html><head></head><body><p>Kedves %1!</p><p>SZ 2024/00015 % sorszam % "
                                      "%ismeretlen%</p></body></html>")
                           .arg(bodyName));
        const QJsonObject pdf = parts.at(1).toObject();
        QCOMPARE(pdf.value(QStringLiteral("contentType")).toString(), QStringLiteral("application/pdf"));
        QCOMPARE(pdf.value(QStringLiteral("filename")).toString(), QStringLiteral("SZ_2024_00015_03.pdf"));
        QCOMPARE(pdf.value(QStringLiteral("sha256")).toString(),
                 QString::fromLatin1(QCryptographicHash::hash("%PDF-1.4\n% test\n", QCryptographicHash::Sha256).toHex()));
    }

    // The shipped templates hold every placeholder of an invoice mail and nothing unreplaced.
    void shippedTemplates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("new invoice") << "new_invoice";
        QTest::newRow("payment reminder") << "payment_reminder";
    }
    void shippedTemplates()
    {
        QFETCH(QString, name);
        TB::settings.companyName = QStringLiteral("Faggyú Kft.");
        TB::Document document = invoice(QStringLiteral("Alfa Kft."));
        TB::PartnerList partners;
        InvoiceMailTemplate mail(&document, &partners, name);
        mail.initPlaceholders();
        QCOMPARE(mail.load(), 0);
        QVERIFY(mail.subject().contains(QStringLiteral("SZ 2024/00015")));
        QVERIFY(mail.body().contains(QStringLiteral("Alfa Kft.")));
        QVERIFY(mail.body().contains(QStringLiteral("2024.03.05.")));
        QVERIFY(mail.body().contains(QStringLiteral("Faggyú Kft.")));
        QVERIFY(!mail.subject().contains(QLatin1Char('%')) && !mail.body().contains(QLatin1Char('%')));
    }

private:
    // Counts the renderings and writes a small PDF, or fails as pdfFailure says.
    InvoiceMailTemplate::PdfMaker fakePdf()
    {
        return [this](QWidget*, const TB::Document&, const QString& path, QString& pdfError) {
            ++pdfCalls;
            lastPdf = path;
            if (!pdfFailure.isEmpty()) {
                pdfError = pdfFailure;
                return false;
            }
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n% test\n") > 0;
        };
    }

    std::unique_ptr<MessageRecorder> recorder;
    std::unique_ptr<Mailing::IniFile> ini;
    int pdfCalls = 0;
    QString lastPdf;
    QString pdfFailure;
};

TB_REGISTER_TEST(NotificationMailTest)

namespace {
// The decoded body of the first part of the content type in a message as it was sent (base64,
// as attachments go).
QByteArray partBody(const QByteArray& mail, const QByteArray& contentType)
{
    const qsizetype type = mail.indexOf("Content-Type: " + contentType);
    const qsizetype start = type < 0 ? -1 : mail.indexOf("\r\n\r\n", type);
    if (start < 0)
        return QByteArray();
    const qsizetype end = mail.indexOf("\r\n--", start);
    return QByteArray::fromBase64(mail.mid(start + 4, end < 0 ? -1 : end - start - 4));
}
} // namespace

// The invoice the customer receives: rendered by its layout, read back from the mail the server
// received.
class MailAttachmentTest : public PrintTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void copyLine_data()
    {
        QTest::addColumn<int>("formatId");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("copyLine");
        // The customer's original is the paper one: the mail carries a copy whatever the number of
        // copies printed.
        QTest::newRow("two copies: a copy") << 1003 << 2 << QStringLiteral("Másolat");
        QTest::newRow("one copy: a copy") << 1003 << 1 << QStringLiteral("Másolat");
        QTest::newRow("three copies: a copy") << 1003 << 3 << QStringLiteral("Másolat");
        QTest::newRow("five copies: a copy") << 1003 << 5 << QStringLiteral("Másolat");
        QTest::newRow("bilingual, two copies") << 1103 << 2 << QStringLiteral("Másolat / Copy");
    }
    void copyLine()
    {
        QFETCH(int, formatId);
        QFETCH(int, copies);
        QFETCH(QString, copyLine);
        const QString skip = TestServers::missing({"TB_SMTP_HOST", "TB_SMTP_PLAIN_PORT", "TB_SMTP_MAILDIR"});
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        Mailing::IniFile ini;
        useServer(TestServers::env("TB_SMTP_PLAIN_PORT").toInt());
        TB::settings.setSmtpServer(TestServers::env("TB_SMTP_HOST"));
        TB::settings.setSmtpUsername(TestServers::env("TB_SMTP_USER"));
        TB::settings.setSmtpPassword(TestServers::env("TB_SMTP_PASSWORD"));
        TB::settings.setSmtpMailCopy(QString());
        TB::settings.setMailTemplateDir(TestPaths::sourceDir() + QStringLiteral("/templates/mail"));
        TB::setSeam(&TB::Seams::mailWaitMs, kWaitLimitMs);

        TB::Document document = Docs::ofKind(TB::Document::Invoice, 0);
        document.setFormatId(formatId);
        document.setCopies(copies);
        document = Print::saved(document);
        QVERIFY(document.serialNumber() > 0);
        const QString address = QStringLiteral("vevo-%1@example.hu").arg(QUuid::createUuid().toString(QUuid::Id128));
        TB::Partner partner = customer(1, address);
        partner.setId(document.customer().id);
        TB::PartnerList partners;
        partners.append(partner);
        InvoiceMailTemplate mail(&document, &partners, QStringLiteral("new_invoice"));
        QString error;
        const bool sent = mail.sendMail(nullptr, 1, false, error);
        TB::resetSeam(&TB::Seams::mailWaitMs);
        QVERIFY2(sent, qPrintable(error));

        const QString text = attachedPdfText(address);
        QVERIFY2(text.contains(document.numberText()), qPrintable(text));
        QVERIFY2(text.contains(copyLine), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("összpéldányból")) + text.count(QStringLiteral("Másolat")), 1);
    }

    // A mail that could not be sent is sent again later from the document lists: the invoices
    // selected on the closed invoices page go to their customers' addresses as stored, each as
    // a copy, through the same worker; a failure names its invoice and its cause.
    void sentAgainFromTheLists()
    {
        const QString skip = TestServers::missing({"TB_SMTP_HOST", "TB_SMTP_PLAIN_PORT", "TB_SMTP_MAILDIR"});
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        Mailing::IniFile ini;
        const int refusingPort = closedPort();
        useServer(refusingPort);
        TB::settings.setSmtpMailCopy(QString());
        TB::settings.setMailTemplateDir(TestPaths::sourceDir() + QStringLiteral("/templates/mail"));
        TB::setSeam(&TB::Seams::mailWaitMs, kWaitLimitMs);
        const auto restoreWait = qScopeGuard([] { TB::resetSeam(&TB::Seams::mailWaitMs); });

        TB::Document document = Docs::ofKind(TB::Document::Invoice, 0);
        document.setFormatId(1003);
        document.setCopies(3);
        document = Print::saved(document);
        QVERIFY(document.serialNumber() > 0);
        const QString address = QStringLiteral("ujra-%1@example.hu").arg(QUuid::createUuid().toString(QUuid::Id128));
        QVERIFY(Docs::exec(QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"), {document.customer().id}));
        QVERIFY(Docs::exec(
            QStringLiteral("INSERT INTO TPARTNEREK (FAZONOSITO, FNEV, FTIPUS, FEMAIL, FERTESITESEK) VALUES (?, ?, ?, ?, ?)"),
            {document.customer().id, QStringLiteral("Alfa Kft."), 0, address, 1}));

        TB::DocumentListsDlg window;
        const auto selectInvoice = [&window, &document]() {
            window.clickOnBtnRefresh();
            TB::DocumentSqlQueryModel& model = window.modelOf(TB::DocumentListQuery::ClosedInvoices);
            for (int row = 0; row < model.rowCount(); ++row)
                if (model.stored(row, TB::DocumentListQuery::Id).toInt() == document.getId())
                    window.tvClosedInvoices->selectRow(row);
            return window.tvClosedInvoices->selectionModel()->selectedRows().size() == 1;
        };
        MessageRecorder messages;
        QVERIFY(selectInvoice());
        messages.answers << TB::Button::Yes;
        window.btnMailInvoices->click();
        QCOMPARE(messages.messages.size(), 2);
        QCOMPARE(messages.messages.at(0).text, QStringLiteral("Do you really want to mail the 1 selected invoice(s) to their "
                                                              "customers, as a copy?"));
        QCOMPARE(messages.messages.at(1).kind, TB::MessageKind::Warning);
        QCOMPARE(messages.messages.at(1).title, QStringLiteral("Mail not sent"));
        QCOMPARE(messages.messages.at(1).text,
                 QStringLiteral("0 sent, 0 skipped\n\nNot sent: %1\nThe mail server 127.0.0.1 refused the connection on port "
                                "%2: no mail server listens there. Check the server and the port in the settings.")
                     .arg(document.numberText())
                     .arg(refusingPort));
        QVERIFY(TestServers::receivedMessage(TestServers::sentTo(address)).isEmpty());

        // The cause mended: the same invoice goes.
        TB::settings.setSmtpServer(TestServers::env("TB_SMTP_HOST"));
        TB::settings.setSmtpPort(TestServers::env("TB_SMTP_PLAIN_PORT").toInt());
        TB::settings.setSmtpUsername(TestServers::env("TB_SMTP_USER"));
        TB::settings.setSmtpPassword(TestServers::env("TB_SMTP_PASSWORD"));
        messages.messages.clear();
        QVERIFY(selectInvoice());
        messages.answers << TB::Button::Yes;
        window.btnMailInvoices->click();
        QCOMPARE(messages.messages.size(), 2);
        QCOMPARE(messages.messages.at(1).kind, TB::MessageKind::Information);
        QCOMPARE(messages.messages.at(1).text, QStringLiteral("1 sent, 0 skipped"));
        const QString text = attachedPdfText(address);
        QVERIFY2(text.contains(document.numberText()), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Másolat")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("összpéldányból")), qPrintable(text));
    }

    // Without the company's address the lists send nothing and ask nothing: they say where the
    // address is set, for the invoices chosen and for the reminders alike.
    void listsSayWhereTheSenderIsSet_data()
    {
        QTest::addColumn<bool>("reminders");
        QTest::newRow("invoices") << false;
        QTest::newRow("reminders") << true;
    }
    void listsSayWhereTheSenderIsSet()
    {
        QFETCH(bool, reminders);
        Mailing::IniFile ini;
        SilentServer server;
        useServer(server.port());
        TB::settings.email.clear();
        TB::Document document = Print::saved(Docs::ofKind(TB::Document::Invoice, 0));
        QVERIFY(document.serialNumber() > 0);
        TB::DocumentListsDlg window;
        window.clickOnBtnRefresh();
        window.tvClosedInvoices->selectRow(0);
        MessageRecorder messages;
        messages.answers << TB::Button::Yes << TB::Button::Yes;
        if (reminders)
            window.clickOnBtnSendPaymenReminder();
        else
            window.btnMailInvoices->click();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
        QCOMPARE(messages.messages.first().text,
                 QStringLiteral("No mail can be sent without the company's e-mail address, which every mail is sent from: "
                                "fill it in in the settings, tab \"Company details\", field \"E-mail\"."));
        QCOMPARE(server.connections(), 0);
    }

private:
    // The text of the PDF attached to the mail the local server received for the address.
    static QString attachedPdfText(const QString& address)
    {
        const QJsonObject record = TestServers::awaitMessage(TestServers::sentTo(address));
        if (record.isEmpty())
            return QStringLiteral("<no mail to %1>").arg(address);
        const QByteArray pdf = partBody(TestServers::receivedMail(TestServers::sentTo(address)), "application/pdf");
        const QJsonObject attachment = record.value(QStringLiteral("parts")).toArray().at(1).toObject();
        if (QString::fromLatin1(QCryptographicHash::hash(pdf, QCryptographicHash::Sha256).toHex()) !=
            attachment.value(QStringLiteral("sha256")).toString())
            return QStringLiteral("<the attachment differs from what the server received>");
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("attachment.pdf")));
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
            return QStringLiteral("<the attachment could not be written>");
        file.close();
        return PdfTools::text(file.fileName());
    }
};

TB_REGISTER_TEST(MailAttachmentTest)
#include "tst_NotificationMail.moc"
