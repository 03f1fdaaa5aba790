#include "TestRegistry.h"
#include "TestServers.h"

#include "DocumentFixture.h"
#include "SharedDatabases.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/issuing/Issuer.h"
#include "TB/lists/PaymentReminders.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/mailing/MailTemplate.h"
#include "smtp/SmtpClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>
#include <algorithm>

using TB::Document;

// Payment reminders: every overdue invoice of the filter is visited, not only the rows the list
// model has fetched, and nothing goes while automatic mail is switched off.
class PaymentRemindersTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Docs::setUpCompany(); }
    void cleanup()
    {
        TB::settings.setSmtpEnableAutoSending(false);
        Docs::tearDown();
    }

    // A refusal comes before the question, with the warning icon.
    void everyOverdueInvoice_data()
    {
        QTest::addColumn<bool>("sending");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("asked");
        QTest::newRow("sending off") << false << QDate(2024, 3, 20)
                                     << "Automatic mail sending is switched off in the settings: no reminder was sent." << false;
        // No customer asked for reminders: each invoice is visited and skipped (the cancelled
        // invoice and its storno are no debt).
        QTest::newRow("sending on") << true << QDate(2024, 3, 20) << "0 sent, 300 skipped" << true;
        QTest::newRow("nothing overdue") << true << QDate(2024, 3, 13)
                                         << "No invoice of the list is overdue: no reminder was sent." << false;
    }
    void everyOverdueInvoice()
    {
        QFETCH(bool, sending);
        QFETCH(QDate, today);
        QFETCH(QString, said);
        QFETCH(bool, asked);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        {
            TB::DBConnection::Transaction all(TB::mainDbConnection);
            for (int i = 0; i < 300; ++i) {
                Document invoice = Docs::invoice(1);
                QVERIFY(Docs::save(invoice));
            }
            QVERIFY(all.commit());
        }
        // Due 2024-03-13.
        Docs::setToday(today);
        Document paid = Docs::invoice(1);
        paid.setState(Document::Payed);
        QVERIFY(Docs::save(paid));
        Document cancelled = Docs::invoice(1);
        QVERIFY(Docs::save(cancelled));
        QString number, error;
        int stornoId = 0;
        QVERIFY2(TB::Issuer::cancel(cancelled, TB::mainDatabase(), number, stornoId, error), qPrintable(error));
        TB::settings.setSmtpEnableAutoSending(sending);

        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        TB::DocumentListsDlg window;
        window.clickOnBtnSendPaymenReminder();
        QVERIFY2(messages.messages.last().text == said, qPrintable(messages.all()));
        QCOMPARE(window.cb_PaymentDelays->isChecked(), sending);
        const bool questionAsked = std::any_of(messages.messages.cbegin(), messages.messages.cend(),
                                               [](const auto& message) { return message.kind == TB::MessageKind::Question; });
        QCOMPARE(questionAsked, asked);
        if (!asked)
            QVERIFY(messages.messages.last().kind == TB::MessageKind::Warning);
    }
    // Every overdue, unpaid invoice of a customer who asked for reminders reaches the mail
    // server, each with its own number in the subject.
    void remindersReachTheMailServer()
    {
        const QString skip = TestServers::missing({"TB_SMTP_HOST", "TB_SMTP_PLAIN_PORT", "TB_SMTP_MAILDIR"});
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        QVERIFY(Docs::exec(
            QStringLiteral("INSERT INTO TPARTNEREK (FAZONOSITO, FNEV, FTIPUS, FEMAIL, FERTESITESEK) VALUES (?, ?, ?, ?, ?)"),
            {7, QStringLiteral("Alfa Kft."), 0, QStringLiteral("alfa@example.hu"), 2}));
        QStringList numbers;
        {
            TB::DBConnection::Transaction all(TB::mainDbConnection);
            for (int i = 0; i < 300; ++i) {
                Document invoice = Docs::invoice(1);
                QVERIFY(Docs::save(invoice));
                numbers << invoice.numberText();
            }
            QVERIFY(all.commit());
        }
        Docs::setToday(QDate(2024, 3, 20));
        const QString marker = QUuid::createUuid().toString(QUuid::Id128).left(10);
        QTemporaryDir templates;
        for (const auto& [name, text] :
             {std::pair<QString, QString>{"payment_reminder.subject.txt", "%sorszam% " + marker + "\n"},
              std::pair<QString, QString>{"payment_reminder.body.html", "<p>%sorszam%</p>"}}) {
            QFile file(templates.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        }
        QTemporaryDir home;
        QSettings ini(home.filePath(QStringLiteral("tallowbridge.ini")), QSettings::IniFormat);
        TB::settings.iniSettings = &ini;
        const auto restore = qScopeGuard([] { TB::settings.iniSettings = nullptr; });
        TB::settings.setMailTemplateDir(templates.path());
        TB::settings.setSmtpEnableAutoSending(true);
        TB::settings.setSmtpServer(TestServers::env("TB_SMTP_HOST"));
        TB::settings.setSmtpPort(TestServers::env("TB_SMTP_PLAIN_PORT").toInt());
        // The local plain server: sending the password in clear was chosen.
        TB::settings.setSmtpConnectionType(SmtpClient::TcpConnectionClearAuth);
        TB::settings.setSmtpUsername(TestServers::env("TB_SMTP_USER"));
        TB::settings.setSmtpPassword(TestServers::env("TB_SMTP_PASSWORD"));
        TB::settings.email = QStringLiteral("szamla@faggyu.hu");

        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        TB::DocumentListsDlg window;
        // The layout is tested by printing; here a small attachment keeps the run short.
        window.setReminderPdfMaker([](QWidget*, const Document&, const QString& path, QString&) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0;
        });
        window.clickOnBtnSendPaymenReminder();
        QCOMPARE(messages.messages.last().text, QStringLiteral("300 sent, 0 skipped"));

        QSet<QString> received;
        const QDir maildir(TestServers::env("TB_SMTP_MAILDIR"));
        for (QDeadlineTimer limit(kWaitLimitMs); received.size() < 300 && !limit.hasExpired();) {
            received.clear();
            for (const QString& name : maildir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
                QFile file(maildir.filePath(name));
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                const QString subject =
                    QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("subject")).toString();
                if (subject.endsWith(marker))
                    received << subject.section(QLatin1Char(' '), 0, -2);
            }
            if (received.size() < 300)
                QTest::qWait(100);
        }
        QCOMPARE(received, QSet<QString>(numbers.cbegin(), numbers.cend()));
    }
};

TB_REGISTER_TEST(PaymentRemindersTest)
#include "tst_PaymentReminders.moc"
