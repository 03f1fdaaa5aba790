#include "TestRegistry.h"
#include "TestSupport.h"

#include "AtOnce.h"
#include "DocumentFixture.h"
#include "QueuedInvoice.h"
#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/DBConnection.h"
#include "TB/issuing/DocumentState.h"
#include "TB/reporting/ReportingQueue.h"
#include "TB/reporting/ReportingSender.h"

#include <QScopeGuard>
#include <QtTest>

namespace {

using Row = TB::NAVOnlineInvoice;
using Action = TB::SenderStep::Action;
using QueueChange = TB::ReportingQueue::Change;

Row storedRow(int id)
{
    Row row;
    QString error;
    row.loadFromDB(id, TB::mainDatabase(), error);
    return row;
}

QString savedAt(int id)
{
    return Docs::value(QStringLiteral("SELECT FIDO FROM TNAVONLINESZAMLA WHERE FSZAMLA = ?"), {id}).toString();
}

// A builder that refuses every invoice, each time with a reason of its own.
struct RefusingBuilder
{
    int calls = 0;
    TB::InvoiceDataBuilder function()
    {
        return [this](const QString&, TB::Document& document, QString&, QString& error) {
            ++calls;
            error = QStringLiteral("Invoice %1 cannot be reported to the tax authority: refusal %2.")
                        .arg(document.numberText())
                        .arg(calls);
            return -1;
        };
    }
};

} // namespace

// An invoice whose data cannot be reported waits in its own state, with the reason, instead of
// being tried at every step: it is taken again only once the invoice was saved again or the user
// sends it again. On every database kind (the wait compares the invoice's own stamps).
class ReportingDataErrorTest : public QObject
{
    Q_OBJECT

    // A saved invoice queued as the final save queues it; its document id.
    static int queuedInvoice()
    {
        TB::Document document = Docs::invoice(2);
        return Docs::save(document) && queueStoredInvoice(document.getId()) ? document.getId() : -1;
    }

    // The invoice saved again a minute later, as marking it paid saves it.
    static bool saveAgain(int id)
    {
        Docs::setToday(QDate(2024, 3, 5), QTime(10, 1));
        TB::Document document;
        QString error;
        if (!document.loadFromDB(id, false, false, TB::mainDatabase(), error) ||
            !TB::DocumentState::setState(document, TB::mainDatabase(), TB::Document::Payed, error)) {
            qWarning().noquote() << error;
            return false;
        }
        return true;
    }

    static void driverRows(const QList<QPair<const char*, QString>>& cases)
    {
        for (const QString& driver : TestDatabase::drivers()) {
            for (const auto& c : cases)
                QTest::addRow("%s: %s", qPrintable(driver), c.first) << driver << c.second;
        }
    }

private slots:
    void init() { Docs::setUpCompany(); }
    void cleanup() { Docs::tearDown(); }

    void waitsForAChange_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("cause");
        driverRows({{"builder refuses", QStringLiteral("builder")},
                    {"no longer an invoice", QStringLiteral("type")},
                    {"invoice deleted", QStringLiteral("deleted")}});
    }
    void waitsForAChange()
    {
        QFETCH(QString, driver);
        QFETCH(QString, cause);
        if (!Docs::useDatabase(driver))
            return;
        RefusingBuilder builder;
        const int id = queuedInvoice();
        QVERIFY(id > 0);
        QString reason = QStringLiteral("refusal 1.");
        if (cause == QLatin1String("type")) {
            QVERIFY(Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FBIZTIP = ? WHERE FAZONOSITO = ?"), {2, id}));
            reason = QStringLiteral("no longer an invoice");
        } else if (cause == QLatin1String("deleted")) {
            QVERIFY(Docs::exec(QStringLiteral("DELETE FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {id}));
            reason = QStringLiteral("no longer exists");
        }
        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        sender.setInvoiceDataBuilder(builder.function());
        QCOMPARE(sender.step().action, Action::Sent);
        Row row = storedRow(id);
        QCOMPARE(row.status(), Row::statusDataError);
        QVERIFY2(row.message().contains(reason), qPrintable(row.message()));
        QVERIFY2(row.message().contains(QLatin1String("It is not sent until the invoice is saved again")),
                 qPrintable(row.message()));

        // Not taken again while nothing changes: the row is not even stamped.
        const QString parkedAt = savedAt(id);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(sender.step().action, Action::Idle);
        QCOMPARE(savedAt(id), parkedAt);
        QCOMPARE(builder.calls, cause == QLatin1String("builder") ? 1 : 0);

        if (cause != QLatin1String("deleted")) {
            // Saved again: taken once more, and waits again when it still cannot be built.
            QVERIFY(saveAgain(id));
            QCOMPARE(sender.step().action, Action::Sent);
            row = storedRow(id);
            QCOMPARE(row.status(), Row::statusDataError);
            if (cause == QLatin1String("builder")) {
                QCOMPARE(builder.calls, 2);
                QVERIFY2(row.message().contains(QLatin1String("refusal 2.")), qPrintable(row.message()));
            }
            QCOMPARE(sender.step().action, Action::Idle);
        }

        // The user sends it again: queued, and taken at the next step.
        QVERIFY(TB::ReportingQueue::mayResend(row));
        QString error;
        QCOMPARE(TB::ReportingQueue(TB::mainDatabase(), TB::programInstanceId, TB::currentDateTime()).resend(row, error),
                 QueueChange::Done);
        QCOMPARE(storedRow(id).status(), Row::statusCreated);
        const TB::SenderStep again = sender.step();
        QCOMPARE(again.action, Action::Sent);
        QCOMPARE(again.invoiceId, id);
        QCOMPARE(storedRow(id).status(), Row::statusDataError);
    }

    // Two workstations find the saved invoice at the same instant: one of them takes it.
    void oneWorkstationTakesItAgain_data()
    {
        QTest::addColumn<QString>("driver");
        for (const QString& driver : TestDatabase::drivers())
            QTest::newRow(qPrintable(driver)) << driver;
    }
    void oneWorkstationTakesItAgain()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        RefusingBuilder builder;
        const int id = queuedInvoice();
        QVERIFY(id > 0);
        TB::ReportingSender sender(TB::mainDbConnection.connectionName(), false);
        sender.setInvoiceDataBuilder(builder.function());
        sender.step();
        QCOMPARE(storedRow(id).status(), Row::statusDataError);
        QVERIFY(saveAgain(id));
        const Row read = storedRow(id);
        QDateTime now;
        QString error;
        QVERIFY2(TB::databaseNow(TB::mainDatabase(), now, error), qPrintable(error));
        QList<QueueChange> results{QueueChange::Failed, QueueChange::Failed};
        const auto claim = [&](int i) {
            return [&, i](const QString& connectionName) {
                Row row(read);
                QString claimError;
                TB::ReportingQueue queue(QSqlDatabase::database(connectionName, false),
                                         TB::workstationIdentity(QString::number(i), QString()) + QStringLiteral("/00000000"),
                                         now);
                results[i] = queue.claimForSending(row, claimError);
                if (results[i] == QueueChange::Failed)
                    qWarning().noquote() << claimError;
            };
        };
        runAtOnce({claim(0), claim(1)});
        QCOMPARE(results.count(QueueChange::Done), 1);
        QCOMPARE(results.count(QueueChange::Lost), 1);
        QCOMPARE(storedRow(id).status(), Row::statusSending);
    }
};

TB_REGISTER_TEST(ReportingDataErrorTest)
#include "tst_ReportingDataError.moc"
