/*
 * Runs core actions as users with different rights and checks that each one is either done or
 * refused with the exact sentence expected. The table in work_data pairs an action name with a set
 * of rights and a refusal, and work looks the name up in the map from coreActions. For each row an
 * order is first imported to get an issued invoice, and only then is the user switched and the
 * action called. After a refusal the invoice, the document count, the reporting rows and the order
 * state are compared with what they were.
 */
#include "TestRegistry.h"

#include "SharedDatabases.h"
#include "TB/document/Document.h"
#include "TB/document/NAVOnlineInvoice.h"
#include "TB/foundation/MessageService.h"
#include "TB/issuing/DocumentState.h"
#include "TB/issuing/Issuer.h"
#include "TB/items/Trunk.h"
#include "TB/masterdata/CountryFamily.h"
#include "TB/masterdata/StorageFamily.h"
#include "TB/masterdata/VatFamily.h"
#include "TB/partners/PartnerFamily.h"
#include "TB/reporting/ReportingQueue.h"
#include "TB/reporting/ReportingSender.h"
#include "TB/shell/User.h"
#include "VX/Order.h"
#include "VxFixture.h"

#include <QMap>
#include <QtTest>
#include <functional>

using TB::User;

namespace {
const QString rightsOrderState = QStringLiteral("SELECT finvoicestate FROM tpreinvhead WHERE fid = ?");
// Rights are strings, and a set of them is made by joining. The list is written out by hand, so a
// new right has to be added here for the "every right but Documents" rows to stay true.
QString everyRightButDocuments() { return User::RIGHT_ADMIN + User::RIGHT_MAINTENANCE + User::RIGHT_QUERY + User::RIGHT_STORAGE; }

// The id is that of the order. The import runs as whoever is the current user at the time of the
// call, and its warnings are dropped.
bool importAs(int id, QString& error)
{
    VX::ImportWarnings warnings;
    return Vx::importOrder(id, error, warnings);
}

bool addRightsOrder(int id)
{
    Vx::OrderRow row;
    row.id = id;
    row.orderNumber = QStringLiteral("R-%1").arg(id);
    row.customer = Vx::alfaId();
    return Vx::insertOrder(row) && Vx::insertLine(id * 10, id, QStringLiteral("Gyertya"), 3, 1000, 27);
}

// Gives the invoice just made only when called straight after the import. With no documents MAX is
// NULL, which toInt() turns into 0.
int latestRightsInvoice() { return SharedDatabases::value(QStringLiteral("SELECT MAX(FAZONOSITO) FROM TBIZONYLATFEJ")).toInt(); }

int rightsDocumentCount() { return SharedDatabases::value(QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATFEJ")).toInt(); }

// A reporting row of the invoice in the given state, as the sender would have left it.
bool addRightsReportingRow(int invoiceId, const QString& status)
{
    TB::NAVOnlineInvoice row;
    row.setId(invoiceId);
    // Must be the same instance id that the re-send action passes to its ReportingQueue.
    row.setProgramInstance(TB::programInstanceId);
    row.setStatus(status);
    row.setValidUntil(TB::currentDateTime());
    QString error;
    if (row.insertToDB(Vx::mainDb(), error))
        return true;
    // The reason goes to the log only, so the calling action returns false with its own error
    // still empty, and that can't match an expected refusal.
    qWarning() << error;
    return false;
}

TB::NAVOnlineInvoice rightsReportingRow(int invoiceId)
{
    TB::NAVOnlineInvoice row;
    QString error;
    if (!row.loadFromDB(invoiceId, Vx::mainDb(), error))
        qWarning() << error;
    // The row is returned even after a failed load, so the callers have to judge it by its status.
    return row;
}

// Saves a master-data record through its family and deletes it again; the refusal of either
// is the action's answer.
template <typename Family>
bool keepRecord(typename Family::Record record, QString& error)
{
    QSqlDatabase db = Vx::mainDb();
    // A refused save stops here, so remove can't overwrite its reason in error. Family can't be
    // deduced from the record argument, which is why the callers name it explicitly.
    return Family::save(record, db, error) && Family::remove(record, db, error);
}

// One action through the core on a database that holds the issued invoice invoiceId; true when
// it was done, otherwise the reason in error. A done action is checked to have done its work.
using Action = std::function<bool(int invoiceId, QString& error)>;

QMap<QString, Action> coreActions()
{
    // The keys must match the action names in work_data. A name that is not in the map yields an
    // empty std::function, and calling that throws.
    QMap<QString, Action> all;
    all.insert(QStringLiteral("issue"), [](int invoiceId, QString& error) {
        TB::Document copy;
        if (!copy.loadFromDB(invoiceId, true, true, Vx::mainDb(), error, true))
            return false;
        // The loaded invoice serves as the template for a new one, so its serial number is reset
        // before saving.
        copy.setSerialNumber(0);
        TB::IssueRequest request;
        request.taxpayerCheck = acceptingTaxpayerCheck();
        const int before = rightsDocumentCount();
        const bool done = TB::Issuer::save(copy, request, Vx::mainDb(), error);
        // Success alone is not enough: with one document before, there must be two after, so
        // overwriting the original would fail here.
        return done && rightsDocumentCount() == before + 1;
    });
    all.insert(QStringLiteral("storno"), [](int invoiceId, QString& error) {
        TB::Document invoice;
        if (!invoice.loadFromDB(invoiceId, true, true, Vx::mainDb(), error))
            return false;
        QString number;
        int stornoId = -1;
        // stornoId starts at -1, so the comparison holds only if cancel has filled in the id of a
        // later document: for invoice 1, an id of 2 passes and -1 does not.
        return TB::Issuer::cancel(invoice, Vx::mainDb(), number, stornoId, error) && stornoId > invoiceId;
    });
    all.insert(QStringLiteral("manual send"), [](int invoiceId, QString& error) {
        TB::Document invoice;
        return invoice.loadFromDB(invoiceId, true, true, Vx::mainDb(), error) &&
               TB::Issuer::queueNAVOnlineInvoice(invoice, Vx::mainDb(), error);
    });
    all.insert(QStringLiteral("re-send"), [](int invoiceId, QString& error) {
        // The row is written directly to the table, under the user being tested, before the right
        // is checked. It is therefore there even when the re-send is refused, which the end of
        // work relies on.
        if (!addRightsReportingRow(invoiceId, TB::NAVOnlineInvoice::statusAborted))
            return false;
        TB::NAVOnlineInvoice row = rightsReportingRow(invoiceId);
        TB::ReportingQueue queue(Vx::mainDb(), TB::programInstanceId, TB::currentDateTime());
        const bool done = queue.resend(row, error) == TB::ReportingQueue::Change::Done;
        // The row is read again so that the status checked is the stored one.
        return done && rightsReportingRow(invoiceId).status() == TB::NAVOnlineInvoice::statusCreated;
    });
    all.insert(QStringLiteral("annulment"), [](int invoiceId, QString& error) {
        // A rejected invoice cannot be annulled: past the right, the state refuses it before
        // anything is sent.
        if (!addRightsReportingRow(invoiceId, TB::NAVOnlineInvoice::statusAborted))
            return false;
        TB::NAVOnlineInvoice row = rightsReportingRow(invoiceId);
        TB::ReportingSender sender(Vx::mainDb().connectionName(), false);
        const TB::ReportingSender::AnnulmentOutcome outcome = sender.annul(row, error);
        // The text is matched because a missing right must not pass for the state's refusal. The
        // action returns true with error still filled, which does no harm since work reads error
        // only when the action was not done.
        if (outcome == TB::ReportingSender::AnnulmentOutcome::Refused && error.contains(QLatin1String("its reporting state is")))
            return true;
        return false;
    });
    all.insert(QStringLiteral("paid mark"), [](int invoiceId, QString& error) {
        return TB::DocumentState::markPaid(Vx::mainDb(), invoiceId, TB::currentUserId.value(), error) ==
               TB::DocumentState::Outcome::Done;
    });
    all.insert(QStringLiteral("import"), [](int, QString& error) {
        // Order 1 was already imported while preparing the test, so a second one is needed that is
        // still waiting for its invoice.
        return addRightsOrder(2) && importAs(2, error) &&
               Vx::partnerValue(rightsOrderState, {2}).toString() == QLatin1String("IMPORT_FINISHED");
    });
    all.insert(QStringLiteral("partner"), [](int, QString& error) {
        TB::Partner partner;
        partner.setName(QStringLiteral("Gamma Bt."));
        return keepRecord<TB::PartnerFamily>(partner, error);
    });
    all.insert(QStringLiteral("country"), [](int, QString& error) {
        return keepRecord<TB::CountryFamily>(TB::Country(-1, QStringLiteral("Ausztria"), QStringLiteral("AT")), error);
    });
    all.insert(QStringLiteral("storage"), [](int, QString& error) {
        return keepRecord<TB::StorageFamily>(TB::Storage(-1, QStringLiteral("Raktár 2"), 1), error);
    });
    all.insert(QStringLiteral("VAT rate"),
               [](int, QString& error) { return keepRecord<TB::VatFamily>(TB::Vat(-1, QStringLiteral("18%"), 0, 18.0), error); });
    // Items save and delete themselves instead of going through a family, so keepRecord does not
    // fit. Their refusal also names the missing right, unlike that of the other master data.
    all.insert(QStringLiteral("item"), [](int, QString& error) {
        TB::Trunk item;
        item.setId(QStringLiteral("GY-1"));
        item.setName(QStringLiteral("Gyertya"));
        item.setUnit(QStringLiteral("db"));
        return item.saveToDB(Vx::mainDb(), TB::currentUserId.value(), error) && item.deleteFromDB(Vx::mainDb(), error);
    });
    return all;
}
} // namespace

// Who may do what is checked where the work is done: issuing, cancelling, reporting and
// importing need the right "Documents", the master data their own rights, whichever window (or
// none) calls them; a refusal is a sentence and changes nothing.
class CoreRightsTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Vx::tearDown(); }

    void work_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("refusal"); // empty: done
        // Builds the full sentence, since work compares it word for word: needs("Maintain Basics")
        // gives the text with that name in the quotes.
        const auto needs = [](const char* right) {
            return QStringLiteral("This needs the right \"%1\", which the logged-in user does not have.")
                .arg(QLatin1String(right));
        };
        const QString documents = needs("Create Documents");
        // Seven actions with four sets of rights make 28 rows, and the master data below adds 11.
        for (const char* action : {"issue", "storno", "manual send", "re-send", "annulment", "paid mark", "import"}) {
            QTest::addRow("%s, no right", action) << action << QString() << documents;
            // This set includes RIGHT_ADMIN, so that right alone does not open these actions. The
            // "administrator" row passes because allRights() is used there.
            QTest::addRow("%s, every right but Documents", action) << action << everyRightButDocuments() << documents;
            QTest::addRow("%s, Documents", action) << action << User::RIGHT_DOCUMENTS << QString();
            QTest::addRow("%s, administrator", action) << action << User::allRights() << QString();
        }
        const QString records = QStringLiteral("The logged-in user has no right to change these records.");
        // The families share one sentence but not one rule: partners accept Maintenance or
        // Documents, countries accept Maintenance but not Documents, and VAT rates the reverse.
        QTest::newRow("partner, Query") << "partner" << User::RIGHT_QUERY << records;
        QTest::newRow("partner, Maintenance") << "partner" << User::RIGHT_MAINTENANCE << QString();
        QTest::newRow("partner, Documents") << "partner" << User::RIGHT_DOCUMENTS << QString();
        QTest::newRow("country, Documents") << "country" << User::RIGHT_DOCUMENTS << records;
        QTest::newRow("country, Maintenance") << "country" << User::RIGHT_MAINTENANCE << QString();
        QTest::newRow("storage, Query") << "storage" << User::RIGHT_QUERY << records;
        QTest::newRow("storage, Storage") << "storage" << User::RIGHT_STORAGE << QString();
        QTest::newRow("VAT rate, Maintenance") << "VAT rate" << User::RIGHT_MAINTENANCE << records;
        QTest::newRow("VAT rate, Documents") << "VAT rate" << User::RIGHT_DOCUMENTS << QString();
        QTest::newRow("item, Documents") << "item" << User::RIGHT_DOCUMENTS << needs("Maintain Basics");
        QTest::newRow("item, Maintenance") << "item" << User::RIGHT_MAINTENANCE << QString();
    }
    void work()
    {
        QFETCH(QString, action);
        QFETCH(QString, rights);
        QFETCH(QString, refusal);
        if (!Vx::useDatabases(QStringLiteral("QSQLITE")))
            return;
        // The issued invoice the actions work on, made by a user who may.
        QVERIFY(addRightsOrder(1));
        QString error;
        QVERIFY2(importAs(1, error), qPrintable(error));
        const int invoiceId = latestRightsInvoice();
        const int documentsBefore = rightsDocumentCount();
        // Taken after the import and before the switch of user, so it already holds whatever
        // reporting rows the import itself left.
        const QStringList reportingBefore =
            SharedDatabases::rows(QStringLiteral("SELECT FSZAMLA, FSTATUSZ FROM TNAVONLINESZAMLA"));

        // Has to come after the import above, which many of the rights tested here would not
        // allow. Everything from here on runs as klara, including the rows that the actions insert
        // for themselves.
        SharedDatabases::actAs(QStringLiteral("klara"), rights);
        // Must exist before the action runs in order to catch its messages. The core has to answer
        // through error alone, whether it did the work or refused it.
        MessageRecorder messages;
        // Clears what the import may have left, so that any text found later belongs to the
        // action.
        error.clear();
        const bool done = coreActions().value(action)(invoiceId, error);
        QVERIFY(messages.messages.isEmpty());
        if (refusal.isEmpty()) {
            QVERIFY2(done, qPrintable(error));
            return;
        }
        QVERIFY(!done);
        // Has to be checked before the invoice is loaded below, because that call is given the
        // same error string.
        QCOMPARE(error, refusal);
        QCOMPARE(rightsDocumentCount(), documentsBefore);
        TB::Document invoice;
        QVERIFY(invoice.loadFromDB(invoiceId, false, false, Vx::mainDb(), error));
        // A refused storno or paid mark must leave no trace on the invoice itself.
        QCOMPARE(invoice.subtype(), int(TB::Document::Normal));
        QCOMPARE(invoice.state(), int(TB::Document::NotPayed));
        // Re-send and annulment add an aborted row of their own before they are refused, so the
        // table can't equal the earlier copy. For them the row's status must still be aborted.
        if (action != QLatin1String("re-send") && action != QLatin1String("annulment"))
            QCOMPARE(SharedDatabases::rows(QStringLiteral("SELECT FSZAMLA, FSTATUSZ FROM TNAVONLINESZAMLA")), reportingBefore);
        else
            QCOMPARE(rightsReportingRow(invoiceId).status(), TB::NAVOnlineInvoice::statusAborted);
        // Order 2 was inserted by the action before the refusal, and it must still be waiting so
        // that a user with the right can import it later.
        if (action == QLatin1String("import"))
            QCOMPARE(Vx::partnerValue(rightsOrderState, {2}).toString(), QStringLiteral("WAIT_FOR_INVOICE"));
    }
};

TB_REGISTER_TEST(CoreRightsTest)
#include "tst_Rights.moc"
