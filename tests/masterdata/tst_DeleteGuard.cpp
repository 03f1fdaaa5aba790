#include "TestRegistry.h"
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "SharedDatabases.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/RecordUses.h"
#include "TB/items/Trunk.h"
#include "TB/masterdata/CountryFamily.h"
#include "TB/masterdata/GroupFamily.h"
#include "TB/masterdata/PaymentMethodFamily.h"
#include "TB/masterdata/StorageFamily.h"
#include "TB/masterdata/VatFamily.h"
#include "TB/masterdata/gui/VatWindows.h"
#include "TB/partners/PartnerFamily.h"
#include "TB/shell/User.h"

#include <QtTest>
#include <functional>

namespace {

const QStringList usedTables{QStringLiteral("TBIZTETELMEGJEGYZ"),
                             QStringLiteral("TBIZONYLATTETEL"),
                             QStringLiteral("TNAVONLINESZAMLA"),
                             QStringLiteral("TBIZONYLATFEJ"),
                             QStringLiteral("TAUTOBIZONYLAT"),
                             QStringLiteral("TTULAJERTEK"),
                             QStringLiteral("TTORZS"),
                             QStringLiteral("TPARTNEREK"),
                             QStringLiteral("TAFATIPUSOK"),
                             QStringLiteral("TFIZMOD"),
                             QStringLiteral("TVALUTAK"),
                             QStringLiteral("TCSOPORTOK"),
                             QStringLiteral("TTIPUSOK"),
                             QStringLiteral("TKOLTSEGHELYEK"),
                             QStringLiteral("TORSZAGOK"),
                             QStringLiteral("TBEALLIT")};

// The record a row of the table deletes, stored by hand; its key, and the table and key
// column it lives in.
struct Stored
{
    QString table;
    QString keyColumn;
    QVariant key;
};

Stored store(const QString& kind)
{
    const auto row = [](const QString& table, const QStringList& columns, const QVariantList& values) {
        return Stored{table, QStringLiteral("FAZONOSITO"), SharedDatabases::insert(table, columns, values)};
    };
    if (kind == QLatin1String("VAT rate"))
        return row(QStringLiteral("TAFATIPUSOK"), {"FNEV", "FAFA", "FMENTESSEG"}, {QStringLiteral("27%"), 27.0, 0});
    if (kind == QLatin1String("payment method"))
        return row(QStringLiteral("TFIZMOD"), {"FNEV", "FFIZHAT", "FSZLAFORMAT"}, {QStringLiteral("Átutalás"), 8, 0});
    if (kind == QLatin1String("currency"))
        return row(QStringLiteral("TVALUTAK"), {"FJEL", "FKOD"}, {QStringLiteral("€"), QStringLiteral("EUR")});
    if (kind == QLatin1String("group"))
        return row(QStringLiteral("TCSOPORTOK"), {"FNEV", "FLEIRAS", "FFUNKCIO"}, {QStringLiteral("Kellékek"), QString(), 0});
    if (kind == QLatin1String("group type"))
        return row(QStringLiteral("TTIPUSOK"), {"FNEV", "FCSOPORT", "FLEIRAS"}, {QStringLiteral("Gyertyák"), -1, QString()});
    if (kind == QLatin1String("storage"))
        return row(QStringLiteral("TKOLTSEGHELYEK"), {"FNEV", "FTIPUS"}, {QStringLiteral("Főraktár"), 1});
    if (kind == QLatin1String("country"))
        return row(QStringLiteral("TORSZAGOK"), {"FNEV", "FKOD"}, {QStringLiteral("Ausztria"), QStringLiteral("AT")});
    if (kind == QLatin1String("partner"))
        return row(QStringLiteral("TPARTNEREK"), {"FNEV", "FTIPUS"}, {QStringLiteral("Alfa Bt."), 1});
    SharedDatabases::exec(QStringLiteral("INSERT INTO TTORZS (FRAKTKOD, FNEV, FEGYSEG) VALUES (?, ?, ?)"),
                          {QStringLiteral("GY-1"), QStringLiteral("Gyertya"), QStringLiteral("db")});
    return {QStringLiteral("TTORZS"), QStringLiteral("FRAKTKOD"), QStringLiteral("GY-1")};
}

// A document header: its type, subtype, number and state, with the customer and the texts
// given; its key.
int document(int type, int subtype, int number, int state, const QVariantList& more = {}, const QStringList& columns = {})
{
    return SharedDatabases::insert(QStringLiteral("TBIZONYLATFEJ"),
                                   QStringList{"FBIZTIP", "FTIPUS", "FSZSZAM", "FSTATUS", "FKIALLDATUM"} + columns,
                                   QVariantList{type, subtype, number, state, QDate(2026, 5, 4)} + more);
}
int unissued(const QVariantList& more = {}, const QStringList& columns = {}) { return document(1, 0, -3, 0, more, columns); }
int patternDoc(const QVariantList& more = {}, const QStringList& columns = {}) { return document(99, 0, 0, 0, more, columns); }
int issued(const QVariantList& more = {}, const QStringList& columns = {}) { return document(1, 0, 12, 0, more, columns); }

void line(int header, const QStringList& columns, const QVariantList& values)
{
    SharedDatabases::insert(QStringLiteral("TBIZONYLATTETEL"), QStringList{"FBIZONYLATFEJ", "FNEV"} + columns,
                            QVariantList{header, QStringLiteral("sor")} + values);
}

void item(const QString& column, const QVariant& value)
{
    SharedDatabases::exec(QStringLiteral("INSERT INTO TTORZS (FRAKTKOD, FNEV, FEGYSEG, %1) VALUES (?, ?, ?, ?)").arg(column),
                          {QStringLiteral("CS-4"), QStringLiteral("Csavar"), QStringLiteral("db"), value});
}

void settings(const QString& column, const QVariant& value)
{
    SharedDatabases::exec(QStringLiteral("INSERT INTO TBEALLIT (FCEGNEV, %1) VALUES (?, ?)").arg(column),
                          {QStringLiteral("Gyertyaöntő Kft."), value});
}

const QString customer = QStringLiteral("Béta Zrt.");

// Adds the use named to the record stored.
void addUse(const QString& use, const Stored& record)
{
    const QVariant key = record.key;
    const QHash<QString, std::function<void()>> uses{
        {QStringLiteral("item"), [&] { item(QStringLiteral("FAFATIPUS"), key); }},
        {QStringLiteral("item's type"), [&] { item(QStringLiteral("FCSOPTIP"), key); }},
        {QStringLiteral("item's supplier"), [&] { item(QStringLiteral("FBESZALLITO"), key); }},
        {QStringLiteral("item's maker"), [&] { item(QStringLiteral("FGYARTO"), key); }},
        {QStringLiteral("unissued line rate"), [&] { line(unissued({customer}, {"FVEVONEV"}), {"FAFAAZON"}, {key}); }},
        {QStringLiteral("pattern line rate"),
         [&] { line(patternDoc({QStringLiteral("Havi bérleti díj")}, {"FMEGJEGYZES"}), {"FAFAAZON"}, {key}); }},
        {QStringLiteral("issued line rate"),
         [&] {
             line(issued({customer, QStringLiteral("SZ 2026/00012")}, {"FVEVONEV", "FSZSZAMSZOVEG"}), {"FAFAAZON"}, {key});
         }},
        {QStringLiteral("cancelled invoice and its storno line rate"),
         [&] {
             line(document(1, 1, 12, 0, {customer, QStringLiteral("SZ 2026/00012")}, {"FVEVONEV", "FSZSZAMSZOVEG"}), {"FAFAAZON"},
                  {key});
             line(document(1, 2, 13, 0, {customer, QStringLiteral("SZ 2026/00013")}, {"FVEVONEV", "FSZSZAMSZOVEG"}), {"FAFAAZON"},
                  {key});
         }},
        {QStringLiteral("deleted draft line rate"),
         [&] { line(document(1, 0, -3, 5, {customer}, {"FVEVONEV"}), {"FAFAAZON"}, {key}); }},
        {QStringLiteral("unissued line item"), [&] { line(unissued({customer}, {"FVEVONEV"}), {"FTETELKOD"}, {key}); }},
        {QStringLiteral("pattern line item"),
         [&] {
             line(patternDoc({QString(), customer}, {"FMEGJEGYZES", "FVEVONEV"}), {"FTETELKOD"}, {key});
         }},
        {QStringLiteral("issued line item"), [&] { line(issued({customer}, {"FVEVONEV"}), {"FTETELKOD"}, {key}); }},
        // An issued delivery note not yet invoiced: the invoice made of it reads its lines' rates
        // and items.
        {QStringLiteral("open delivery note line rate"), [&] { line(document(2, 21, 7, 0), {"FAFAAZON"}, {key}); }},
        {QStringLiteral("invoiced delivery note line rate"),
         [&] { line(document(2, 21, 7, 4, {QStringLiteral("SL 2026/00007")}, {"FSZSZAMSZOVEG"}), {"FAFAAZON"}, {key}); }},
        {QStringLiteral("open delivery note line item"), [&] { line(document(2, 21, 7, 0), {"FTETELKOD"}, {key}); }},
        {QStringLiteral("invoiced delivery note line item"), [&] { line(document(2, 21, 7, 4), {"FTETELKOD"}, {key}); }},
        {QStringLiteral("settings payment method"), [] { settings(QStringLiteral("FDEFFIZMOD"), QStringLiteral("Átutalás")); }},
        {QStringLiteral("unissued payment method"),
         [] {
             unissued({customer, QStringLiteral("Átutalás")}, {"FVEVONEV", "FFIZMOD"});
         }},
        {QStringLiteral("pattern payment method"),
         [] {
             patternDoc({QStringLiteral("Karbantartás"), QStringLiteral("Átutalás")}, {"FMEGJEGYZES", "FFIZMOD"});
         }},
        {QStringLiteral("issued payment method"),
         [] {
             issued({customer, QStringLiteral("Átutalás")}, {"FVEVONEV", "FFIZMOD"});
         }},
        {QStringLiteral("settings currency"), [&] { settings(QStringLiteral("FDEFVALUTA"), key); }},
        {QStringLiteral("partner currency"),
         [&] {
             SharedDatabases::insert(QStringLiteral("TPARTNEREK"), {"FNEV", "FDEFVALUTA"}, {customer, key});
         }},
        {QStringLiteral("unissued currency"),
         [] {
             unissued({customer, QStringLiteral("EUR")}, {"FVEVONEV", "FVALUTAKOD"});
         }},
        {QStringLiteral("group type"),
         [&] {
             SharedDatabases::insert(QStringLiteral("TTIPUSOK"), {"FNEV", "FCSOPORT"}, {QStringLiteral("Mécsesek"), key});
         }},
        {QStringLiteral("settings storage"), [&] { settings(QStringLiteral("FDEFRAKTAR"), key); }},
        {QStringLiteral("settings cost centre"), [&] { settings(QStringLiteral("FDEFKTGH"), key); }},
        {QStringLiteral("settings country"), [] { settings(QStringLiteral("FCEGORSZAGKOD"), QStringLiteral("AT")); }},
        {QStringLiteral("partner country"),
         [] {
             SharedDatabases::insert(QStringLiteral("TPARTNEREK"), {"FNEV", "FORSZAGKOD"}, {customer, QStringLiteral("AT")});
         }},
        {QStringLiteral("recurring invoice"),
         [&] {
             SharedDatabases::insert(QStringLiteral("TAUTOBIZONYLAT"), {"FSZLAVEVO", "FSZLAMINTA", "FSZLAGYAKORISAG"},
                                     {key, 1, 1});
         }},
        {QStringLiteral("unissued customer"),
         [&] {
             unissued({key, customer}, {"FVEVOAZONOSITO", "FVEVONEV"});
         }},
        {QStringLiteral("pattern customer"),
         [&] {
             patternDoc({key, QStringLiteral("Takarítás")}, {"FVEVOAZONOSITO", "FMEGJEGYZES"});
         }},
        {QStringLiteral("open delivery note"), [&] { document(2, 21, 7, 0, {key}, {"FVEVOAZONOSITO"}); }},
        {QStringLiteral("invoiced delivery note"), [&] { document(2, 21, 7, 4, {key}, {"FVEVOAZONOSITO"}); }},
        {QStringLiteral("issued invoice customer"),
         [&] {
             issued({key, customer}, {"FVEVOAZONOSITO", "FVEVONEV"});
         }},
    };
    if (!use.isEmpty())
        uses.value(use)();
}

template <typename Family>
bool removeAs(const QVariant& key, QString& error, QString& asked)
{
    typename Family::Record record;
    record.setId(key.toInt());
    asked = Family::deleteRefusal(record, TB::mainDatabase());
    return Family::remove(record, TB::mainDatabase(), error);
}

// The delete a list window runs for the kind (the item's window runs it in a transaction),
// and the refusal it shows before its question (asked).
bool removeRecord(const QString& kind, const QVariant& key, QString& error, QString& asked)
{
    if (kind == QLatin1String("VAT rate"))
        return removeAs<TB::VatFamily>(key, error, asked);
    if (kind == QLatin1String("payment method"))
        return removeAs<TB::PaymentMethodFamily>(key, error, asked);
    if (kind == QLatin1String("currency"))
        return removeAs<TB::CurrencyFamily>(key, error, asked);
    if (kind == QLatin1String("group"))
        return removeAs<TB::GroupFamily>(key, error, asked);
    if (kind == QLatin1String("group type"))
        return removeAs<TB::GroupTypeFamily>(key, error, asked);
    if (kind == QLatin1String("storage"))
        return removeAs<TB::StorageFamily>(key, error, asked);
    if (kind == QLatin1String("country"))
        return removeAs<TB::CountryFamily>(key, error, asked);
    if (kind == QLatin1String("partner"))
        return removeAs<TB::PartnerFamily>(key, error, asked);
    asked = TB::RecordUses::of(TB::RecordUses::Item).whyNotDeleted(TB::mainDatabase(), key);
    TB::Trunk article;
    article.setId(key.toString());
    TB::DBConnection::Transaction transaction(TB::mainDbConnection);
    if (!article.deleteFromDB(TB::mainDatabase(), error))
        return false;
    return transaction.commit();
}

int rowsOf(const Stored& record)
{
    return SharedDatabases::value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(record.table, record.keyColumn),
                                  {record.key})
        .toInt();
}

} // namespace

// A master-data record that something still uses is not deleted, on every list: the refusal,
// before the question and from the delete itself, names one user and says to change it first.
// What an issued document carries as text (its customer, payment method, items) it keeps as its
// own: that does not stop a delete; a VAT rate that any document's lines name is kept.
class DeleteGuardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        resetGlobals();
        SharedDatabases::actAs(QStringLiteral("anna"), TB::User::allRights());
    }
    void cleanup() { resetGlobals(); }

    void deletionTable_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("refusal");
        const QString change = QStringLiteral(" uses it. Change that first, then delete it.");
        const QString kept = QStringLiteral(" uses it, and a stored document keeps it for its storno and its copies.");
        const struct
        {
            const char* kind;
            const char* use;
            const char* record;
            const char* user;
            bool kept = false; // a document keeps it: changing that first is no way out
        } cases[] = {
            {"VAT rate", "item", "The VAT rate \"27%\"", "the item \"Csavar\" (CS-4)"},
            {"VAT rate", "unissued line rate", "The VAT rate \"27%\"", "the unissued document of \"Béta Zrt.\""},
            {"VAT rate", "pattern line rate", "The VAT rate \"27%\"", "the invoice pattern \"Havi bérleti díj\""},
            // A storno and the copies of an issued document name its rates again, whatever the
            // document's state.
            {"VAT rate", "issued line rate", "The VAT rate \"27%\"", "the document SZ 2026/00012", true},
            {"VAT rate", "cancelled invoice and its storno line rate", "The VAT rate \"27%\"", "the document SZ 2026/00012",
             true},
            {"VAT rate", "deleted draft line rate", "The VAT rate \"27%\"", "the document of \"Béta Zrt.\"", true},
            {"VAT rate", "open delivery note line rate", "The VAT rate \"27%\"",
             "the delivery note of 2026.05.04, not invoiced yet"},
            {"VAT rate", "invoiced delivery note line rate", "The VAT rate \"27%\"", "the document SL 2026/00007", true},
            {"VAT rate", "", nullptr, nullptr},
            {"payment method", "settings payment method", "The payment method \"Átutalás\"",
             "the default payment method in Settings"},
            {"payment method", "unissued payment method", "The payment method \"Átutalás\"",
             "the unissued document of \"Béta Zrt.\""},
            {"payment method", "pattern payment method", "The payment method \"Átutalás\"",
             "the invoice pattern \"Karbantartás\""},
            {"payment method", "issued payment method", nullptr, nullptr},
            {"payment method", "", nullptr, nullptr},
            {"currency", "settings currency", "The currency \"EUR\"", "the default currency in Settings"},
            {"currency", "partner currency", "The currency \"EUR\"", "the partner \"Béta Zrt.\""},
            {"currency", "unissued currency", "The currency \"EUR\"", "the unissued document of \"Béta Zrt.\""},
            {"currency", "", nullptr, nullptr},
            {"group", "group type", "The group \"Kellékek\"", "the group type \"Mécsesek\""},
            {"group", "", nullptr, nullptr},
            {"group type", "item's type", "The group type \"Gyertyák\"", "the item \"Csavar\" (CS-4)"},
            {"group type", "", nullptr, nullptr},
            {"storage", "settings storage", "The storage \"Főraktár\"", "the default storage in Settings"},
            {"storage", "settings cost centre", "The storage \"Főraktár\"", "the default cost centre in Settings"},
            {"storage", "", nullptr, nullptr},
            {"country", "settings country", "The country \"Ausztria\"", "the company's address in Settings"},
            {"country", "partner country", "The country \"Ausztria\"", "the partner \"Béta Zrt.\""},
            {"country", "", nullptr, nullptr},
            {"partner", "item's supplier", "The partner \"Alfa Bt.\"", "the item \"Csavar\" (CS-4)"},
            {"partner", "item's maker", "The partner \"Alfa Bt.\"", "the item \"Csavar\" (CS-4)"},
            {"partner", "recurring invoice", "The partner \"Alfa Bt.\"", "the recurring invoice of partner \"Alfa Bt.\""},
            {"partner", "unissued customer", "The partner \"Alfa Bt.\"", "the unissued document of \"Béta Zrt.\""},
            {"partner", "pattern customer", "The partner \"Alfa Bt.\"", "the invoice pattern \"Takarítás\""},
            {"partner", "open delivery note", "The partner \"Alfa Bt.\"", "the delivery note of 2026.05.04, not invoiced yet"},
            {"partner", "invoiced delivery note", nullptr, nullptr},
            {"partner", "issued invoice customer", nullptr, nullptr},
            {"partner", "", nullptr, nullptr},
            {"item", "unissued line item", "The item \"Gyertya\"", "the unissued document of \"Béta Zrt.\""},
            {"item", "pattern line item", "The item \"Gyertya\"", "the invoice pattern \"Béta Zrt.\""},
            {"item", "issued line item", nullptr, nullptr},
            {"item", "open delivery note line item", "The item \"Gyertya\"", "the delivery note of 2026.05.04, not invoiced yet"},
            {"item", "invoiced delivery note line item", nullptr, nullptr},
            {"item", "", nullptr, nullptr},
        };
        for (const QString& driver : TestDatabase::drivers()) {
            for (const auto& c : cases) {
                const QString use = QString::fromUtf8(c.use);
                const QString record = QString::fromUtf8(c.record);
                const QString user = QString::fromUtf8(c.user);
                const QString refusal = !c.record ? QString()
                                        : c.kept  ? record + QStringLiteral(" cannot be deleted: ") + user + kept
                                                  : record + QStringLiteral(" is still in use: ") + user + change;
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(c.kind) + QStringLiteral(": ") +
                                         (use.isEmpty() ? QStringLiteral("unused") : use)))
                    << driver << QString::fromLatin1(c.kind) << use << refusal;
            }
        }
    }
    void deletionTable()
    {
        QFETCH(QString, driver);
        QFETCH(QString, kind);
        QFETCH(QString, use);
        QFETCH(QString, refusal);
        if (!SharedDatabases::use(driver, usedTables))
            return;
        const Stored record = store(kind);
        QVERIFY(!record.key.isNull() && record.key != QVariant(-1));
        addUse(use, record);
        QString error, asked;
        const bool deleted = removeRecord(kind, record.key, error, asked);
        QCOMPARE(asked, refusal);
        QCOMPARE(error, refusal);
        QCOMPARE(deleted, refusal.isEmpty());
        QCOMPARE(rowsOf(record), refusal.isEmpty() ? 0 : 1);
    }

    // The question is answered on one workstation while another adds a use: the delete itself
    // finds it, refuses with the sentence naming it, and the record stays.
    void useAddedMeanwhile_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("refusal");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(" VAT rate taken by an item")))
                << driver << "VAT rate"
                << "INSERT INTO TTORZS (FRAKTKOD, FNEV, FEGYSEG, FAFATIPUS) VALUES ('CS-9', 'Kanóc', 'db', ?)"
                << "The VAT rate \"27%\" is still in use: the item \"Kanóc\" (CS-9) uses it. Change that first, then delete it.";
            QTest::newRow(qPrintable(driver + QStringLiteral(" VAT rate on an invoice issued meanwhile")))
                << driver << "VAT rate"
                << "INSERT INTO TBIZONYLATFEJ (FBIZTIP, FTIPUS, FSZSZAM, FSTATUS, FSZSZAMSZOVEG) VALUES (1, 0, 5, 0, "
                   "'SZ 2026/00005') ; INSERT INTO TBIZONYLATTETEL (FBIZONYLATFEJ, FNEV, FAFAAZON) SELECT MAX(FAZONOSITO), "
                   "'sor', CAST(? AS INTEGER) FROM TBIZONYLATFEJ"
                << "The VAT rate \"27%\" cannot be deleted: the document SZ 2026/00005 uses it, and a stored document keeps "
                   "it for its storno and its copies.";
            QTest::newRow(qPrintable(driver + QStringLiteral(" partner given a recurring invoice")))
                << driver << "partner"
                << "INSERT INTO TAUTOBIZONYLAT (FSZLAVEVO, FSZLAMINTA, FSZLAGYAKORISAG) VALUES (?, 1, 1)"
                << "The partner \"Alfa Bt.\" is still in use: the recurring invoice of partner \"Alfa Bt.\" uses it. Change "
                   "that first, then delete it.";
            QTest::newRow(qPrintable(driver + QStringLiteral(" item put on a pattern")))
                << driver << "item"
                << "INSERT INTO TBIZONYLATFEJ (FBIZTIP, FTIPUS, FSZSZAM, FSTATUS, FMEGJEGYZES) VALUES (99, 0, 0, 0, 'Heti') ; "
                   "INSERT INTO TBIZONYLATTETEL (FBIZONYLATFEJ, FNEV, FTETELKOD) SELECT MAX(FAZONOSITO), 'sor', CAST(? AS "
                   "VARCHAR(50)) FROM "
                   "TBIZONYLATFEJ"
                << "The item \"Gyertya\" is still in use: the invoice pattern \"Heti\" uses it. Change that first, then delete "
                   "it.";
        }
    }
    void useAddedMeanwhile()
    {
        QFETCH(QString, driver);
        QFETCH(QString, kind);
        QFETCH(QString, sql);
        QFETCH(QString, refusal);
        if (!SharedDatabases::use(driver, usedTables))
            return;
        const Stored record = store(kind);
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());

        // Asked here: nothing uses it yet.
        QString asked = QStringLiteral("-");
        const TB::RecordUses::Kind uses = kind == QLatin1String("VAT rate")  ? TB::RecordUses::VatRate
                                          : kind == QLatin1String("partner") ? TB::RecordUses::Partner
                                                                             : TB::RecordUses::Item;
        QString error;
        QVERIFY(TB::RecordUses::of(uses).refusal(TB::mainDatabase(), record.key, asked, error));
        QCOMPARE(asked, QString());

        // Meanwhile the other workstation stores a use, as its own transaction.
        QVERIFY(other.db().transaction());
        for (const QString& statement : sql.split(QStringLiteral(" ; ")))
            QVERIFY(SharedDatabases::exec(other.db(), statement,
                                          statement.contains(QLatin1Char('?')) ? QVariantList{record.key} : QVariantList{}));
        QVERIFY(other.db().commit());

        // The delete answered with Yes here finds that use.
        QString ignored;
        QVERIFY(!removeRecord(kind, record.key, error, ignored));
        QCOMPARE(error, refusal);
        QCOMPARE(rowsOf(record), 1);
    }

    // The VAT window refuses the delete of a rate an item uses before it asks "really delete?",
    // with the sentence as a warning, and keeps the row; a rate nothing uses is asked about and
    // deleted.
    void windowRefusesBeforeTheQuestion_data()
    {
        QTest::addColumn<bool>("used");
        QTest::newRow("used by an item") << true;
        QTest::newRow("unused") << false;
    }
    void windowRefusesBeforeTheQuestion()
    {
        QFETCH(bool, used);
        if (!SharedDatabases::use(QStringLiteral("QSQLITE"), usedTables))
            return;
        const Stored rate = store(QStringLiteral("VAT rate"));
        if (used)
            addUse(QStringLiteral("item"), rate);
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        TB::VatItemListDlg window;
        window.show();
        window.tviewItemList->selectRow(0);
        window.onSelectTableItem(window.tviewItemList->model()->index(0, 0));
        QTest::mouseClick(window.btnDelete, Qt::LeftButton);
        QCOMPARE(messages.messages.size(), 1);
        if (used) {
            QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
            QCOMPARE(messages.messages.first().title, window.windowTitle());
            QCOMPARE(messages.messages.first().text,
                     QStringLiteral("The VAT rate \"27%\" is still in use: the item \"Csavar\" (CS-4) uses it. Change that "
                                    "first, then delete it."));
        } else {
            QCOMPARE(messages.messages.first().kind, TB::MessageKind::Question);
        }
        QCOMPARE(rowsOf(rate), used ? 1 : 0);
        QCOMPARE(window.tviewItemList->model()->rowCount(), used ? 1 : 0);
    }
};

TB_REGISTER_TEST(DeleteGuardTest)

#include "tst_DeleteGuard.moc"
