/*
 * Drives the mailing of the lists window against stored customers and invoices, and checks what
 * the user is told and what reaches a mail server. A test picks a database, stores customers with
 * their notification choice and overdue invoices, sets the day and the mail settings, then calls
 * the window's slots or clicks its buttons. Messages are answered from a queue filled beforehand,
 * so a run goes through without a user. The settings and the day are global: init() and cleanup()
 * frame each test, and the mail settings must be in place before a run starts. The last test looks
 * only at the layout of the buttons.
 */
#include "TestPaths.h"
#include "TestRegistry.h"
#include "TestServers.h"

#include "DocumentFixture.h"
#include "SharedDatabases.h"
#include "TB/app/ImgWorkspace.h"
#include "TB/app/MainWindows.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/TableChanges.h"
#include "TB/issuing/Issuer.h"
#include "TB/lists/PaymentReminders.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/mailing/MailDelivery.h"
#include "TB/mailing/MailTemplate.h"
#include "smtp/SmtpClient.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMdiArea>
#include <QPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QUuid>
#include <QtTest>
#include <algorithm>

using TB::Document;

namespace {

// The customer of the fixture's invoices (id 7), stored afresh.
bool storeCustomer(int notifications, const QString& email = QStringLiteral("alfa@example.hu"))
{
    // The row is deleted first so that the insert cannot collide with one left under id 7. If the
    // delete fails the insert is not tried, and the caller's QVERIFY gets false.
    return Docs::exec(QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"), {7}) &&
           Docs::exec(
               QStringLiteral("INSERT INTO TPARTNEREK (FAZONOSITO, FNEV, FTIPUS, FEMAIL, FERTESITESEK) VALUES (?, ?, ?, ?, ?)"),
               {7, QStringLiteral("Alfa Kft."), 0, email, notifications});
}

// An invoice of the stored customer (id 7).
Document customerInvoice()
{
    Document invoice = Docs::invoice(1);
    // The id ties the invoice to the row of storeCustomer(), whose address and notification choice
    // decide whether mail goes. It must stay the same number as there.
    invoice.customer().id = 7;
    return invoice;
}

// The local plain mail server, with the templates of the given folder.
void useMailServer(const QString& templateFolder)
{
    // The settings are global and stay as set here. A test that wants another port, login or copy
    // address must change them after this call, as refusalInTheMiddleOfABatch() does.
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

// An INI file in a scratch folder as the settings' own, for the workstation's keys a run reads.
struct ScratchIni
{
    // The folder is declared before the settings: its path is needed to build them, and as members
    // are destroyed in reverse order, QSettings writes its file out while the folder still exists.
    QTemporaryDir home;
    QSettings ini{home.filePath(QStringLiteral("tallowbridge.ini")), QSettings::IniFormat};
    ScratchIni() { TB::settings.iniSettings = &ini; }
    // The body of the destructor runs before the members go, so the global pointer is cleared
    // while ini is still alive and never points to a destroyed object.
    ~ScratchIni() { TB::settings.iniSettings = nullptr; }
    // A copy would clear the global pointer at its own end while the first object is still in use.
    ScratchIni(const ScratchIni&) = delete;
    ScratchIni& operator=(const ScratchIni&) = delete;
};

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
        // Automatic mail is switched off whatever the test's result, as cleanup() also runs after
        // a failed check. A test that needs mail has to switch it on itself.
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
        // On 20 March the invoices due on the 13th are overdue, so the switched-off mail alone
        // accounts for the refusal.
        QTest::newRow("sending off") << false << QDate(2024, 3, 20)
                                     << "Sending mail is switched off in the settings (tab \"E-mail\", \"Enable\"): no mail "
                                        "was sent."
                                     << false;
        // No customer asked for reminders: each invoice is visited and skipped, and as none can
        // be sent, that is said instead of the question, each with the reason; a long run of
        // numbers is cut short (the cancelled invoice and its storno are no debt).
        QTest::newRow("sending on") << true << QDate(2024, 3, 20)
                                    << "No mail can be sent: all 300 invoice(s) would be skipped.\n\nSkipped, as Alfa Kft. "
                                       "did not ask for the notification \"Payment reminder\" (partner, Notifications): SZ "
                                       "2024/00300, SZ 2024/00299, SZ 2024/00298, SZ 2024/00297, SZ 2024/00296, SZ "
                                       "2024/00295, SZ 2024/00294, SZ 2024/00293, SZ 2024/00292, SZ 2024/00291 and 290 more"
                                    << false;
        // Today is the due date itself here. An invoice due on 2024-03-13 is not yet overdue on
        // that day, so the 300 invoices count for nothing.
        QTest::newRow("nothing overdue") << true << QDate(2024, 3, 13)
                                         << "No invoice of the list is overdue: no reminder was sent." << false;
    }
    // Stores 300 unpaid invoices, then a paid one and a cancelled one with its storno, and presses
    // the reminder button once. The last message shows which invoices were counted: the ten
    // numbers listed and the "290 more" make up the 300, and the three documents stored later
    // would head the list if they were taken for debts.
    void everyOverdueInvoice()
    {
        QFETCH(bool, sending);
        QFETCH(QDate, today);
        QFETCH(QString, said);
        QFETCH(bool, asked);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // With 0 the customer has chosen no notification, so every reminder is skipped for the
        // same reason and the message has a single group.
        QVERIFY(storeCustomer(0));
        {
            // The transaction lives only in this block and has to be committed before the block
            // ends. The paid and the cancelled invoice are stored after it.
            TB::DBConnection::Transaction all(TB::mainDbConnection);
            // The count must stay above the number of rows the list model fetches in one go. With
            // fewer invoices the test would pass even if only the fetched rows were visited.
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
        // cancel() also hands back the number and the id of the storno, but only the error text is
        // used here, to explain a failure.
        QVERIFY2(TB::Issuer::cancel(cancelled, TB::mainDatabase(), number, stornoId, error), qPrintable(error));
        TB::settings.setSmtpEnableAutoSending(sending);
        // The company's address, which every mail goes from.
        TB::settings.email = QStringLiteral("szamla@faggyu.hu");

        MessageRecorder messages;
        // No row expects a question. Should one be asked all the same, Yes lets the run go on, and
        // the checks below show the wrong last message and the question.
        messages.answers << TB::Button::Yes;
        TB::DocumentListsDlg window;
        window.clickOnBtnSendPaymenReminder();
        QVERIFY2(messages.messages.last().text == said, qPrintable(messages.all()));
        // The reminder button itself switches the list to the overdue invoices. With sending off
        // the refusal comes before that, so the user's filter is left as it was.
        QCOMPARE(window.cb_PaymentDelays->isChecked(), sending);
        QVERIFY(!window.isMailing());
        // All messages are searched, not just the last one: a question that was answered would be
        // followed by the outcome and so be missed.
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
        // Without the variables of the mail server there is nothing to deliver to, so the test is
        // skipped with the returned text as the reason instead of failing.
        const QString skip = TestServers::missing({"TB_SMTP_HOST", "TB_SMTP_PLAIN_PORT", "TB_SMTP_MAILDIR"});
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // The choice is a set of bits, and 2 is the one for payment reminders.
        QVERIFY(storeCustomer(2));
        QStringList numbers;
        {
            TB::DBConnection::Transaction all(TB::mainDbConnection);
            for (int i = 0; i < 300; ++i) {
                Document invoice = customerInvoice();
                QVERIFY(Docs::save(invoice));
                // The number is read after the save. The documents are built alike from the
                // fixture, so it is the saving that gives each its own number.
                numbers << invoice.numberText();
            }
            QVERIFY(all.commit());
        }
        Docs::setToday(QDate(2024, 3, 20));
        // The mail folder may hold mails of other runs. Ten hexadecimal digits of a fresh UUID in
        // the subject tell this run's mails from them.
        const QString marker = QUuid::createUuid().toString(QUuid::Id128).left(10);
        QTemporaryDir templates;
        for (const auto& [name, text] :
             {std::pair<QString, QString>{"payment_reminder.subject.txt", "%sorszam% " + marker + "\n"},
              std::pair<QString, QString>{"payment_reminder.body.html", "<p>%sorszam%</p>"}}) {
            // The file is local to the loop, so it is closed, and its text written out, before the
            // next template and well before the run reads them.
            QFile file(templates.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        }
        ScratchIni scratch;
        useMailServer(templates.path());

        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        TB::DocumentListsDlg window;
        // The layout is tested by printing; here a small attachment keeps the run short.
        window.setReminderPdfMaker([](QWidget*, const Document&, const QString& path, QString&) {
            QFile file(path);
            // write() gives -1 on an error, so comparing with 0 reports both a failed and an empty
            // write as a failed PDF.
            return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0;
        });
        window.clickOnBtnSendPaymenReminder();
        QCOMPARE(messages.messages.last().text, QStringLiteral("300 sent, 0 skipped"));

        QSet<QString> received;
        const QDir maildir(TestServers::env("TB_SMTP_MAILDIR"));
        // Polls the folder until all 300 mails are there or the time is up. A mail may be filed
        // later than the client has finished sending it, so a single look would not do.
        for (QDeadlineTimer limit(kWaitLimitMs); received.size() < 300 && !limit.hasExpired();) {
            // Each pass reads the whole folder again, so the set is rebuilt from nothing. Being a
            // set, it counts distinct invoice numbers rather than files.
            received.clear();
            for (const QString& name : maildir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
                QFile file(maildir.filePath(name));
                // A file that cannot be opened at this moment is passed over, and the next pass
                // tries it again.
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                // A file still being written does not parse, and the chain then yields an empty
                // subject. That does not end with the marker, so the mail is left for a later
                // pass.
                const QString subject =
                    QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("subject")).toString();
                // The template gives a subject such as "SZ 2024/00001 0a1b2c3d4e". The section
                // from the first word to the last but one drops the marker and leaves "SZ
                // 2024/00001", as numberText() writes it.
                if (subject.endsWith(marker))
                    received << subject.section(QLatin1Char(' '), 0, -2);
            }
            if (received.size() < 300)
                QTest::qWait(100);
        }
        // Comparing the sets shows more than the count could: a number missing, or one that
        // belongs to no stored invoice, fails here.
        QCOMPARE(received, QSet<QString>(numbers.cbegin(), numbers.cend()));
    }

    // Whether a customer gets a reminder is the choice stored when it is sent: another workstation
    // may change it while the lists window is open, or even while the question is answered. A
    // reminder not sent says why, and the window's customer filter follows the partners' change
    // counter.
    void choiceChangedElsewhere_data()
    {
        QTest::addColumn<QString>("driver");
        // atOpen and atSend are values of FERTESITESEK: 1 stands for the mail of a new invoice, 2
        // for reminders, 3 for both and 0 for none.
        QTest::addColumn<int>("atOpen");
        QTest::addColumn<int>("atSend");
        QTest::addColumn<bool>("whileAsked");
        // {number} in the expected text is filled in by the test, as the invoice gets its number
        // only when it is saved.
        QTest::addColumn<QString>("said");
        for (const QString& driver : TestDatabase::drivers()) {
            // Nothing can be sent: said at once, without the question.
            QTest::newRow(qPrintable(driver + QStringLiteral(": opted out meanwhile")))
                << driver << 2 << 1 << false
                << "No mail can be sent: all 1 invoice(s) would be skipped.\n\nSkipped, as Alfa Kft. did not ask for the "
                   "notification \"Payment reminder\" (partner, Notifications): {number}";
            // From 0 to 3 the reminder bit appears after the window was opened. A run that used
            // the choice read at opening would skip this invoice.
            QTest::newRow(qPrintable(driver + QStringLiteral(": opted in meanwhile")))
                << driver << 0 << 3 << false << "1 sent, 0 skipped";
            // Here the choice still stood when the question was put, so the question is asked. The
            // change is met only while sending, and the text is therefore the outcome with its
            // counts, not the refusal given beforehand.
            QTest::newRow(qPrintable(driver + QStringLiteral(": opted out while asked")))
                << driver << 2 << 1 << true
                << "0 sent, 1 skipped\n\nSkipped, as Alfa Kft. did not ask for the notification \"Payment reminder\" "
                   "(partner, Notifications): {number}";
        }
    }
    // Opens the window with the choice atOpen, changes it to atSend over a second connection,
    // either before the run or from within the question, and compares the last message and the
    // mail folder with the choice valid at sending.
    void choiceChangedElsewhere()
    {
        QFETCH(QString, driver);
        QFETCH(int, atOpen);
        QFETCH(int, atSend);
        QFETCH(bool, whileAsked);
        QFETCH(QString, said);
        const QString skip = TestServers::missing({"TB_SMTP_HOST", "TB_SMTP_PLAIN_PORT", "TB_SMTP_MAILDIR"});
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        if (!Docs::useDatabase(driver))
            return;
        // A fresh address for each row: mail found for it can only come from this run, and its
        // absence means that this run sent none.
        const QString address = QStringLiteral("vevo-%1@example.hu").arg(QUuid::createUuid().toString(QUuid::Id128));
        QVERIFY(storeCustomer(atOpen, address));
        // Id 907 is inserted below as a new customer. A row left from an earlier run on the same
        // database would break that insert and the check that the name is not yet in the filter.
        QVERIFY(Docs::exec(QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"), {907}));
        Document invoice = customerInvoice();
        QVERIFY(Docs::save(invoice));
        Docs::setToday(QDate(2024, 3, 20));
        useMailServer(TestPaths::sourceDir() + QStringLiteral("/templates/mail"));
        ScratchIni scratch;

        TB::DocumentListsDlg window;
        window.setReminderPdfMaker(smallPdf);
        // The instance is shared by all rows of the test. What it remembers is dropped and a first
        // check made before anything changes, so that the check after the insert has a starting
        // point to compare with.
        TB::TableChanges::instance().forget();
        QString error;
        QVERIFY2(TB::TableChanges::instance().check(TB::mainDatabase(), error), qPrintable(error));
        const auto changeChoice = [atSend]() {
            // The query is declared after the connection and so is destroyed before it. Both end
            // with the call, and each call opens a connection of its own.
            Docs::OtherWorkstation other;
            QSqlQuery change(other.db());
            // The comma operator lets the two bindings stand inside the chain between prepare()
            // and exec(). One affected row proves that the customer was there and that the change
            // was really made.
            return other.isOpen() &&
                   change.prepare(QStringLiteral("UPDATE TPARTNEREK SET FERTESITESEK = ? WHERE FAZONOSITO = ?")) &&
                   (change.addBindValue(atSend), change.addBindValue(7), change.exec()) && change.numRowsAffected() == 1;
        };
        if (!whileAsked) {
            QVERIFY(changeChoice());
            Docs::OtherWorkstation other;
            QVERIFY(other.isOpen());
            QSqlQuery added(other.db());
            QVERIFY(added.prepare(QStringLiteral("INSERT INTO TPARTNEREK (FAZONOSITO, FNEV, FTIPUS) VALUES (?, ?, ?)")));
            added.addBindValue(907);
            added.addBindValue(QStringLiteral("Gamma Bt."));
            added.addBindValue(0);
            QVERIFY2(added.exec(), qPrintable(added.lastError().text()));
            // The insert alone leaves the filter as it is: the window learns of the new customer
            // only through the check() that follows.
            QCOMPARE(window.cbFilterCustomer->findText(QStringLiteral("Gamma Bt.")), -1);
            QVERIFY2(TB::TableChanges::instance().check(TB::mainDatabase(), error), qPrintable(error));
            // findText() gives -1 for a missing name. Asking for more than 0 also demands that the
            // new customer is not the first entry of the filter.
            QVERIFY(window.cbFilterCustomer->findText(QStringLiteral("Gamma Bt.")) > 0);
        }

        Answering answering;
        answering.answers << TB::Button::Yes;
        // A QVERIFY inside the callback would leave only the callback, so the result is kept and
        // checked after the run.
        bool changedWhileAsked = false;
        if (whileAsked)
            answering.onQuestion = [&]() { changedWhileAsked = changeChoice(); };
        window.clickOnBtnSendPaymenReminder();
        // When the change belongs to the question, this proves both that the question was asked
        // and that the update succeeded. Otherwise the flag must have stayed false.
        QCOMPARE(changedWhileAsked, whileAsked);
        QCOMPARE(answering.texts().last(), QString(said).replace(QLatin1String("{number}"), invoice.numberText()));
        // Only the reminder bit counts: 1 & 2 is 0, so no mail is expected, while 3 & 2 is 2, so
        // one is.
        const bool wanted = (atSend & 2) != 0;
        if (wanted)
            QVERIFY(!TestServers::awaitMessage(TestServers::sentTo(address)).isEmpty());
        else
            QVERIFY(TestServers::receivedMessage(TestServers::sentTo(address)).isEmpty());
    }

    // Before the question the user reads how many invoices will be skipped and why; the run then
    // skips them and mails the rest. Both the reminders and the mail of the selected invoices.
    void skipsSaidBeforeTheQuestion_data()
    {
        QTest::addColumn<bool>("reminders");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("outcome");
        // {1}, {2} and {3} stand for the invoices in the order threeCustomers() stores them. The
        // list runs from the last stored to the first, which is why Gamma's group comes before
        // Beta's.
        const QString reminderQuestion =
            "Do you really want to send reminders to your customers?\n\n1 will be sent, 2 skipped.\n\nSkipped, as Gamma Bt. "
            "has no e-mail address: {3}\n\nSkipped, as Beta Kft. did not ask for the notification \"Payment reminder\" "
            "(partner, Notifications): {2}";
        const QString reminderOutcome = "1 sent, 2 skipped\n\nSkipped, as Gamma Bt. has no e-mail address: {3}\n\nSkipped, as "
                                        "Beta Kft. did not ask for the notification \"Payment reminder\" (partner, "
                                        "Notifications): {2}";
        QTest::newRow("reminders, Yes") << true << int(TB::Button::Yes) << reminderQuestion << reminderOutcome;
        // An empty outcome means that nothing may be shown after the question: answering No ends
        // the matter without a further message.
        QTest::newRow("reminders, No") << true << int(TB::Button::No) << reminderQuestion << QString();
        QTest::newRow("invoices, Yes")
            << false << int(TB::Button::Yes)
            << "Do you really want to mail the 3 selected invoice(s) to their customers, as a copy?\n\n1 will be sent, 2 "
               "skipped.\n\nSkipped, as Gamma Bt. has no e-mail address: {3}\n\nSkipped, as Beta Kft. did not ask for the "
               "notification \"New invoice\" (partner, Notifications): {2}"
            << "1 sent, 2 skipped\n\nSkipped, as Gamma Bt. has no e-mail address: {3}\n\nSkipped, as Beta Kft. did not ask "
               "for the notification \"New invoice\" (partner, Notifications): {2}";
    }
    // Starts the run by the reminder button or by mailing the selected invoices, and compares the
    // complete list of messages, so one message too many fails as well as a wrong text.
    void skipsSaidBeforeTheQuestion()
    {
        QFETCH(bool, reminders);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QString, outcome);
        const QString skip = TestServers::missing({"TB_SMTP_HOST", "TB_SMTP_PLAIN_PORT", "TB_SMTP_MAILDIR"});
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const QString address = QStringLiteral("alfa-%1@example.hu").arg(QUuid::createUuid().toString(QUuid::Id128));
        // Each customer stands for one case: Alfa asks for both kinds of mail and has an address,
        // Beta has an address but asks for none, Gamma asks for both but has no address. The same
        // three therefore serve both ways of sending.
        const QStringList numbers = threeCustomers({{QStringLiteral("Alfa Kft."), address, 3},
                                                    {QStringLiteral("Beta Kft."), QStringLiteral("beta@example.hu"), 0},
                                                    {QStringLiteral("Gamma Bt."), QString(), 3}});
        QCOMPARE(numbers.size(), 3);
        Docs::setToday(QDate(2024, 3, 20));
        useMailServer(TestPaths::sourceDir() + QStringLiteral("/templates/mail"));
        TB::settings.setSmtpMailCopy(QString());
        ScratchIni scratch;

        TB::DocumentListsDlg window;
        window.setReminderPdfMaker(smallPdf);
        Answering answering;
        answering.answers << answer;
        if (reminders) {
            window.clickOnBtnSendPaymenReminder();
        } else {
            // The reminder button fills the list itself, but here the rows must be loaded first,
            // or there would be nothing to select.
            window.clickOnBtnRefresh();
            window.tvClosedInvoices->selectAll();
            // click() does nothing on a disabled button, so this step also needs the selection to
            // have enabled it.
            window.btnMailInvoices->click();
        }
        const auto withNumbers = [&numbers](QString text) {
            // The placeholders count from 1 and the list from 0: {3} becomes numbers.at(2).
            for (int i = 0; i < numbers.size(); ++i)
                text.replace(QStringLiteral("{%1}").arg(i + 1), numbers.at(i));
            return text;
        };
        QStringList expected{withNumbers(question)};
        if (!outcome.isEmpty())
            expected << withNumbers(outcome);
        QCOMPARE(answering.texts(), expected);
        QCOMPARE(answering.kinds.first(), TB::MessageKind::Question);
        if (answer == int(TB::Button::Yes))
            QVERIFY(!TestServers::awaitMessage(TestServers::sentTo(address)).isEmpty());
        else
            QVERIFY(TestServers::receivedMessage(TestServers::sentTo(address)).isEmpty());
    }

    // A customer's address that the server refuses (550) is that invoice's failure alone: the
    // invoices after it are tried, and the sentence says whose address to check. A refused copy
    // address or a server that does not answer would meet every mail: the run ends there.
    void refusalInTheMiddleOfABatch_data()
    {
        QTest::addColumn<QString>("refused");
        // The parts of the outcome, to be found in this order. The text is given in pieces where
        // the wording between them is not fixed by the test.
        QTest::addColumn<QStringList>("said");
        QTest::addColumn<bool>("othersSent");
        // Gamma is mailed, Beta refused, Alfa mailed: 2 sent. A refused mail is reported as not
        // sent and does not count among the skipped.
        QTest::newRow("the customer's address")
            << "customer"
            << QStringList{"2 sent, 0 skipped\n\nNot sent: {2}\nThe mail server {host} refused the recipient {rejected}, "
                           "answering: 550 5.1.1 Mailbox unavailable\nCheck the e-mail address of Beta Kft. (partner, E-mail)."}
            << true;
        // The copy address goes with each mail, so the very first one, Gamma's {3}, already fails.
        // The other two are reported as not tried, and no customer gets anything.
        QTest::newRow("the copy address")
            << "copy"
            << QStringList{"0 sent, 0 skipped\n\nNot sent: {3}\nThe mail server {host} refused the recipient {rejected}, "
                           "answering: 550 5.1.1 Mailbox unavailable\n\n2 invoice(s) after it not tried."}
            << false;
        QTest::newRow("a server that does not answer")
            << "silent"
            << QStringList{"0 sent, 0 skipped\n\nNot sent: {3}\n", "did not answer", "2 invoice(s) after it not tried."} << false;
    }
    // Puts the same three invoices through a run with one fault, chosen by "refused": Beta's
    // address, the copy address or the whole server. The outcome and the mail of the first and the
    // last customer show whether the run went on or ended.
    void refusalInTheMiddleOfABatch()
    {
        QFETCH(QString, refused);
        QFETCH(QStringList, said);
        QFETCH(bool, othersSent);
        const QString skip = TestServers::missing({"TB_SMTP_HOST", "TB_SMTP_PLAIN_PORT", "TB_SMTP_MAILDIR", "TB_SMTP_REJECTED"});
        if (!skip.isEmpty())
            QSKIP(qPrintable(skip));
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const QString rejected = TestServers::env("TB_SMTP_REJECTED");
        const QString marker = QUuid::createUuid().toString(QUuid::Id128);
        const QString first = QStringLiteral("alfa-%1@example.hu").arg(marker);
        const QString last = QStringLiteral("gamma-%1@example.hu").arg(marker);
        // Listed last first: the refused address is the middle one.
        const QStringList numbers =
            threeCustomers({{QStringLiteral("Alfa Kft."), first, 2},
                            {QStringLiteral("Beta Kft."),
                             refused == QLatin1String("customer") ? rejected : QStringLiteral("beta@example.hu"), 2},
                            {QStringLiteral("Gamma Bt."), last, 2}});
        QCOMPARE(numbers.size(), 3);
        Docs::setToday(QDate(2024, 3, 20));
        useMailServer(TestPaths::sourceDir() + QStringLiteral("/templates/mail"));
        // Set in every row, so that the copy address of one row cannot remain for the next.
        TB::settings.setSmtpMailCopy(refused == QLatin1String("copy") ? rejected : QString());
        TestServers::SilentServer silent;
        // The silent server makes the client wait its full time. 300 ms keeps that row short,
        // while the rows with a real server need the longer limit.
        ScopedSeam wait(&TB::Seams::mailWaitMs, refused == QLatin1String("silent") ? 300 : kWaitLimitMs);
        if (refused == QLatin1String("silent")) {
            // These three replace what useMailServer() has set and so must come after it. The user
            // name is cleared together with the change to the connection type without a login.
            TB::settings.setSmtpPort(silent.port());
            TB::settings.setSmtpConnectionType(SmtpClient::TcpConnection);
            TB::settings.setSmtpUsername(QString());
        }
        ScratchIni scratch;

        TB::DocumentListsDlg window;
        window.setReminderPdfMaker(smallPdf);
        Answering answering;
        answering.answers << TB::Button::Yes;
        window.clickOnBtnSendPaymenReminder();
        // One question and one outcome: a failure is gathered into the closing message, not shown
        // as a message of its own in the middle of the run.
        QCOMPARE(answering.kinds.size(), 2);
        QCOMPARE(answering.kinds.last(), TB::MessageKind::Warning);
        const QString text = answering.texts().last();
        int at = 0;
        // Taken by value, as the placeholders are replaced in the copy.
        for (QString part : said) {
            for (int i = 0; i < numbers.size(); ++i)
                part.replace(QStringLiteral("{%1}").arg(i + 1), numbers.at(i));
            part.replace(QLatin1String("{host}"), TestServers::env("TB_SMTP_HOST"))
                .replace(QLatin1String("{rejected}"), rejected);
            // Each search starts where the part before it was found, so the parts have to appear
            // in the given order. If one is missing, indexOf() gives -1 and the whole text is
            // printed.
            at = text.indexOf(part, at);
            QVERIFY2(at >= 0, qPrintable(text));
        }
        // The invoices before and after the refused one.
        for (const QString& address : {first, last}) {
            // Gamma is mailed before Beta and Alfa after it, so together the two addresses show
            // that the run neither lost the earlier mail nor stopped at the refusal.
            if (othersSent)
                QVERIFY2(!TestServers::awaitMessage(TestServers::sentTo(address)).isEmpty(), qPrintable(address));
            else
                QVERIFY(TestServers::receivedMessage(TestServers::sentTo(address)).isEmpty());
        }
    }

    // While the lists mail, the window is busy from the first instant: the step and the count
    // are shown, no action starts another run, the stop is offered. Closing the window or
    // quitting the program meanwhile asks; "No" keeps everything going, "Yes" ends the run after
    // the mail in hand and the window goes only once the run has told its outcome: nothing the
    // run uses is freed under it.
    void closingDuringTheMailWait_data()
    {
        QTest::addColumn<bool>("reminders");
        QTest::addColumn<bool>("quit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("asked");
        // Only the beginning of the question is compared. It is enough to tell the question of the
        // window from that of the program.
        const QString windowQuestion = "Mail is being sent from this window; ";
        const QString quitQuestion = "Mail is being sent; ";
        QTest::newRow("reminders, closing the window, No") << true << false << int(TB::Button::No) << windowQuestion;
        QTest::newRow("reminders, closing the window, Yes") << true << false << int(TB::Button::Yes) << windowQuestion;
        QTest::newRow("reminders, quitting, No") << true << true << int(TB::Button::No) << quitQuestion;
        QTest::newRow("reminders, quitting, Yes") << true << true << int(TB::Button::Yes) << quitQuestion;
        QTest::newRow("invoices, closing the window, Yes") << false << false << int(TB::Button::Yes) << windowQuestion;
        QTest::newRow("invoices, quitting, Yes") << false << true << int(TB::Button::Yes) << quitQuestion;
    }
    // The call that starts the run returns only when the run is over, so the window is examined
    // from a timer that fires while the run waits for the server. What the timer saw is stored and
    // checked afterwards.
    void closingDuringTheMailWait()
    {
        QFETCH(bool, reminders);
        QFETCH(bool, quit);
        QFETCH(int, answer);
        QFETCH(QString, asked);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // Asking for both the new invoice's mail and the reminders.
        const QStringList numbers = threeCustomers({{QStringLiteral("Alfa Kft."), QStringLiteral("alfa@example.hu"), 3},
                                                    {QStringLiteral("Beta Kft."), QStringLiteral("beta@example.hu"), 3},
                                                    {QStringLiteral("Gamma Bt."), QStringLiteral("gamma@example.hu"), 3}});
        QCOMPARE(numbers.size(), 3);
        Docs::setToday(QDate(2024, 3, 20));
        // A server that answers only once the test has looked at the window.
        QTcpServer server;
        // Without a port given, listen() takes a free one, which is passed on to the settings
        // below. The server sends no greeting by itself, which holds the client in its wait.
        QVERIFY(server.listen(QHostAddress::LocalHost));
        TB::settings.setMailTemplateDir(TestPaths::sourceDir() + QStringLiteral("/templates/mail"));
        TB::settings.setSmtpEnableAutoSending(true);
        TB::settings.setSmtpServer(QStringLiteral("127.0.0.1"));
        TB::settings.setSmtpPort(server.serverPort());
        TB::settings.setSmtpConnectionType(SmtpClient::TcpConnection);
        TB::settings.setSmtpUsername(QString());
        TB::settings.setSmtpMailCopy(QString());
        TB::settings.email = QStringLiteral("szamla@faggyu.hu");
        // Long enough for the timer to do its work before the client gives up on the silent
        // connection.
        ScopedSeam wait(&TB::Seams::mailWaitMs, kWaitLimitMs);
        ScratchIni scratch;

        TB::MainWindows mainWindow(&scratch.ini);
        mainWindow.show();
        auto* workspace = mainWindow.findChild<TB::ImgWorkspace*>();
        QVERIFY(workspace);
        // Created on the heap, as the window is expected to be gone after it is closed. Past that
        // point only the guarded pointer "alive" may be asked about it.
        auto* lists = new TB::DocumentListsDlg(&mainWindow, Qt::SubWindow);
        lists->workspace = workspace;
        lists->setReminderPdfMaker(smallPdf);
        QCOMPARE(workspace->showSubWindow(lists), lists);
        const QPointer<TB::DocumentListsDlg> alive = lists;

        Answering answering;
        // The first answer starts the run, the second goes to the question put on closing or
        // quitting.
        answering.answers << TB::Button::Yes << answer;
        answering.alive = [&alive]() { return !alive.isNull(); };
        // Once the server has the connection, the window is looked at and closed; then the server
        // refuses the mail.
        struct Meanwhile
        {
            // Collected in the timer's slot and checked after the run. A failed QVERIFY in the
            // slot would leave only the slot, the server would never answer, and the run would
            // wait out its limit.
            bool mailing = false;
            QList<bool> enabled;
            bool runShown = false;
            QString runText;
            // Two values of -1 would compare as equal. The check of "mailing" comes before that
            // comparison and fails if the slot never got as far as a connection.
            int messagesBeforeSecondRun = -1;
            int messagesAfterSecondRun = -1;
            bool aliveAfterClose = false;
            bool mainShownAfterClose = false;
            QString runTextAfterClose;
            bool stopOfferedAfterClose = false;
        } meanwhile;
        QTcpSocket* connection = nullptr;
        QTimer looking;
        looking.setInterval(10);
        connect(&looking, &QTimer::timeout, this, [&]() {
            // Until the client connects, each tick ends here. The socket belongs to the server
            // object, which frees it.
            if (!connection && server.hasPendingConnections())
                connection = server.nextPendingConnection();
            if (!connection)
                return;
            // Stopped before anything else: the closing question and processEvents() below run
            // events, and a further tick would enter this slot a second time.
            looking.stop();
            meanwhile.mailing = lists->isMailing();
            // The order matters, as the list is compared as a whole below: the two ways of
            // sending, the refresh and the tabs are disabled, while stopping and closing stay
            // possible.
            meanwhile.enabled << lists->btn_SendPaymenReminder->isEnabled() << lists->btnMailInvoices->isEnabled()
                              << lists->btnRefresh->isEnabled() << lists->twDocumentLists->isEnabled()
                              << lists->btnStopMailRun->isEnabled() << lists->btnClose->isEnabled();
            meanwhile.runShown = lists->frameMailRun->isVisible();
            meanwhile.runText = lists->labelMailRun->text();
            meanwhile.messagesBeforeSecondRun = int(answering.kinds.size());
            // The slots are called directly, which gets round the disabled buttons. The run itself
            // has to turn down a second start, and without any message.
            lists->clickOnBtnSendPaymenReminder();
            lists->clickOnBtnMailInvoices();
            meanwhile.messagesAfterSecondRun = int(answering.kinds.size());
            if (quit)
                mainWindow.close();
            else
                lists->btnClose->click();
            // Gives a queued close the chance to take effect before the window is looked at again.
            QCoreApplication::processEvents();
            meanwhile.aliveAfterClose = !alive.isNull();
            meanwhile.mainShownAfterClose = mainWindow.isVisible();
            // If the window is already gone its widgets must not be touched. The fields then keep
            // their defaults and the test fails on aliveAfterClose.
            if (alive) {
                meanwhile.runTextAfterClose = lists->labelMailRun->text();
                meanwhile.stopOfferedAfterClose = lists->btnStopMailRun->isEnabled();
            }
            // A refusal in place of the greeting ends the wait, and flush() sends it without
            // waiting for the event loop. As it concerns the server and not one customer, the run
            // stops at the first invoice.
            connection->write("554 5.3.2 Nem most\r\n");
            connection->flush();
        });
        looking.start();
        if (reminders) {
            lists->clickOnBtnSendPaymenReminder();
        } else {
            lists->clickOnBtnRefresh();
            lists->tvClosedInvoices->selectAll();
            lists->btnMailInvoices->click();
        }
        // If the run ended without a connection the timer would still be going, and its slot
        // refers to local objects and to a window that may be gone.
        looking.stop();

        QVERIFY(meanwhile.mailing);
        QCOMPARE(meanwhile.enabled, (QList<bool>{false, false, false, false, true, true}));
        QVERIFY(meanwhile.runShown);
        // No mail is finished yet, and the first invoice in hand is the last one stored, Gamma's,
        // at index 2.
        QCOMPARE(
            meanwhile.runText,
            QStringLiteral("%1 0 of 3 done. %2: connecting to the mail server.")
                .arg(reminders ? QStringLiteral("Sending reminders...") : QStringLiteral("Sending invoices..."), numbers.at(2)));
        QCOMPARE(meanwhile.messagesAfterSecondRun, meanwhile.messagesBeforeSecondRun);
        QVERIFY(meanwhile.aliveAfterClose);
        QVERIFY(meanwhile.mainShownAfterClose);
        // Agreeing to close or to quit stops the run as the stop does, and the window says so.
        const bool stopping = answer == int(TB::Button::Yes);
        QCOMPARE(meanwhile.runTextAfterClose.endsWith(QStringLiteral(" Stopping after the mail in hand.")), stopping);
        // Once the run is stopping the button has nothing more to offer, so it is enabled only if
        // the user chose to go on.
        QCOMPARE(meanwhile.stopOfferedAfterClose, !stopping);

        // The reminders' question, the close's, then the outcome while the window is still there.
        QCOMPARE(answering.kinds,
                 (QList<TB::MessageKind>{TB::MessageKind::Question, TB::MessageKind::Question, TB::MessageKind::Warning}));
        QVERIFY2(answering.texts().at(1).startsWith(asked), qPrintable(answering.texts().at(1)));
        QVERIFY2(answering.texts().at(2).startsWith(QStringLiteral("0 sent, 0 skipped\n\nNot sent: %1\n").arg(numbers.at(2))),
                 qPrintable(answering.texts().at(2)));
        // The same in every row: after No the run goes on, but the server's refusal ends it at the
        // first invoice as well.
        QVERIFY(answering.texts().at(2).endsWith(QStringLiteral("2 invoice(s) after it not tried.")));
        // Most of all the third value counts: the outcome is told while the window still exists,
        // even when closing was agreed to before.
        QCOMPARE(answering.aliveAtMessage, (QList<bool>{true, true, true}));
        QVERIFY(!TB::MailActivity::instance().busy());

        if (answer == int(TB::Button::Yes)) {
            // The window is freed from the event loop after the run has returned, hence the wait
            // instead of a direct check.
            QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), kWaitLimitMs);
            if (quit)
                QTRY_VERIFY_WITH_TIMEOUT(!mainWindow.isVisible(), kWaitLimitMs);
            else
                QVERIFY(mainWindow.isVisible());
        } else {
            // Lets a close that was wrongly left pending happen now, so that the checks below
            // would notice it.
            QCoreApplication::processEvents();
            QVERIFY(!alive.isNull());
            QVERIFY(!lists->isMailing());
            QVERIFY(lists->btn_SendPaymenReminder->isEnabled() && lists->twDocumentLists->isEnabled());
            QVERIFY(!lists->frameMailRun->isVisible());
            QVERIFY(mainWindow.isVisible());
        }
        // Checked again after the events have run: neither the delayed closing nor the quitting
        // may ask or tell anything more.
        QCOMPARE(answering.kinds.size(), 3);
    }

    // At 1024 pixels wide every button of the closed invoices page can be reached: the row
    // goes on in a second one rather than hiding its last buttons behind a scroll bar.
    void buttonsFitANarrowWindow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("1024 wide") << 1000 << true;
        QTest::newRow("wide") << 2400 << false;
    }
    // Shows the window maximized in a tabbed area of the given width and compares the place of
    // each visible button with the frame that holds them. The distinct heights at which buttons
    // start give the number of rows.
    void buttonsFitANarrowWindow()
    {
        QFETCH(int, width);
        QFETCH(bool, wrapped);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // The width of the buttons depends on their texts, so the translation is installed before
        // the window is built. Without it the row would be measured with the English texts.
        QTranslator hungarian;
        QVERIFY(hungarian.load(TestPaths::runtimeDir() + QStringLiteral("/tallowbridge_hu.qm")));
        QCoreApplication::installTranslator(&hungarian);
        // Also runs when a check ends the test early. Other tests compare English messages and
        // must not find this translator installed.
        const auto remove = qScopeGuard([&hungarian] { QCoreApplication::removeTranslator(&hungarian); });
        QMdiArea area;
        area.setViewMode(QMdiArea::TabbedView);
        auto* window = new TB::DocumentListsDlg(&area, Qt::SubWindow);
        area.addSubWindow(window);
        area.resize(width, 700);
        area.show();
        window->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        // Buttons of other pages are not counted, so the page has to be chosen, and its layout
        // done by processEvents(), before anything is measured.
        window->twDocumentLists->setCurrentIndex(TB::DocumentListQuery::ClosedInvoices);
        QCoreApplication::processEvents();
        // The window is no wider than the area: nothing is behind a scroll bar.
        QVERIFY2(window->minimumSizeHint().width() <= width, qPrintable(QString::number(window->minimumSizeHint().width())));
        QVERIFY(window->width() <= area.viewport()->width());
        // contentsRect() is in the frame's own coordinates, and so is the geometry of a button
        // placed directly in it. That allows the two to be compared as they are.
        const QRect row = window->frameControls->contentsRect();
        QSet<int> rows;
        int shown = 0;
        for (QAbstractButton* button : window->frameControls->findChildren<QAbstractButton*>()) {
            if (!button->isVisible())
                continue;
            ++shown;
            QVERIFY2(row.contains(button->geometry()), qPrintable(button->text()));
            rows.insert(button->y());
        }
        // Guards the loop above: with no visible button it would have checked nothing. It has to
        // follow when a button is added to this page or taken away.
        QCOMPARE(shown, 10);
        QCOMPARE(rows.size() > 1, wrapped);
    }

private:
    // Three customers asking the notifications given (ids 7, 8, 9), each with one invoice due
    // 2024-03-13; the invoices' numbers in the order stored.
    struct Customer
    {
        QString name;
        QString email;
        // Stored as FERTESITESEK: 1 for new invoices, 2 for reminders, the sum for both.
        int notifications;
    };
    // Returns an empty list as soon as a statement or a save fails, since the QVERIFY macros
    // cannot be used in a function with a result. Callers must therefore check for the size before
    // they use an index.
    static QStringList threeCustomers(const QList<Customer>& customers)
    {
        QStringList numbers;
        int id = 7;
        for (const Customer& customer : customers) {
            // Only the row with the id about to be used is removed, so other customers in the
            // database stay.
            if (!Docs::exec(QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"), {id}) ||
                !Docs::exec(QStringLiteral(
                                "INSERT INTO TPARTNEREK (FAZONOSITO, FNEV, FTIPUS, FEMAIL, FERTESITESEK) VALUES (?, ?, ?, ?, ?)"),
                            {id, customer.name, 0, customer.email, customer.notifications}))
                return {};
            Document invoice = Docs::invoice(1);
            invoice.customer().id = id;
            // The invoice carries the customer's name itself, so it is set to match the stored
            // partner.
            invoice.customer().name = customer.name;
            if (!Docs::save(invoice))
                return {};
            // The place in the list is the order of storing. The window goes through the invoices
            // the other way round, so with three customers numbers.at(2) is mailed first.
            numbers << invoice.numberText();
            ++id;
        }
        return numbers;
    }

    // The layout is tested by printing; here a small attachment keeps the runs short.
    static bool smallPdf(QWidget*, const Document&, const QString& path, QString&)
    {
        // The file is closed when the function returns, so it is complete when the caller attaches
        // it.
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0;
    }

    // Records the messages (and whether the window under test was there at each) and answers the
    // questions from a queue; onQuestion runs at each question before it is answered.
    struct Answering
    {
        // kinds, shown and aliveAtMessage grow together: the same index in each belongs to the
        // same message.
        QList<TB::MessageKind> kinds;
        QStringList shown;
        // Used up by questions alone, in the order asked. Other messages are confirmed with Ok and
        // take nothing from the queue.
        QList<int> answers;
        QList<bool> aliveAtMessage;
        std::function<void()> onQuestion;
        // Tests that do not watch the window's life keep this default. Such a function must not
        // touch the window itself, as it may be gone.
        std::function<bool()> alive = [] { return true; };
        // Declared last, so it is set up after the members it fills and removed before them. It
        // holds the address of this object, which must therefore stay in its place while the
        // handler is installed.
        ScopedSeam<TB::MessageHandler> handler{
            &TB::Seams::messages, [this](TB::MessageKind kind, const QString&, const QString& text, int, int defaultButton) {
                kinds << kind;
                shown << text;
                aliveAtMessage << alive();
                if (kind != TB::MessageKind::Question)
                    return TB::Button::Ok;
                // Called after the question is recorded and before the answer is given, so what it
                // changes happens while the user would still be reading.
                if (onQuestion)
                    onQuestion();
                // With no answer left the question gets its default button, so an unexpected one
                // cannot block the test and still shows up among the recorded messages.
                return answers.isEmpty() ? defaultButton : answers.takeFirst();
            }};
        QStringList texts() const { return shown; }
    };
};

TB_REGISTER_TEST(PaymentRemindersTest)
#include "tst_PaymentReminders.moc"
