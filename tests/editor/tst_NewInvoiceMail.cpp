/*
 * Saves an invoice through the real editor and follows the notification mail from the settings to
 * the mail server. Each data row points the settings at a local server, a closed port or a server
 * that stays silent. The settings have to be stored before the editor is built, and the answers to
 * its questions queued before the save. The outcome is then read in three places: the database for
 * the invoice, the recorded messages for what the user was told, and the server's mail directory
 * for what arrived.
 */
#include "TestRegistry.h"
#include "TestServers.h"
#include "TestSupport.h"

#include "EditorFixture.h"
#include "SharedDatabases.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/mailing/MailTemplate.h"
#include "TB/shell/User.h"
#include "smtp/SmtpClient.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

using TB::Document;
using TB::DocumentEditorDlg;

namespace {
// The text is written as UTF-8, which the accented subject needs, over whatever the path held. An
// empty text counts as success, since write then returns 0. The file is closed on return, so the
// caller can use it at once.
bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

// The system picks a free port for the probe, which stops listening when it is destroyed on
// return. A connection to that number is then refused at once, unless another process has taken
// the port in the meantime.
int closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}
} // namespace

// The editor's final save of an invoice tells a customer who asked for it by mail, after the
// save is committed; a mail that cannot go out is said, and the invoice stays saved.
class NewInvoiceMailTest : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    // TB::settings keeps only a raw pointer to this object, so it has to live from init to
    // cleanup.
    std::unique_ptr<QSettings> ini;

private slots:
    void init()
    {
        EditorFixture::setUpWindowCompany();
        TB::settings.email = QStringLiteral("szamla@faggyu.hu");
        ini = std::make_unique<QSettings>(home.filePath(QStringLiteral("tallowbridge.ini")), QSettings::IniFormat);
        TB::settings.iniSettings = ini.get();
        TB::settings.setDocumentEditorTableViewEditable(true);
        // The normal limit for each row; the rows without a working server shorten it later in the
        // test.
        TB::setSeam(&TB::Seams::mailWaitMs, kWaitLimitMs);
    }
    void cleanup()
    {
        TB::resetSeam(&TB::Seams::mailWaitMs);
        TB::settings.setSmtpEnableAutoSending(false);
        // The pointer is cleared before the object behind it is destroyed, so the global settings
        // never point at a dead QSettings.
        TB::settings.iniSettings = nullptr;
        ini.reset();
        Docs::tearDown();
    }

    void mailAfterTheSave_data()
    {
        // server picks the port, answer is the reply to the question about the mail, and sent
        // tells whether a message must arrive.
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("sent");
        QTest::newRow("sent") << "local" << int(TB::Button::Yes) << true;
        QTest::newRow("user says no") << "local" << int(TB::Button::No) << false;
        QTest::newRow("server unreachable") << "closed" << int(TB::Button::Yes) << false;
        // Accepts and never answers: waited for once.
        QTest::newRow("server silent") << "silent" << int(TB::Button::Yes) << false;
    }
    void mailAfterTheSave()
    {
        QFETCH(QString, server);
        QFETCH(int, answer);
        QFETCH(bool, sent);
        // Only these three variables decide on skipping; the user name and password are read
        // further down without being required.
        const QString skip = TestServers::missing({"TB_SMTP_HOST", "TB_SMTP_PLAIN_PORT", "TB_SMTP_MAILDIR"});
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        // The address set here is the recipient looked for at the end of the test.
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TPARTNEREK SET FEMAIL = ?, FERTESITESEK = ? WHERE FAZONOSITO = ?"),
                           {QStringLiteral("alfa@example.hu"), 1, customer}));
        EditorFixture::paymentMethod(QStringLiteral("Készpénz"), 0, 1005);
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 1000));
        TB::settings.setSmtpEnableAutoSending(true);
        // The local plain server: sending the password in clear was chosen.
        TB::settings.setSmtpConnectionType(SmtpClient::TcpConnectionClearAuth);
        TB::settings.setSmtpServer(TestServers::env("TB_SMTP_HOST"));
        // Started for every row, though only the "silent" row uses its port. It outlives the save,
        // so its connections can be counted afterwards.
        TestServers::SilentServer silent;
        QVERIFY(silent.server.isListening());
        TB::settings.setSmtpPort(server == QLatin1String("local")    ? TestServers::env("TB_SMTP_PLAIN_PORT").toInt()
                                 : server == QLatin1String("silent") ? silent.port()
                                                                     : closedPort());
        TB::settings.setSmtpUsername(TestServers::env("TB_SMTP_USER"));
        TB::settings.setSmtpPassword(TestServers::env("TB_SMTP_PASSWORD"));
        // 300 ms keeps the failing rows short, and it is the "0.3 seconds" expected in the message
        // of the silent server.
        if (server != QLatin1String("local"))
            TB::setSeam(&TB::Seams::mailWaitMs, 300);
        // Ten hexadecimal digits that make the subject unique, so mails left in the directory by
        // other rows or runs are not taken for this one.
        const QString marker = QUuid::createUuid().toString(QUuid::Id128).left(10);
        QTemporaryDir templates;
        // %sorszam% is replaced by the invoice number, giving "Új számla SZ 2024/00001 " and the
        // marker.
        QVERIFY(writeFile(templates.filePath(QStringLiteral("new_invoice.subject.txt")),
                          QStringLiteral("Új számla %sorszam% ") + marker));
        QVERIFY(writeFile(templates.filePath(QStringLiteral("new_invoice.body.html")), QStringLiteral("<p>%ugyfelnev%</p>")));
        TB::settings.setMailTemplateDir(templates.path());
        // The mail server is the company's setting, which the editor reads when it opens.
        QVERIFY(storeSettings(TB::settings));

        MessageRecorder messages;
        // Answers are queued in the order of the questions: Yes to the save itself, then the row's
        // answer about the mail.
        messages.answers << TB::Button::Yes << answer;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        editor.taxpayerCheck = acceptingTaxpayerCheck();
        editor.cboPaymentMethod->setCurrentIndex(0);
        // The box is indexed by position while the customer is known by database id, so the
        // position is looked up first.
        editor.cboCustomer->setCurrentIndex(editor.cboCustomer->findData(customer));
        TB::DocumentItemListTableModel* grid = editor.gridModel();
        QVERIFY(grid->setData(grid->index(0, 0), QStringLiteral("AB01")));
        // The slot is called directly, and the checks below read its results at once: the attempt
        // to send has to be over when it returns.
        editor.onClickBtnSave();

        // Saved and issued whatever became of the mail.
        QVERIFY2(editor.isReadOnly(), qPrintable(messages.all()));
        const int id = editor.currentDocument().getId();
        QCOMPARE(Docs::value(QStringLiteral("SELECT FSZSZAM FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {id}).toInt(), 1);
        QVERIFY(messages.contains(QStringLiteral("Do you want to send the notification to the partner?")));
        const QString failure = QStringLiteral("The invoice SZ 2024/00001 is saved, but its notification mail was not sent:");
        // Compared with the server and not with sent: a user who says no gets no mail either, but
        // must not be told of a failure.
        QCOMPARE(messages.contains(failure), server != QLatin1String("local"));
        if (server != QLatin1String("local")) {
            // A mail that did not go is no fault of the program.
            QCOMPARE(messages.messages.last().title, QStringLiteral("Mail not sent"));
            QCOMPARE(messages.messages.last().kind, TB::MessageKind::Warning);
            // A reason has to follow the opening sentence, so the text must be more than two
            // characters longer.
            QVERIFY(messages.messages.last().text.size() > failure.size() + 2);
            // It says how to send the mail once the cause is mended.
            QVERIFY2(messages.messages.last().text.endsWith(
                         QStringLiteral("send it from the document lists: select it on the page \"Closed invoices\" and press "
                                        "\"Send by e-mail\".")),
                     qPrintable(messages.all()));
        }
        if (server == QLatin1String("silent")) {
            // The leading colon and line break tie the reason to the end of the opening sentence.
            // The port is that of the silent server, known only at run time.
            QVERIFY2(messages.messages.last().text.contains(
                         QStringLiteral(":\nThe mail server %1 did not answer on port %2 in 0.3 seconds, so the mail was not "
                                        "sent.")
                             .arg(TestServers::env("TB_SMTP_HOST"))
                             .arg(silent.port())),
                     qPrintable(messages.all()));
            // Exactly one connection shows that the mail was not tried again after the wait ran
            // out.
            QCOMPARE(silent.connections(), 1);
        }
        if (!sent) {
            // A missing mail cannot be waited for, so a late one is given 200 ms to turn up before
            // the directory is searched.
            QTest::qWait(200);
            QVERIFY(TestServers::receivedMessage(TestServers::subjectContains(marker)).isEmpty());
            return;
        }
        // Delivery happens outside this process, so the message is awaited and not read at once;
        // an empty record means that it did not come.
        const QJsonObject record = TestServers::awaitMessage(TestServers::subjectContains(marker));
        QVERIFY(!record.isEmpty());
        QCOMPARE(record.value(QStringLiteral("subject")).toString(), QStringLiteral("Új számla SZ 2024/00001 ") + marker);
        QCOMPARE(record.value(QStringLiteral("rcptTos")).toArray().at(0).toString(), QStringLiteral("alfa@example.hu"));
    }
};

TB_REGISTER_TEST(NewInvoiceMailTest)
#include "tst_NewInvoiceMail.moc"
