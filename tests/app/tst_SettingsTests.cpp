#include "TestPaths.h"
#include "TestRegistry.h"
#include "TestServers.h"
#include "nav/api/SoftwareType.h"

#include "NumberTyping.h"
#include "SettingsFixture.h"
#include "StandInSession.h"
#include "TB/app/ImgWorkspace.h"
#include "TB/app/MainWindows.h"
#include "TB/app/SettingsDlg.h"
#include "TB/document/Document.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/masterdata/DocumentFormatTable.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/reporting/ReportingSettings.h"
#include "TB/secrets/DatabaseKey.h"
#include "TB/shell/gui/AboutDlg.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressDialog>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTranslator>
#include <QUuid>
#include <QtTest>

using namespace SettingsFixture;
using TB::SettingsDlg;

namespace {

// Types the account's technical user into the column of the service of the mode, with the given
// password.
void typeCredentials(Ui::TBSettingsDlg& ui, const QJsonObject& account, const QString& password)
{
    const bool test = !TB::NAVOnlineCommunicator::isProductionMode();
    (test ? ui.edNAVOnlineTestTechnicalUser : ui.edNAVOnlineTechnicalUser)
        ->setText(account.value(QStringLiteral("login")).toString());
    (test ? ui.edNAVOnlineTestPwdOfTechnicalUser : ui.edNAVOnlinePwdOfTechnicalUser)->setText(password);
    (test ? ui.edNAVOnlineTestXMLSigningKey : ui.edNAVOnlineXMLSigningKey)
        ->setText(account.value(QStringLiteral("signingKey")).toString());
    (test ? ui.edNAVOnlineTestXMLExchangekey : ui.edNAVOnlineXMLExchangekey)
        ->setText(account.value(QStringLiteral("exchangeKey")).toString());
}

} // namespace

// The two tests of the settings dialog against the local mail servers and the tax authority
// stand-in, the workspace banner and the about box.
class SettingsTestsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        TB::resetSeam(&TB::Seams::clock);
        TB::NAVOnlineCommunicator::setConfiguration(TB::NAVOnlineConfiguration());
    }

    // Everything the test mail uses comes from the form as typed, saved or not: the server, the
    // port, the user and the password, and the sender's name and address. Each failure is
    // told in a sentence with its cause.
    void testMail_data()
    {
        QTest::addColumn<bool>("rightPassword");
        QTest::addColumn<bool>("refusedPort");
        QTest::addColumn<bool>("rejectedRecipient");
        QTest::addColumn<QString>("status");
        QTest::newRow("sent") << true << false << false << "The mail server took the test mail to {recipient}.";
        QTest::newRow("wrong password") << false << false << false
                                        << "The mail server {host} did not accept the login of {user}, answering: 535 "
                                           "5.7.8 Authentication credentials invalid. Check the user name and the "
                                           "password in the settings.";
        QTest::newRow("nobody listening") << true << true << false
                                          << "The mail server {host} refused the connection on port {port}: no mail "
                                             "server listens there. Check the server and the port in the settings.";
        QTest::newRow("recipient refused") << true << false << true
                                           << "The mail server {host} refused the recipient {recipient}, answering: 550 "
                                              "5.1.1 Mailbox unavailable";
    }
    void testMail()
    {
        QFETCH(bool, rightPassword);
        QFETCH(bool, refusedPort);
        QFETCH(bool, rejectedRecipient);
        QFETCH(QString, status);
        const QString skip =
            TestServers::missing({"TB_SMTP_HOST", "TB_SMTP_STARTTLS_PORT", "TB_SMTP_MAILDIR", "TB_SMTP_REJECTED", "TB_TEST_CA"});
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        QVERIFY(TestServers::trustTestCa());
        if (!useDatabase())
            return;
        const QString host = TestServers::env("TB_SMTP_HOST");
        const QString user = TestServers::env("TB_SMTP_USER");
        const QString recipient =
            rejectedRecipient
                ? TestServers::env("TB_SMTP_REJECTED")
                : QStringLiteral("settings-%1@tallowbridge.test").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
        int port = TestServers::env("TB_SMTP_STARTTLS_PORT").toInt();
        if (refusedPort) {
            // A port that was free a moment ago: the connection is refused at once.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        ScopedSeam wait(&TB::Seams::mailWaitMs, kWaitLimitMs);
        auto dialog = std::make_unique<SettingsDlg>(&ini(), nullptr);
        Ui::TBSettingsDlg& ui = dialog->form();
        QCOMPARE(ui.label_SmtpStatus->text(), QString());
        ui.edCompanyName->setText(QStringLiteral("Nem mentett Kft."));
        ui.edEmail->setText(QStringLiteral("gepelt@tallowbridge.test"));
        ui.ed_SMPTServer->setText(host);
        ui.sb_SMTPPort->setValue(port);
        ui.cb_ConnectionType->setCurrentIndex(ui.cb_ConnectionType->findData(int(SmtpClient::TlsConnection)));
        ui.ed_SMTPUsername->setText(user);
        ui.ed_SMTPPassword->setText(rightPassword ? TestServers::env("TB_SMTP_PASSWORD") : QStringLiteral("wrong"));
        ui.ed_SMTPCopyMailTo->setText(recipient);
        const QStringList propertiesBefore = propertyRows();
        const QStringList companyBefore = companyRow();

        ui.btn_SendTestMail->click();
        QCOMPARE(ui.label_SmtpStatus->text(), QString(status)
                                                  .replace(QLatin1String("{user}"), user)
                                                  .replace(QLatin1String("{host}"), host)
                                                  .replace(QLatin1String("{port}"), QString::number(port))
                                                  .replace(QLatin1String("{recipient}"), recipient));
        QCOMPARE(propertyRows(), propertiesBefore);
        QCOMPARE(companyRow(), companyBefore);
        const QJsonObject received = TestServers::receivedMessage(TestServers::sentTo(recipient));
        if (!status.startsWith(QLatin1String("The mail server took"))) {
            if (!rejectedRecipient)
                QVERIFY(received.isEmpty());
            return;
        }
        QVERIFY(!received.isEmpty());
        QCOMPARE(received.value(QStringLiteral("fromName")).toString(), QStringLiteral("Nem mentett Kft."));
        QCOMPARE(received.value(QStringLiteral("fromAddress")).toString(), QStringLiteral("gepelt@tallowbridge.test"));
        QCOMPARE(received.value(QStringLiteral("subject")).toString(), QStringLiteral("Qt Tallowbridge test mail"));
        QString body =
            received.value(QStringLiteral("parts")).toArray().at(0).toObject().value(QStringLiteral("text")).toString();
        body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(body.trimmed(), QStringLiteral("Hello,\n\nthis is the test mail of Qt Tallowbridge: mail sent through the "
                                                "mail server %1 on port %2 arrives.\n\nQt Tallowbridge")
                                     .arg(host)
                                     .arg(port));
    }

    // What the mail cannot go without is named with its place before anything is sent: the
    // field is shown, and no connection is made.
    void testMailNeedsItsFields_data()
    {
        QTest::addColumn<QString>("emptied");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        QTest::newRow("no server") << "ed_SMPTServer"
                                   << ""
                                   << "Fill in the mail server first: the test mail goes through it.";
        QTest::newRow("no recipient") << "ed_SMTPCopyMailTo"
                                      << ""
                                      << "Fill in the address the test mail goes to.";
        QTest::newRow("two recipients") << "ed_SMTPCopyMailTo"
                                        << "a@b.hu, c@d.hu"
                                        << "The address the test mail goes to is not an e-mail address: a@b.hu, c@d.hu";
        QTest::newRow("no company address") << "edEmail"
                                            << ""
                                            << "Fill in the company's e-mail address first: the test mail is sent from it.";
        QTest::newRow("no password") << "ed_SMTPPassword"
                                     << ""
                                     << "Fill in the password of the mail server's user proba.";
        // The digits before the key not taken are no port to try.
        QTest::newRow("port not taken") << "sb_SMTPPort"
                                        << "{port}x"
                                        << "Port: only digits can be typed.";
    }
    void testMailNeedsItsFields()
    {
        QFETCH(QString, emptied);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        if (!useDatabase())
            return;
        TestServers::SilentServer server;
        auto dialog = std::make_unique<SettingsDlg>(&ini(), nullptr);
        Ui::TBSettingsDlg& ui = dialog->form();
        ui.edEmail->setText(QStringLiteral("szamla@tallowbridge.test"));
        ui.ed_SMPTServer->setText(QStringLiteral("127.0.0.1"));
        ui.sb_SMTPPort->setValue(server.port());
        ui.ed_SMTPUsername->setText(QStringLiteral("proba"));
        ui.ed_SMTPPassword->setText(QStringLiteral("titok"));
        ui.ed_SMTPCopyMailTo->setText(QStringLiteral("masolat@tallowbridge.test"));
        auto* field = dialog->findChild<QWidget*>(emptied);
        QVERIFY(field);
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->setText(typed);
        else
            typeInto(field, QString(typed).replace(QLatin1String("{port}"), QString::number(server.port())), false, Then::Leave);
        ui.tabWidget->setCurrentWidget(ui.tabAutoMail);
        MessageRecorder messages;
        ui.btn_SendTestMail->click();
        const QString status = ui.label_SmtpStatus->text();
        QVERIFY2(status.startsWith(said + QStringLiteral(" Tab \"")), qPrintable(status));
        QVERIFY(ui.tabWidget->currentWidget()->isAncestorOf(field));
        // A field of another tab: the sentence is also said in a box, as the tab it brings hides
        // the status.
        const bool elsewhere = !ui.tabAutoMail->isAncestorOf(field);
        QCOMPARE(messages.messages.size(), elsewhere ? 1 : 0);
        if (elsewhere)
            QCOMPARE(messages.messages.first().text, status);
        QCOMPARE(server.connections(), 0);
    }

    // The test mail waits for its server on the mail worker: meanwhile the window is painted,
    // shows the step, takes a click on a tab at once and no second test. The outcome names the
    // server's answer.
    void testMailOffTheWindowThread()
    {
        if (!useDatabase())
            return;
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        ScopedSeam wait(&TB::Seams::mailWaitMs, kWaitLimitMs);
        auto dialog = std::make_unique<SettingsDlg>(&ini(), nullptr);
        dialog->show();
        Ui::TBSettingsDlg& ui = dialog->form();
        ui.edEmail->setText(QStringLiteral("szamla@tallowbridge.test"));
        ui.ed_SMPTServer->setText(QStringLiteral("127.0.0.1"));
        ui.sb_SMTPPort->setValue(server.serverPort());
        ui.cb_ConnectionType->setCurrentIndex(ui.cb_ConnectionType->findData(int(SmtpClient::TcpConnection)));
        ui.ed_SMTPUsername->clear();
        ui.ed_SMTPCopyMailTo->setText(QStringLiteral("masolat@tallowbridge.test"));
        const int mailTab = ui.tabWidget->currentIndex();
        QString shownMeanwhile;
        QList<bool> enabledMeanwhile;
        int tabMeanwhile = -1;
        // Once the server has the connection, the window is looked at; then the server answers.
        QTcpSocket* connection = nullptr;
        QTimer looking;
        looking.setInterval(10);
        connect(&looking, &QTimer::timeout, this, [&]() {
            if (!connection && server.hasPendingConnections())
                connection = server.nextPendingConnection();
            if (!connection)
                return;
            looking.stop();
            shownMeanwhile = ui.label_SmtpStatus->text();
            enabledMeanwhile << ui.btn_SendTestMail->isEnabled() << ui.pushButtonSave->isEnabled();
            ui.tabWidget->setCurrentIndex(0);
            tabMeanwhile = ui.tabWidget->currentIndex();
            ui.tabWidget->setCurrentIndex(mailTab);
            connection->write("554 5.3.2 Nem most\r\n");
            connection->flush();
        });
        looking.start();
        ui.btn_SendTestMail->click();
        looking.stop();
        QCOMPARE(shownMeanwhile, QStringLiteral("Connecting to the mail server..."));
        QCOMPARE(enabledMeanwhile, (QList<bool>{false, false}));
        QCOMPARE(tabMeanwhile, 0);
        QCOMPARE(ui.label_SmtpStatus->text(),
                 QStringLiteral("The mail server 127.0.0.1 refused the connection on port %1, answering: 554 5.3.2 Nem most")
                     .arg(server.serverPort()));
        QVERIFY(ui.btn_SendTestMail->isEnabled() && ui.pushButtonSave->isEnabled());
    }

    // The access tried with what the window holds, saved or not (the tax number typed on the
    // company tab too): a token exchange, and the token deciphered with the exchange key. The
    // outcome in a sentence: a refusal says what to check and where, with the service's words
    // and code; nothing the program did itself ends in a code of its own.
    void connectionTest_data()
    {
        QTest::addColumn<QString>("storedTaxNumber");
        QTest::addColumn<QString>("typedTaxNumber");   // empty: left as the window shows it
        QTest::addColumn<QString>("typedExchangeKey"); // empty: the account's
        QTest::addColumn<bool>("rightPassword");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("shown"); // the parts of the sentence, in order
        QTest::addColumn<int>("requests");
        const int information = int(TB::MessageKind::Information);
        const int warning = int(TB::MessageKind::Warning);
        QTest::newRow("accepted") << "11223344-2-41" << QString() << QString() << true << information
                                  << QStringList{"The tax authority's test service accepted the technical user tallowtest03 "
                                                 "and its keys: the connection works."}
                                  << 1;
        QTest::newRow("tax number typed, not saved")
            << "1234567-2-41"
            << "11223344-2-41" << QString() << true << information
            << QStringList{"The tax authority's test service accepted the technical user tallowtest03"} << 1;
        QTest::newRow("refused technical user")
            << "11223344-2-41" << QString() << QString() << false << warning
            << QStringList{"The tax authority's test service refused the company's access",
                           "Settings, tab \"NAV Online Invoice\", column \"Test service\", field \"Password of Technical user\"",
                           "The service said: Helytelen authentikációs adatok! (INVALID_SECURITY_USER)"}
            << 1;
        QTest::newRow("wrong exchange key")
            << "11223344-2-41" << QString() << "0000000000000000" << true << warning
            << QStringList{"The tax authority's test service refused the company's access: its exchange token cannot be "
                           "deciphered",
                           "field \"XML Exchange key\""}
            << 1;
        QTest::newRow("tax number without taxpayer id")
            << "11223344-2-41"
            << "1234567-2-41" << QString() << true << warning
            << QStringList{"The company's tax number does not begin with an eight-digit taxpayer id",
                           "Tab \"Company details\", field \"Tax number\"."}
            << 0;
    }
    void connectionTest()
    {
        QFETCH(QString, storedTaxNumber);
        QFETCH(QString, typedTaxNumber);
        QFETCH(QString, typedExchangeKey);
        QFETCH(bool, rightPassword);
        QFETCH(int, kind);
        QFETCH(QStringList, shown);
        QFETCH(int, requests);
        StandInSession nav;
        if (!nav.start())
            return;
        const QJsonObject& account = nav.account;
        NavStandIn& standIn = nav.standIn;
        TB::settings.taxNumber = storedTaxNumber;
        // Typed, not saved: the stored credentials are someone else's.
        for (const bool test : {false, true})
            TB::settings.setReportingCredential(test, TB::Settings::CredentialPart::TechnicalUser, QStringLiteral("nobody"));
        auto dialog = std::make_unique<SettingsDlg>(&ini(), nullptr);
        NavStandIn::useAccount(account);
        TB::settings.taxNumber = storedTaxNumber;
        Ui::TBSettingsDlg& ui = dialog->form();
        typeCredentials(ui, account, rightPassword ? nav.text("password") : QStringLiteral("wrong"));
        if (!typedExchangeKey.isEmpty())
            ui.edNAVOnlineTestXMLExchangekey->setText(typedExchangeKey);
        if (!typedTaxNumber.isEmpty())
            ui.edTaxNumber->setText(typedTaxNumber);
        const QStringList propertiesBefore = propertyRows();

        MessageRecorder messages;
        ui.btn_TestNAVOnlineConnection->click();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(int(messages.messages.first().kind), kind);
        const QString text = messages.messages.first().text;
        qsizetype from = 0;
        for (const QString& part : shown) {
            const qsizetype at = text.indexOf(part, from);
            QVERIFY2(at >= from, qPrintable(text));
            from = at + part.size();
        }
        for (const char* code : {"NETWOR_OR_PROXY_ERROR", "COMPANY_TAXNUMBER_ERROR", "EXCHANGE_TOKEN_ERROR"})
            QVERIFY2(!text.contains(QLatin1String(code)), qPrintable(text));
        QVERIFY(ui.pushButtonSave->isEnabled() && ui.pushButtonClose->isEnabled());
        QCOMPARE(propertyRows(), propertiesBefore);
        const QList<QJsonObject> ledger = standIn.ledger();
        QCOMPARE(ledger.size(), requests);
        for (const QJsonObject& entry : ledger) {
            QVERIFY(entry.value(QStringLiteral("schemaValid")).toBool());
            QCOMPARE(entry.value(QStringLiteral("login")).toString(), nav.text("login"));
        }
    }

    // The key file lost on every workstation stops the reporting with a sentence that names the
    // file; an administrator starts afresh from the settings, and once the technical user's
    // secrets are typed again and saved, the stored credentials exchange a token with the
    // service and the stored exchange key reads it.
    void lostKeyBackToReporting_data()
    {
        QTest::addColumn<bool>("typedAgain");
        QTest::addColumn<QString>("afterwards"); // what the exchange ends with; empty: the token read
        QTest::newRow("secrets typed again") << true << QString();
        // The emptied secrets are missed before any request is made.
        QTest::newRow("not typed again") << false << "MISSING_CREDENTIALS";
    }
    void lostKeyBackToReporting()
    {
        QFETCH(bool, typedAgain);
        QFETCH(QString, afterwards);
        StandInSession nav;
        if (!nav.start())
            return;
        const QJsonObject& account = nav.account;
        // The account's credentials stored, the company's tax number as stored kept.
        const QString accountTaxNumber = TB::settings.taxNumber;
        TB::settings.taxNumber = value(QStringLiteral("SELECT FCEGADOSZAM FROM TBEALLIT")).toString();
        QString error;
        QVERIFY2(TB::settings.saveToDB(db(), QStringLiteral("admin"), error), qPrintable(error));
        // The stored credentials as the sender uses them: the error, or empty when the exchanged
        // token was read.
        const auto exchange = [&accountTaxNumber]() {
            TB::settings.taxNumber = accountTaxNumber;
            TB::NAVOnlineCommunicator communicator;
            NAVAPI::TokenExchangeResponse answer;
            NAVAPI::GeneralErrorResponseType errorAnswer;
            if (!communicator.tokenExchangeWithSettings(answer, errorAnswer))
                return TB::NAVOnlineCommunicator::resultErrorText(errorAnswer);
            const QString token = communicator.decryptAES(answer.encodedExchangeToken().value().trimmed(),
                                                          TB::settings.getNAVOnlineInvoiceXMLExchangeKey());
            return token.size() == 48 ? QString() : QStringLiteral("token not read");
        };
        QCOMPARE(exchange(), QString());

        const TB::DatabaseKeyRecord lost = TB::settings.secretsKey();
        QVERIFY(QFile::remove(TB::databaseKeyFile(lost.fingerprint)));
        TB::forgetDatabaseKeys();
        QVERIFY2(TB::settings.loadFromDB(db(), error), qPrintable(error));
        const QString blocked = exchange();
        QVERIFY2(blocked.contains(QStringLiteral("databasekey-") + lost.fingerprint + QStringLiteral(".key")) &&
                     blocked.contains(QStringLiteral("STORED_SECRET_ERROR")),
                 qPrintable(blocked));

        const TB::NAVOnlineConfiguration standInConfiguration = TB::NAVOnlineCommunicator::configuration();
        auto dialog = std::make_unique<SettingsDlg>(&ini(), nullptr);
        Ui::TBSettingsDlg& ui = dialog->form();
        MessageRecorder messages;
        messages.answers = {TB::Button::Yes};
        ui.pushButtonNewSecretsKey->click();
        QCOMPARE(messages.messages.size(), 2);
        QCOMPARE(messages.messages.at(1).kind, TB::MessageKind::Information);
        if (typedAgain) {
            typeCredentials(ui, account, nav.text("password"));
            ui.edNAVOnlineXMLExchangekey->setText(nav.text("exchangeKey"));
            ui.pushButtonSave->click();
            QCOMPARE(messages.messages.size(), 2);
        }
        QVERIFY(TB::settings.secretsKey().fingerprint != lost.fingerprint);
        // The settings as stored point the client at the real service: the stand-in again.
        TB::NAVOnlineCommunicator::setConfiguration(standInConfiguration);
        QVERIFY2(exchange().contains(afterwards), qPrintable(exchange()));
        if (afterwards.isEmpty())
            QCOMPARE(exchange(), QString());
    }

    // While the request waits, the dialog's buttons are disabled and closing is refused; a
    // stalled service ends in the transfer time-out. Escape goes to the wait, which it stops.
    void connectionTestHoldsTheWindow_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("closing refused") << false;
        QTest::newRow("Escape stops the wait") << true;
    }
    void connectionTestHoldsTheWindow()
    {
        QFETCH(bool, escape);
        StandInSession nav;
        if (!nav.start())
            return;
        const QJsonObject& account = nav.account;
        NavStandIn& standIn = nav.standIn;
        QVERIFY(standIn.addFault({{"kind", "stall"}, {"operation", "tokenExchange"}, {"seconds", 3}}));
        auto dialog = std::make_unique<SettingsDlg>(&ini(), nullptr);
        NavStandIn::useAccount(account, 1000);
        dialog->show();
        Ui::TBSettingsDlg& ui = dialog->form();
        typeCredentials(ui, account, nav.text("password"));
        QList<bool> enabledMeanwhile;
        bool visibleAfterTries = false;
        QTimer::singleShot(300, dialog.get(), [&]() {
            enabledMeanwhile << ui.pushButtonSave->isEnabled() << ui.pushButtonClose->isEnabled()
                             << ui.btn_TestNAVOnlineConnection->isEnabled();
            dialog->close();
            if (escape)
                QTest::keyClick(dialog.get(), Qt::Key_Escape);
            visibleAfterTries = dialog->isVisible();
        });
        MessageRecorder messages;
        ui.btn_TestNAVOnlineConnection->click();
        QVERIFY2(enabledMeanwhile == (QList<bool>{false, false, false}), qPrintable(messages.all()));
        QVERIFY(visibleAfterTries);
        if (escape) {
            QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.all()));
        } else {
            // A wait the program ended is said as what happened, never as a cancellation the user
            // did not make, nor as a code.
            QVERIFY2(messages.all().contains(QLatin1String("The tax authority's online service was too slow: no answer "
                                                           "arrived within 1 seconds after the request was sent.")) &&
                         !messages.all().contains(QLatin1String("NETWOR_OR_PROXY_ERROR")) &&
                         !messages.all().contains(QLatin1String("canceled")),
                     qPrintable(messages.all()));
        }
        QVERIFY(ui.pushButtonSave->isEnabled() && ui.pushButtonClose->isEnabled());
        QVERIFY(dialog->isVisible());
    }

    // Each way the test can end is told in a Hungarian sentence that is true, in a warning box:
    // refused with its HTTP status, too slow (never a silence where bytes kept coming), an
    // answer that cannot be read, not reachable, the service's own words cut to a readable
    // length. Nothing of a server's own text, Qt's or the XML reader's words reaches the box.
    void connectionTestSays_data()
    {
        QTest::addColumn<QJsonObject>("fault");
        QTest::addColumn<int>("transferTimeout");
        QTest::addColumn<int>("deadline");
        QTest::addColumn<QString>("said"); // {port}: a port nothing listens on
        const QString refused =
            QStringLiteral("A NAV Online Számla szolgáltatás %1 HTTP-állapotkóddal elutasította a kérést (%2).");
        const QString unread = QStringLiteral("A NAV Online Számla szolgáltatás válasza nem olvasható: ");
        const QString slow = QStringLiteral("A NAV Online Számla szolgáltatás túl lassú volt: ");
        const auto fault = [](const char* kind, QJsonObject more = QJsonObject()) {
            more.insert(QStringLiteral("kind"), QLatin1String(kind));
            more.insert(QStringLiteral("operation"), QStringLiteral("tokenExchange"));
            return more;
        };
        QTest::newRow("500 in plain text")
            << fault("http500") << kWaitLimitMs << kWaitLimitMs
            << QStringLiteral("A NAV Online Számla szolgáltatás 500 HTTP-állapotkóddal hibát jelzett (a kiszolgáló hibája).");
        QTest::newRow("403 with 3,000 characters of reason phrase and text")
            << fault("http500",
                     {{"status", 403}, {"reason", QString(3000, QLatin1Char('x'))}, {"body", QString(3000, QLatin1Char('y'))}})
            << kWaitLimitMs << kWaitLimitMs << refused.arg(QStringLiteral("403"), QStringLiteral("a hozzáférés megtagadva"));
        QTest::newRow("200 web page") << fault("html") << kWaitLimitMs << kWaitLimitMs
                                      << unread + QStringLiteral("weboldal, nem a szolgáltatás válasza.");
        QTest::newRow("200 without a body") << fault("empty") << kWaitLimitMs << kWaitLimitMs << unread + QStringLiteral("üres.");
        QTest::newRow("200 garbage") << fault("garbage") << kWaitLimitMs << kWaitLimitMs
                                     << unread + QStringLiteral("nem olyan XML-dokumentum, amelyet a program be tud olvasni.");
        QTest::newRow("the head a byte a second")
            << fault("drip", {{"interval", 1}, {"head", true}}) << 2000 << kWaitLimitMs
            << slow + QStringLiteral("a kérés elküldése után 2 másodpercen belül nem érkezett válasz.");
        QTest::newRow("the body a byte at a time")
            << fault("drip", {{"interval", 0.2}}) << kWaitLimitMs << 2000
            << slow + QStringLiteral("a válasza 2 másodperc alatt sem érkezett meg teljesen.");
        QTest::newRow("nothing listens") << QJsonObject() << kWaitLimitMs << kWaitLimitMs
                                         << "A NAV Online Számla szolgáltatás nem érhető el: a(z) 127.0.0.1 kiszolgáló a(z) "
                                            "{port} porton visszautasította a kapcsolatot.";
        // The service's words (1,024 characters, as many as its answer holds), cut after a word.
        QTest::newRow("the service's long words")
            << fault("generalError", {{"status", 500},
                                      {"errorCode", "OPERATION_FAILED"},
                                      {"message", QStringLiteral("Átmeneti hiba. ").repeated(100)}})
            << kWaitLimitMs << kWaitLimitMs
            << QStringLiteral("Átmeneti hiba. ").repeated(24) + QStringLiteral("Átmeneti hiba.") + QChar(0x2026) +
                   QStringLiteral(" (OPERATION_FAILED)");
    }
    void connectionTestSays()
    {
        QFETCH(QJsonObject, fault);
        QFETCH(int, transferTimeout);
        QFETCH(int, deadline);
        QFETCH(QString, said);
        StandInSession nav;
        if (!nav.start())
            return;
        auto dialog = std::make_unique<SettingsDlg>(&ini(), nullptr);
        NavStandIn::useAccount(nav.account, transferTimeout, deadline);
        if (fault.isEmpty()) {
            const quint16 port = NavStandIn::useClosedPort();
            QVERIFY(port > 0);
            said.replace(QLatin1String("{port}"), QString::number(port));
        } else {
            QVERIFY(nav.standIn.addFault(fault));
        }
        Ui::TBSettingsDlg& ui = dialog->form();
        typeCredentials(ui, nav.account, nav.text("password"));
        QTranslator translator;
        QVERIFY(translator.load(TestPaths::runtimeDir() + QStringLiteral("/tallowbridge_hu.qm")));
        QCoreApplication::installTranslator(&translator);
        MessageRecorder messages;
        ui.btn_TestNAVOnlineConnection->click();
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
        QCOMPARE(messages.messages.first().title, QStringLiteral("Figyelmeztetés"));
        QCOMPARE(messages.messages.first().text, said);
        QVERIFY(ui.pushButtonSave->isEnabled() && ui.btn_TestNAVOnlineConnection->isEnabled());
    }

    // The access never goes out in clear: an address that is not HTTPS, typed or stored, is
    // refused before anything is sent, in the sentence the save says of it, with the field shown.
    void connectionTestNeverInClear_data()
    {
        QTest::addColumn<bool>("typed"); // false: the address the program works with now
        QTest::newRow("typed, not saved") << true;
        QTest::newRow("as the program works now") << false;
    }
    void connectionTestNeverInClear()
    {
        QFETCH(bool, typed);
        StandInSession nav;
        if (!nav.start())
            return;
        TestServers::RecordingListener listener;
        const QString plain = QStringLiteral("http://127.0.0.1:%1/").arg(listener.port());
        auto dialog = std::make_unique<SettingsDlg>(&ini(), nullptr);
        dialog->show();
        Ui::TBSettingsDlg& ui = dialog->form();
        typeCredentials(ui, nav.account, nav.text("password"));
        if (typed) {
            ui.edNAVOnlineTestUrl->setText(plain);
        } else {
            TB::NAVOnlineConfiguration configuration = TB::NAVOnlineCommunicator::configuration();
            configuration.testRoot = plain;
            TB::NAVOnlineCommunicator::setConfiguration(configuration);
        }
        ui.tabWidget->setCurrentIndex(0);
        MessageRecorder messages;
        ui.btn_TestNAVOnlineConnection->click();
        QCOMPARE(listener.connections(), 0);
        QCOMPARE(listener.received(), QByteArray());
        QVERIFY(nav.standIn.ledger().isEmpty());
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
        QCOMPARE(messages.messages.first().text,
                 QStringLiteral("The address of the tax authority's service must be an absolute HTTPS address!\n\nTab \"NAV "
                                "Online Invoice\", field \"Test endpoint\"."));
        QVERIFY(ui.tabWidget->currentWidget()->isAncestorOf(ui.edNAVOnlineTestUrl));
        if (!typed)
            return;
        // The save refuses the same address with the same words.
        ui.pushButtonSave->click();
        QCOMPARE(messages.messages.size(), 2);
        QCOMPARE(messages.messages.at(1).text, messages.messages.first().text);
    }

    // The wait says what it waits for and how long at most, and "Cancel" ends it at once: the
    // user stopped it, so nothing more is said.
    void connectionTestCanBeStopped()
    {
        StandInSession nav;
        if (!nav.start())
            return;
        // Silent for longer than the waits: only the stop ends the test without a message.
        QVERIFY(nav.standIn.addFault({{"kind", "stall"}, {"operation", "tokenExchange"}, {"seconds", 2 * kWaitLimitMs / 1000}}));
        auto dialog = std::make_unique<SettingsDlg>(&ini(), nullptr);
        NavStandIn::useAccount(nav.account, kWaitLimitMs, kWaitLimitMs);
        dialog->show();
        Ui::TBSettingsDlg& ui = dialog->form();
        typeCredentials(ui, nav.account, nav.text("password"));
        QString label;
        QString button;
        bool modal = false;
        QTimer looking;
        looking.setInterval(20);
        connect(&looking, &QTimer::timeout, this, [&]() {
            auto* wait = dialog->findChild<QProgressDialog*>();
            // Stopped once the service has the request.
            if (!wait || !wait->isVisible() || nav.standIn.ledger().isEmpty())
                return;
            looking.stop();
            label = wait->labelText();
            modal = wait->isModal();
            if (auto* cancel = wait->findChild<QPushButton*>()) {
                button = cancel->text();
                cancel->click();
            }
        });
        looking.start();
        MessageRecorder messages;
        ui.btn_TestNAVOnlineConnection->click();
        looking.stop();
        QCOMPARE(label, QStringLiteral("Waiting for the answer of the tax authority's test service (%1), at most 60 seconds.")
                            .arg(NavStandIn::url()));
        QCOMPARE(button, QStringLiteral("Cancel"));
        QVERIFY(modal);
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.all()));
        QCOMPARE(nav.standIn.ledger().size(), 1);
        QVERIFY(ui.pushButtonSave->isEnabled() && ui.btn_TestNAVOnlineConnection->isEnabled());
        QVERIFY(!dialog->findChild<QProgressDialog*>());
    }

    // A long address is shortened in the middle of the wait's sentence: the window stays within
    // the screen, with its "Cancel".
    void connectionTestWaitFitsTheScreen()
    {
        StandInSession nav;
        if (!nav.start())
            return;
        // A server that takes the connection and never answers: the wait lasts until "Cancel".
        TestServers::RecordingListener listener;
        const QString root =
            QStringLiteral("https://127.0.0.1:%1/").arg(listener.port()) + QString(320, QLatin1Char('a')) + QLatin1Char('/');
        auto dialog = std::make_unique<SettingsDlg>(&ini(), nullptr);
        NavStandIn::useAccount(nav.account, kWaitLimitMs, kWaitLimitMs);
        dialog->show();
        Ui::TBSettingsDlg& ui = dialog->form();
        typeCredentials(ui, nav.account, nav.text("password"));
        ui.edNAVOnlineTestUrl->setText(root);
        QString label;
        QRect window;
        QRect cancel;
        QTimer looking;
        looking.setInterval(20);
        connect(&looking, &QTimer::timeout, this, [&]() {
            auto* wait = dialog->findChild<QProgressDialog*>();
            if (!wait || !wait->isVisible() || listener.connections() == 0)
                return;
            looking.stop();
            label = wait->labelText();
            window = wait->frameGeometry();
            if (auto* button = wait->findChild<QPushButton*>()) {
                cancel = QRect(button->mapTo(wait, QPoint(0, 0)), button->size());
                button->click();
            }
        });
        looking.start();
        MessageRecorder messages;
        ui.btn_TestNAVOnlineConnection->click();
        looking.stop();
        QVERIFY2(
            label.startsWith(QStringLiteral("Waiting for the answer of the tax authority's test service (https://127.0.0.1:")),
            qPrintable(label));
        QVERIFY2(label.contains(QChar(0x2026)) && label.endsWith(QStringLiteral("a/), at most 60 seconds.")), qPrintable(label));
        QVERIFY2(window.width() <= 1024, qPrintable(QString::number(window.width())));
        QVERIFY(!cancel.isEmpty() && QRect(QPoint(0, 0), window.size()).contains(cancel));
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.all()));
    }

    // Production mode needs the switch off and the date from 2021 on; the banner and the address
    // beside it follow the company-wide settings.
    void banner_data()
    {
        QTest::addColumn<bool>("testMode");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QString>("root");
        const QString test = QStringLiteral("NAV Online Invoice - TEST Mode");
        const QString operational = QStringLiteral("NAV Online Invoice - OPERATIONAL Mode");
        QTest::newRow("test mode") << true << QDate(2024, 5, 1) << test << "https://test.example/";
        QTest::newRow("switch off, before 2021") << false << QDate(2020, 12, 31) << test << "https://test.example/";
        QTest::newRow("switch off, from 2021") << false << QDate(2021, 1, 1) << operational << "https://production.example/";
    }
    void banner()
    {
        QFETCH(bool, testMode);
        QFETCH(QDate, today);
        QFETCH(QString, banner);
        QFETCH(QString, root);
        TB::Settings company;
        company.initPropertyCatalogue();
        company.setNAVOnlineInvoiceTestMode(testMode);
        company.setNAVOnlineInvoiceProductionUrl(QStringLiteral("https://production.example"));
        company.setNAVOnlineInvoiceTestUrl(QStringLiteral("https://test.example/"));
        company.setNAVOnlineInvoiceSoftwareDevName(QStringLiteral("Fejlesztő Bt."));
        TB::setSeam(&TB::Seams::clock, [today]() { return QDateTime(today, QTime(9, 0)); });
        TB::applyReportingSettings(company);
        QCOMPARE(TB::ImgWorkspace::bannerText(), banner);
        QCOMPARE(TB::NAVOnlineCommunicator::baseUrl(), root);
        QCOMPARE(NAVAPI::SoftwareType().softwareDevName().value(), QStringLiteral("Fejlesztő Bt."));
        // Without a background image the banner is still drawn: red at the bottom left, the
        // root in gray above it, nothing of either in the upper half.
        TB::ImgWorkspace workspace(nullptr, nullptr);
        workspace.resize(900, 300);
        const QImage image = workspace.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(!image.isNull());
        const auto count = [&image](QRgb colour, int top, int bottom) {
            int found = 0;
            for (int y = top; y < bottom; ++y)
                for (int x = 0; x < image.width(); ++x)
                    found += image.pixel(x, y) == colour;
            return found;
        };
        const QRgb red = QColor(Qt::red).rgb();
        const QRgb gray = QColor(Qt::gray).rgb();
        QVERIFY(count(red, image.height() - 60, image.height()) > 0);
        QVERIFY(count(gray, image.height() - 60, image.height()) > 0);
        QCOMPARE(count(red, 0, image.height() / 2) + count(gray, 0, image.height() / 2), 0);
    }

    void defaultsOfANewDatabase()
    {
        if (!useDatabase())
            return;
        TB::applyReportingSettings(TB::settings);
        QVERIFY(TB::settings.isNAVOnlineInvoiceTestMode());
        QCOMPARE(TB::NAVOnlineCommunicator::baseUrl(), QStringLiteral("https://api-test.onlineszamla.nav.gov.hu/"));
        QCOMPARE(TB::settings.getNAVOnlineInvoiceProductionUrl(), QStringLiteral("https://api.onlineszamla.nav.gov.hu/"));
        QCOMPARE(TB::ImgWorkspace::bannerText(), QStringLiteral("NAV Online Invoice - TEST Mode"));
    }

    // With the Hungarian translation the dialog, the banner and the about box speak Hungarian; the
    // library credits stay as written.
    void hungarian()
    {
        if (!useDatabase())
            return;
        QTranslator translator;
        QVERIFY(translator.load(TestPaths::runtimeDir() + QStringLiteral("/tallowbridge_hu.qm")));
        QCoreApplication::installTranslator(&translator);
        auto dialog = std::make_unique<SettingsDlg>(&ini(), nullptr);
        const QString title = dialog->windowTitle();
        const QString tab = dialog->form().tabWidget->tabText(0);
        const QString caption = dialog->form().labelSingleEntrepreneur->text();
        const QString banner = TB::ImgWorkspace::bannerText();
        TB::AboutDlg about;
        const QString credits = about.label_2->text();
        const QString heading = about.label_3->text();
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(title, QStringLiteral("Beállítások"));
        QCOMPARE(tab, QStringLiteral("Cégadatok"));
        QCOMPARE(caption, QStringLiteral("Egyéni vállalkozó:"));
        QCOMPARE(banner, QStringLiteral("NAV Online Számla - TESZT üzemmód"));
        QCOMPARE(heading, QStringLiteral("Külső könyvtárak"));
        QVERIFY(credits.contains(QLatin1String("The OpenSSL Project Authors")));
    }

    // Each kind of business document has one Hungarian name wherever the user meets it: the
    // menu, the editor's title, its formats and the prefix of its numbers in the settings, the
    // name its paper prints.
    void documentKindNames_data()
    {
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("prefixCaption");
        QTest::addColumn<QString>("name");
        QTest::newRow("delivery note") << int(TB::Document::DeliveryNote) << "actionNew_delivery_note"
                                       << "labelDeliveryNoteNumPref"
                                       << "Szállítólevél";
        QTest::newRow("pro forma invoice") << int(TB::Document::ProformaInvoice) << "actionNew_pro_forma_invoice"
                                           << "labelProformaNumPref"
                                           << "Proforma számla";
        QTest::newRow("prepayment request") << int(TB::Document::PrepaymentRequest) << "actionNew_payment_request"
                                            << "labelPaymentReqNumPref"
                                            << "Díjbekérő";
    }
    void documentKindNames()
    {
        QFETCH(int, subtype);
        QFETCH(QString, action);
        QFETCH(QString, prefixCaption);
        QFETCH(QString, name);
        if (!useDatabase())
            return;
        QTranslator translator;
        QVERIFY(translator.load(TestPaths::runtimeDir() + QStringLiteral("/tallowbridge_hu.qm")));
        QCoreApplication::installTranslator(&translator);
        QString menu;
        {
            TB::MainWindows window(&ini());
            if (auto* shown = window.findChild<QAction*>(action))
                menu = shown->text();
        }
        QString prefix;
        {
            SettingsDlg dialog(&ini(), nullptr);
            if (auto* caption = dialog.findChild<QLabel*>(prefixCaption))
                prefix = caption->text();
        }
        QString title;
        {
            TB::DocumentEditorDlg editor(TB::Document::BusinessDocument, subtype, nullptr);
            title = editor.windowTitle();
        }
        QStringList formats;
        for (const TB::FormatDescription& format : TB::DocumentFormatTable::builtIn())
            if (format.type == TB::Document::BusinessDocument && format.subtype == subtype)
                formats << format.translatedName().section(QStringLiteral(" - "), 0, 0);
        QCoreApplication::removeTranslator(&translator);
        QCOMPARE(menu, name);
        QCOMPARE(title, QStringLiteral("Bizonylatszerkesztő - ") + name);
        QCOMPARE(prefix, name + QStringLiteral(" előtagja"));
        QVERIFY(!formats.isEmpty());
        QCOMPARE(formats, QStringList(formats.size(), name));
    }

    // The about box names the libraries the program is built on, and that the cipher and the mail
    // client are its own; "OK" closes it.
    void about()
    {
        TB::AboutDlg about;
        QVERIFY(about.label_2->text().contains(QLatin1String("Qt")));
        QVERIFY(about.label_2->text().contains(QLatin1String("OpenSSL")));
        QVERIFY(!about.label_2->text().contains(QLatin1String("SimpleCrypt")));
        QVERIFY(!about.label_2->text().contains(QLatin1String("SmtpClient")));
        QVERIFY(about.labelOwnCode->text().contains(QLatin1String("own code")));
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        about.btnOK->click();
        QVERIFY(!about.isVisible());
    }
};

TB_REGISTER_TEST(SettingsTestsTest)
#include "tst_SettingsTests.moc"
