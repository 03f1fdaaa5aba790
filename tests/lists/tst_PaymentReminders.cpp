#include "DocumentFixture.h"
#include "SharedDatabases.h"
#include "TestRegistry.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/lists/PaymentReminders.h"
#include "TB/lists/gui/DocumentListsDlg.h"

#include <QtTest>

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

    void everyOverdueInvoice_data()
    {
        QTest::addColumn<bool>("sending");
        QTest::addColumn<QString>("said");
        QTest::newRow("sending off") << false << "Automatic mail sending is switched off in the settings: no reminder was sent.";
        // No customer asked for reminders: each invoice is visited and skipped.
        QTest::newRow("sending on") << true << "0 sent, 302 skipped";
    }
    void everyOverdueInvoice()
    {
        QFETCH(bool, sending);
        QFETCH(QString, said);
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
        // Due 2024-03-13; today the 20th.
        Docs::setToday(QDate(2024, 3, 20));
        Document paid = Docs::invoice(1);
        paid.setState(Document::Payed);
        QVERIFY(Docs::save(paid));
        Document cancelled = Docs::invoice(1);
        QVERIFY(Docs::save(cancelled));
        QString number, error;
        int stornoId = 0;
        QVERIFY2(cancelled.cancel(number, stornoId, error), qPrintable(error));
        TB::settings.setSmtpEnableAutoSending(sending);

        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        TB::DocumentListsDlg window;
        window.clickOnBtnSendPaymenReminder();
        QVERIFY2(messages.messages.last().text == said, qPrintable(messages.all()));
        QCOMPARE(window.cb_PaymentDelays->isChecked(), sending);
    }
};

TB_REGISTER_TEST(PaymentRemindersTest)
#include "tst_PaymentReminders.moc"
