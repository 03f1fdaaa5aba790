#include "TestPaths.h"
#include "TestRegistry.h"
#include "TestServers.h"

#include "DocumentFixture.h"
#include "SharedDatabases.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/TableChanges.h"
#include "TB/issuing/Issuer.h"
#include "TB/lists/PaymentReminders.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/mailing/MailTemplate.h"
#include "smtp/SmtpClient.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>
#include <algorithm>

using TB::Document;

namespace {

// The customer of the fixture's invoices (id 7), stored afresh.
bool storeCustomer(int notifications, const QString& email = QStringLiteral("alfa@example.hu"))
{
    return Docs::exec(QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"), {7}) &&
           Docs::exec(
               QStringLiteral("INSERT INTO TPARTNEREK (FAZONOSITO, FNEV, FTIPUS, FEMAIL, FERTESITESEK) VALUES (?, ?, ?, ?, ?)"),
               {7, QStringLiteral("Alfa Kft."), 0, email, notifications});
}

// An invoice of the stored customer (id 7).
Document customerInvoice()
{
    Document invoice = Docs::invoice(1);
    invoice.customer().id = 7;
    return invoice;
}

// The local plain mail server, with the templates of the given folder.
void useMailServer(const QString& templateFolder)
{
    TB::settings.setMailTemplateDir(templateFolder);
    TB::settings.setSmtpEnableAutoSending(true);
    TB::settings.setSmtpServer(TestServers::env("TB_SMTP_HOST"));
    TB::settings.setSmtpPort(TestServers::env("TB_SMTP_PLAIN_PORT").toInt());
    // The local plain server: sending the password in clear was chosen.
    TB::settings.setSmtpConnectionType(SmtpClient::TcpConnectionClearAuth);
    TB::settings.setSmtpUsername(TestServers::env("TB_SMTP_USER"));
    TB::settings.setSmtpPassword(TestServers::env("TB_SMTP_PASSWORD"));
    TB::settings.email = QStringLiteral("szamla@faggyu.hu");
}

} // namespace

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
                                     << "Sending mail is switched off in the settings (tab \"E-mail\", \"Enable\"): no mail "
                                        "was sent."
                                     << false;
        // No customer asked for reminders: each invoice is visited and skipped, with the reason; a
        // long run of numbers is cut short (the cancelled invoice and its storno are no debt).
        QTest::newRow("sending on") << true << QDate(2024, 3, 20)
                                    << "0 sent, 300 skipped\n\nSkipped, as Alfa Kft. did not ask for the notification "
                                       "\"Payment reminder\" (partner, Notifications): SZ 2024/00300, SZ 2024/00299, SZ "
                                       "2024/00298, SZ 2024/00297, SZ 2024/00296, SZ 2024/00295, SZ 2024/00294, SZ "
                                       "2024/00293, SZ 2024/00292, SZ 2024/00291 and 290 more"
                                    << true;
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
        QVERIFY(storeCustomer(0));
        {
            TB::DBConnection::Transaction all(TB::mainDbConnection);
            for (int i = 0; i < 300; ++i) {
                Document invoice = customerInvoice();
                QVERIFY(Docs::save(invoice));
            }
            QVERIFY(all.commit());
        }
        // Due 2024-03-13.
        Docs::setToday(today);
        Document paid = customerInvoice();
        paid.setState(Document::Payed);
        QVERIFY(Docs::save(paid));
        Document cancelled = customerInvoice();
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
        QVERIFY(storeCustomer(2));
        QStringList numbers;
        {
            TB::DBConnection::Transaction all(TB::mainDbConnection);
            for (int i = 0; i < 300; ++i) {
                Document invoice = customerInvoice();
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
        useMailServer(templates.path());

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

    // Whether a customer gets a reminder is the choice stored when it is sent: another workstation
    // may change it while the lists window is open. A reminder not sent says why, and the
    // window's customer filter follows the partners' change counter.
    void choiceChangedElsewhere_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("atOpen");
        QTest::addColumn<int>("atSend");
        QTest::addColumn<QString>("said");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(": opted out meanwhile")))
                << driver << 2 << 1
                << "0 sent, 1 skipped\n\nSkipped, as Alfa Kft. did not ask for the notification \"Payment reminder\" "
                   "(partner, Notifications): {number}";
            QTest::newRow(qPrintable(driver + QStringLiteral(": opted in meanwhile"))) << driver << 0 << 3 << "1 sent, 0 skipped";
        }
    }
    void choiceChangedElsewhere()
    {
        QFETCH(QString, driver);
        QFETCH(int, atOpen);
        QFETCH(int, atSend);
        QFETCH(QString, said);
        const QString skip = TestServers::missing({"TB_SMTP_HOST", "TB_SMTP_PLAIN_PORT", "TB_SMTP_MAILDIR"});
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        if (!Docs::useDatabase(driver))
            return;
        const QString address = QStringLiteral("vevo-%1@example.hu").arg(QUuid::createUuid().toString(QUuid::Id128));
        QVERIFY(storeCustomer(atOpen, address));
        QVERIFY(Docs::exec(QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"), {907}));
        Document invoice = customerInvoice();
        QVERIFY(Docs::save(invoice));
        Docs::setToday(QDate(2024, 3, 20));
        useMailServer(TestPaths::sourceDir() + QStringLiteral("/templates/mail"));
        QTemporaryDir home;
        QSettings ini(home.filePath(QStringLiteral("tallowbridge.ini")), QSettings::IniFormat);
        TB::settings.iniSettings = &ini;
        const auto restore = qScopeGuard([] { TB::settings.iniSettings = nullptr; });

        TB::DocumentListsDlg window;
        window.setReminderPdfMaker([](QWidget*, const Document&, const QString& path, QString&) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0;
        });
        TB::TableChanges::instance().forget();
        QString error;
        QVERIFY2(TB::TableChanges::instance().check(TB::mainDatabase(), error), qPrintable(error));
        {
            Docs::OtherWorkstation other;
            QVERIFY(other.isOpen());
            QSqlQuery change(other.db());
            QVERIFY(change.prepare(QStringLiteral("UPDATE TPARTNEREK SET FERTESITESEK = ? WHERE FAZONOSITO = ?")));
            change.addBindValue(atSend);
            change.addBindValue(7);
            QVERIFY2(change.exec(), qPrintable(change.lastError().text()));
            QSqlQuery added(other.db());
            QVERIFY(added.prepare(QStringLiteral("INSERT INTO TPARTNEREK (FAZONOSITO, FNEV, FTIPUS) VALUES (?, ?, ?)")));
            added.addBindValue(907);
            added.addBindValue(QStringLiteral("Gamma Bt."));
            added.addBindValue(0);
            QVERIFY2(added.exec(), qPrintable(added.lastError().text()));
        }
        QCOMPARE(window.cbFilterCustomer->findText(QStringLiteral("Gamma Bt.")), -1);
        QVERIFY2(TB::TableChanges::instance().check(TB::mainDatabase(), error), qPrintable(error));
        QVERIFY(window.cbFilterCustomer->findText(QStringLiteral("Gamma Bt.")) > 0);

        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        window.clickOnBtnSendPaymenReminder();
        QCOMPARE(messages.messages.last().text, QString(said).replace(QLatin1String("{number}"), invoice.numberText()));
        const bool wanted = (atSend & 2) != 0;
        if (wanted)
            QVERIFY(!TestServers::awaitMessage(TestServers::sentTo(address)).isEmpty());
        else
            QVERIFY(TestServers::receivedMessage(TestServers::sentTo(address)).isEmpty());
    }
};

TB_REGISTER_TEST(PaymentRemindersTest)
#include "tst_PaymentReminders.moc"
