/*
 * Checks that a save is refused when the stored record has moved on since it was read. Each kind
 * of record is described by a small table of functions, so one templated routine can play two
 * workstations over two database connections for all of them. Data rows pair a driver, a kind name
 * and a scenario name; the test looks the kind up by name and runs the routine with the scenario.
 * The clock seam is switched between two times during a run, which lets the refusal text be
 * checked for the other side's time. A second test covers keys already taken, repeated saves and
 * rows stored by plain SQL.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "SharedDatabases.h"
#include "TB/foundation/Currency.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/items/Trunk.h"
#include "TB/items/TrunkProperty.h"
#include "TB/mailing/AutoInvoice.h"
#include "TB/masterdata/Country.h"
#include "TB/masterdata/Group.h"
#include "TB/masterdata/GroupType.h"
#include "TB/masterdata/PaymentMethod.h"
#include "TB/masterdata/Storage.h"
#include "TB/masterdata/Vat.h"
#include "TB/partners/Partner.h"
#include "TB/shell/User.h"

#include <QtTest>
#include <functional>

namespace {

// One kind of master-data record as the test handles it: a new record, two of its fields as
// texts, and the table it lives in.
template <typename R>
struct Kind
{
    // Used by rowsOf() to count the records, so it has to be the table that make()'s record is
    // saved to.
    QString table;
    QString keyColumn;
    // Gives a fresh, unsaved record at each call. Its two fields must start with values other than
    // 11, 22 and 33, which the scenarios write, or a change could not be told from the start
    // value.
    std::function<R()> make;
    // Both fields go through text, whatever their real type, so one routine can set and compare
    // them. The text must survive a save and a load unchanged: a percentage of 22.0 has to come
    // back as "22".
    std::function<QString(const R&)> first;
    std::function<void(R&, const QString&)> setFirst;
    std::function<QString(const R&)> second;
    std::function<void(R&, const QString&)> setSecond;
};

// Lets the generic code reach the table object of a kind, both to load a record and to call
// takeEdits().
template <typename R>
const auto& tableOf()
{
    // The choice has to be made at compile time: table() takes an argument for Trunk and none for
    // the others, so with a plain if one of the two calls would not compile.
    if constexpr (std::is_same_v<R, TB::Trunk>)
        return R::table(false);
    else
        return R::table();
}

// The record of the key it holds, as the program reads it.
template <typename R>
bool load(const QSqlDatabase& db, R& record, QString& error)
{
    // A Trunk is loaded by its own member function, with the same false that tableOf() passes, and
    // is given its own key explicitly. The other kinds leave it to the table object to take the
    // key from the record.
    if constexpr (std::is_same_v<R, TB::Trunk>)
        return record.loadFromDB(record.getId(), db, error, false);
    else
        return tableOf<R>().load(db, record, error);
}

// The user of this workstation; init() acts as this user, and the first and the last save of each
// run are made under the name.
const QString firstUser = QStringLiteral("anna");
// The refusal sentence must contain this name, so it has to differ from firstUser for the check to
// prove who is meant.
const QString otherUser = QStringLiteral("bea");

// The clock shows this only while the other workstation acts. The refusal must print it as
// "2026.03.04. 10:20:30", so the date and that text have to be changed together.
QDateTime otherSaveTime() { return QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)); }

// The two fields of each kind, and how a new record of it is made.
Kind<TB::Partner> partners()
{
    return {QStringLiteral("TPARTNEREK"),
            QStringLiteral("FAZONOSITO"),
            [] {
                TB::Partner p;
                p.setName(QStringLiteral("Alfa Bt."));
                p.setPhone(QStringLiteral("1"));
                p.setFax(QStringLiteral("2"));
                return p;
            },
            &TB::Partner::getPhone,
            &TB::Partner::setPhone,
            &TB::Partner::getFax,
            &TB::Partner::setFax};
}
Kind<TB::Vat> vatRates()
{
    // The percentage is a number behind the text interface: 18.0 reads as "18", and setting "22"
    // stores 22.0, which reads back as "22".
    return {QStringLiteral("TAFATIPUSOK"),
            QStringLiteral("FAZONOSITO"),
            [] { return TB::Vat(-1, QStringLiteral("18%"), 0, 18.0); },
            &TB::Vat::getName,
            &TB::Vat::setName,
            [](const TB::Vat& v) { return QString::number(v.percentage()); },
            [](TB::Vat& v, const QString& text) { v.setPercentage(text.toDouble()); }};
}
Kind<TB::Currency> currencies()
{
    return {QStringLiteral("TVALUTAK"),
            QStringLiteral("FAZONOSITO"),
            [] { return TB::Currency(-1, QStringLiteral("€"), QStringLiteral("EUR")); },
            &TB::Currency::getName,
            &TB::Currency::setName,
            &TB::Currency::code,
            &TB::Currency::setCode};
}
Kind<TB::Country> countries()
{
    return {QStringLiteral("TORSZAGOK"),
            QStringLiteral("FAZONOSITO"),
            [] { return TB::Country(-1, QStringLiteral("Ausztria"), QStringLiteral("AT")); },
            &TB::Country::getName,
            &TB::Country::setName,
            &TB::Country::code,
            &TB::Country::setCode};
}
Kind<TB::Group> groups()
{
    return {QStringLiteral("TCSOPORTOK"),
            QStringLiteral("FAZONOSITO"),
            [] { return TB::Group(-1, QStringLiteral("Általános"), QStringLiteral("leírás"), 0); },
            &TB::Group::getName,
            &TB::Group::setName,
            &TB::Group::description,
            &TB::Group::setDescription};
}
Kind<TB::GroupType> groupTypes()
{
    return {QStringLiteral("TTIPUSOK"),
            QStringLiteral("FAZONOSITO"),
            [] { return TB::GroupType(-1, QStringLiteral("Általános"), -1, QStringLiteral("leírás")); },
            &TB::GroupType::getName,
            &TB::GroupType::setName,
            &TB::GroupType::description,
            &TB::GroupType::setDescription};
}
Kind<TB::Storage> storages()
{
    // The type is an integer shown as text. The scenario that edits the second field sets it to
    // 22, so the test relies on the save accepting that number.
    return {QStringLiteral("TKOLTSEGHELYEK"),
            QStringLiteral("FAZONOSITO"),
            [] { return TB::Storage(-1, QStringLiteral("Raktár"), 0); },
            &TB::Storage::getName,
            &TB::Storage::setName,
            [](const TB::Storage& s) { return QString::number(s.type()); },
            [](TB::Storage& s, const QString& text) { s.setType(text.toInt()); }};
}
Kind<TB::PaymentMethod> paymentMethods()
{
    return {QStringLiteral("TFIZMOD"),
            QStringLiteral("FAZONOSITO"),
            [] { return TB::PaymentMethod(-1, QStringLiteral("Átutalás"), 8, 0); },
            &TB::PaymentMethod::getName,
            &TB::PaymentMethod::setName,
            [](const TB::PaymentMethod& m) { return QString::number(m.deadlineDays()); },
            [](TB::PaymentMethod& m, const QString& text) { m.setDeadlineDays(text.toInt()); }};
}
Kind<TB::Trunk> items()
{
    // The key is a text that the caller chooses, so the record holds it before its first save.
    // That is why two new items can collide on CIKK-1, which keysAndOlderRows() uses.
    return {QStringLiteral("TTORZS"),
            QStringLiteral("FRAKTKOD"),
            [] {
                TB::Trunk t;
                t.setId(QStringLiteral("CIKK-1"));
                t.setName(QStringLiteral("Csavar"));
                t.setUnit(QStringLiteral("db"));
                return t;
            },
            &TB::Trunk::getName,
            &TB::Trunk::setName,
            &TB::Trunk::unit,
            &TB::Trunk::setUnit};
}
Kind<TB::TrunkProperty> itemProperties()
{
    return {QStringLiteral("TTULAJDONSAGOK"),
            QStringLiteral("FAZONOSITO"),
            [] { return TB::TrunkProperty(-1, QStringLiteral("Szín"), 0, QStringLiteral("leírás")); },
            &TB::TrunkProperty::getName,
            &TB::TrunkProperty::setName,
            &TB::TrunkProperty::description,
            &TB::TrunkProperty::setDescription};
}
Kind<TB::User> users()
{
    // The key is the user name, also given before the first save. The first field is the rights
    // text, so the run stores "11" or "33" there as plain text, and the second is the password.
    return {QStringLiteral("TUSERS"),
            QStringLiteral("FUSERID"),
            [] { return TB::User(QStringLiteral("kati"), QStringLiteral("jelszo"), QString(), TB::User::RIGHT_DOCUMENTS); },
            &TB::User::getRights,
            &TB::User::setRights,
            &TB::User::getPassword,
            &TB::User::setPassword};
}
// Of a stored customer and pattern: a save refuses a definition pointing at nothing.
Kind<TB::AutoInvoice> recurringDefinitions(int customer, int pattern)
{
    // The two ids are captured by value because make() is called after this function has returned.
    // The fields are plain members without setters, hence the lambdas in place of member function
    // pointers.
    return {QStringLiteral("TAUTOBIZONYLAT"),
            QStringLiteral("FAZONOSITO"),
            [customer, pattern] {
                TB::AutoInvoice a;
                a.customerId = customer;
                a.patternId = pattern;
                a.registrationCode = QStringLiteral("R1");
                a.orderId = QStringLiteral("M1");
                return a;
            },
            [](const TB::AutoInvoice& a) { return a.registrationCode; },
            [](TB::AutoInvoice& a, const QString& text) { a.registrationCode = text; },
            [](const TB::AutoInvoice& a) { return a.orderId; },
            [](TB::AutoInvoice& a, const QString& text) { a.orderId = text; }};
}

// Each name must also be a key of the hash in savedOnTwoWorkstations(). A name without an entry
// there would give an empty function, and calling that throws.
const QStringList kinds{
    QStringLiteral("partner"),       QStringLiteral("VAT rate"),       QStringLiteral("currency"),
    QStringLiteral("country"),       QStringLiteral("group"),          QStringLiteral("group type"),
    QStringLiteral("storage"),       QStringLiteral("payment method"), QStringLiteral("item"),
    QStringLiteral("item property"), QStringLiteral("user"),           QStringLiteral("recurring definition")};
// The table of each kind has to be listed here, as both tests hand this list to
// SharedDatabases::use() before they store anything.
const QStringList guardedTables{
    QStringLiteral("TPARTNEREK"),     QStringLiteral("TAFATIPUSOK"), QStringLiteral("TVALUTAK"),
    QStringLiteral("TORSZAGOK"),      QStringLiteral("TCSOPORTOK"),  QStringLiteral("TTIPUSOK"),
    QStringLiteral("TKOLTSEGHELYEK"), QStringLiteral("TFIZMOD"),     QStringLiteral("TTORZS"),
    QStringLiteral("TTULAJDONSAGOK"), QStringLiteral("TUSERS"),      QStringLiteral("TAUTOBIZONYLAT")};

// The stored values of the record's two fields, read on the main connection.
template <typename R>
QStringList stored(const Kind<R>& kind, const R& record)
{
    // Works on a copy, so the caller's record keeps the state it was read with; only the key of
    // the copy matters for the load. A failed load gives a single text that starts with "<gone>",
    // which can never equal the two values of a record that was found.
    R read = record;
    QString error;
    if (!load(TB::mainDatabase(), read, error))
        return {QStringLiteral("<gone>") + error};
    return {kind.first(read), kind.second(read)};
}

template <typename R>
int rowsOf(const Kind<R>& kind)
{
    // Counts the whole table, other rows included: for users it also counts the administrator
    // stored by the test. Callers therefore compare with an earlier count and not with a fixed
    // number.
    return SharedDatabases::value(QStringLiteral("SELECT COUNT(*) FROM ") + kind.table).toInt();
}

// Two workstations read the same record; the other one saves (or deletes) it first, then this
// one saves what it changed.
template <typename R>
void twoWorkstations(const Kind<R>& kind, const QString& scenario)
{
    QString error;
    // The save has to leave the new key in this object, because each later load and each call of
    // stored() finds the record through it.
    R original = kind.make();
    QVERIFY2(original.saveToDB(TB::mainDatabase(), firstUser, error), qPrintable(error));
    const QStringList before{kind.first(original), kind.second(original)};

    // A second connection to the database, so that what one side saves reaches the other only
    // through the stored row.
    Docs::OtherWorkstation other;
    QVERIFY(other.isOpen());
    // Both sides load the row for themselves before either of them changes it. Each copy then
    // carries the stored state it was read at, which is what a later save is judged by.
    R here = original;
    QVERIFY2(load(TB::mainDatabase(), here, error), qPrintable(error));
    R there = original;
    QVERIFY2(load(other.db(), there, error), qPrintable(error));
    // Kept unedited, because takeEdits() finds this user's changes by comparing the edited record
    // with the one that was read.
    const R readHere = here;
    // Taken after the first save and before the other side acts, so a delete must lower it by
    // exactly one and a refused save must leave it alone.
    const int count = rowsOf(kind);

    // Set just before the other side's save, so that this time goes into the row, and set back
    // straight afterwards, so that the refusal cannot get it from the current clock.
    TB::setSeam(&TB::Seams::clock, [] { return otherSaveTime(); });
    if (scenario == QLatin1String("after delete")) {
        QVERIFY2(there.deleteFromDB(other.db(), error), qPrintable(error));
    } else {
        kind.setFirst(there, QStringLiteral("11"));
        QVERIFY2(there.saveToDB(other.db(), otherUser, error), qPrintable(error));
    }
    TB::setSeam(&TB::Seams::clock, [] { return SharedDatabases::stampTime(); });

    // Editing another field than the other side did is refused as well: the guard works on the
    // whole record, not field by field. The scenarios "same field" and "after delete" both take
    // the second branch.
    if (scenario == QLatin1String("different fields"))
        kind.setSecond(here, QStringLiteral("22"));
    else
        kind.setFirst(here, QStringLiteral("33"));
    QVERIFY(!here.saveToDB(TB::mainDatabase(), firstUser, error));

    if (scenario == QLatin1String("after delete")) {
        QCOMPARE(error, TB::SqlTable<R>::deletedText());
        // Not recreated under the old key nor a new one.
        QCOMPARE(rowsOf(kind), count - 1);
        QVERIFY(stored(kind, original).first().startsWith(QStringLiteral("<gone>")));
        return;
    }
    // The sentence names who changed the record and when; what the other saved stands.
    QVERIFY2(error.contains(otherUser) && error.contains(QStringLiteral("2026.03.04. 10:20:30")), qPrintable(error));
    QCOMPARE(rowsOf(kind), count);
    // For a partner this expects 11 and 2: the other side's phone number and the fax number of the
    // first save. Neither 33 nor 22 of the refused save may show up.
    QCOMPARE(stored(kind, original), (QStringList{QStringLiteral("11"), before.at(1)}));
    if (scenario != QLatin1String("different fields"))
        return;
    // Starting again from the stored record with the field this workstation changed: both stand.
    R merged = original;
    QVERIFY2(load(TB::mainDatabase(), merged, error), qPrintable(error));
    // For a partner, readHere is 1 and 2, here is 1 and 22, and merged was loaded as 11 and 2.
    // Only the fax number differs between the first two, so only 22 is carried over and merged
    // becomes 11 and 22.
    tableOf<R>().takeEdits(readHere, here, merged);
    // Accepted where the earlier save was not, because merged was loaded after the other side's
    // change and carries the state that is stored now.
    QVERIFY2(merged.saveToDB(TB::mainDatabase(), firstUser, error), qPrintable(error));
    QCOMPARE(stored(kind, original), (QStringList{QStringLiteral("11"), QStringLiteral("22")}));
}

} // namespace

// A master-data record saved on two workstations: whoever saves a record that another
// workstation changed or deleted since it was read is refused with a sentence that says who
// changed it and when; nothing the other saved is lost, and a deleted record is not recreated.
class SaveGuardTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Comes first, since the user and the clock set below are global state that a reset
        // afterwards could undo. It runs before each data row, so no row starts with the clock of
        // another.
        resetGlobals();
        SharedDatabases::actAs(firstUser, TB::User::allRights());
        TB::setSeam(&TB::Seams::clock, [] { return SharedDatabases::stampTime(); });
    }
    void cleanup() { resetGlobals(); }

    void savedOnTwoWorkstations_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("scenario");
        // Twelve kinds in three scenarios give 36 rows for each driver. The scenario texts are
        // compared literally in twoWorkstations(), and one it does not know would run as "same
        // field".
        for (const QString& driver : TestDatabase::drivers())
            for (const QString& kind : kinds)
                for (const char* scenario : {"same field", "different fields", "after delete"})
                    QTest::newRow(qPrintable(driver + QLatin1Char(' ') + kind + QLatin1Char(' ') + QLatin1String(scenario)))
                        << driver << kind << QString::fromLatin1(scenario);
    }
    void savedOnTwoWorkstations()
    {
        QFETCH(QString, driver);
        QFETCH(QString, kind);
        QFETCH(QString, scenario);
        if (!SharedDatabases::use(driver, guardedTables))
            return;
        // The users' table keeps the logged-in administrator, as it would in the program.
        QVERIFY(SharedDatabases::exec(QStringLiteral("INSERT INTO TUSERS (FUSERID, FPASSWORD, FTIPUS) VALUES (?, ?, ?)"),
                                      {firstUser, QStringLiteral("x"), TB::User::allRights()}));
        // The lambdas refer to the local scenario and are called before this function returns.
        // Only the chosen one runs, so the lists of the other kinds cost no database work.
        const QHash<QString, std::function<void()>> runs{
            {QStringLiteral("partner"), [&] { twoWorkstations(partners(), scenario); }},
            {QStringLiteral("VAT rate"), [&] { twoWorkstations(vatRates(), scenario); }},
            {QStringLiteral("currency"), [&] { twoWorkstations(currencies(), scenario); }},
            {QStringLiteral("country"), [&] { twoWorkstations(countries(), scenario); }},
            {QStringLiteral("group"), [&] { twoWorkstations(groups(), scenario); }},
            {QStringLiteral("group type"), [&] { twoWorkstations(groupTypes(), scenario); }},
            {QStringLiteral("storage"), [&] { twoWorkstations(storages(), scenario); }},
            {QStringLiteral("payment method"), [&] { twoWorkstations(paymentMethods(), scenario); }},
            {QStringLiteral("item"), [&] { twoWorkstations(items(), scenario); }},
            {QStringLiteral("item property"), [&] { twoWorkstations(itemProperties(), scenario); }},
            {QStringLiteral("user"), [&] { twoWorkstations(users(), scenario); }},
            {QStringLiteral("recurring definition"), [&] {
                 // Both records must be stored before the definition is made, since their keys go
                 // into it. A key of zero or less ends the run here, before the save could be
                 // refused for another reason.
                 const int customer = SharedDatabases::insert(QStringLiteral("TPARTNEREK"), {QStringLiteral("FNEV")},
                                                              {QStringLiteral("Vevő Kft.")});
                 const int pattern = SharedDatabases::insert(
                     QStringLiteral("TBIZONYLATFEJ"),
                     {QStringLiteral("FBIZTIP"), QStringLiteral("FTIPUS"), QStringLiteral("FSZSZAM")}, {99, 0, 0});
                 QVERIFY(customer > 0 && pattern > 0);
                 twoWorkstations(recurringDefinitions(customer, pattern), scenario);
             }}};
        runs.value(kind)();
    }

    // A new record whose key another workstation stored meanwhile (an item's storage code) is
    // refused instead of overwriting that record; a record saved twice here moves on from its
    // own save; a row written by an older program (no change number yet) is saved as read.
    void keysAndOlderRows_data() { addDriverRows(); }
    void keysAndOlderRows()
    {
        QFETCH(QString, driver);
        if (!SharedDatabases::use(driver, guardedTables))
            return;
        QString error;
        TB::Trunk first = items().make();
        QVERIFY2(first.saveToDB(TB::mainDatabase(), firstUser, error), qPrintable(error));
        // Has the key of the stored item but was never loaded, so its save has to be taken as a
        // new record. The expected text is the one for a taken key, not the one for a change or a
        // delete.
        TB::Trunk second = items().make();
        second.setName(QStringLiteral("Anya"));
        QVERIFY(!second.saveToDB(TB::mainDatabase(), otherUser, error));
        QCOMPARE(error, TB::SqlTable<TB::Trunk>::takenText(QStringLiteral("CIKK-1")));
        QCOMPARE(stored(items(), first), (QStringList{QStringLiteral("Csavar"), QStringLiteral("db")}));

        // Two saves follow each other without a load between them. The second passes only if the
        // first left its new state in the object; otherwise the user's own save would look like
        // someone else's.
        first.setName(QStringLiteral("Csavar M4"));
        QVERIFY2(first.saveToDB(TB::mainDatabase(), firstUser, error), qPrintable(error));
        first.setName(QStringLiteral("Csavar M5"));
        QVERIFY2(first.saveToDB(TB::mainDatabase(), firstUser, error), qPrintable(error));
        QCOMPARE(stored(items(), first).first(), QStringLiteral("Csavar M5"));

        QVERIFY(SharedDatabases::exec(QStringLiteral("UPDATE TAFATIPUSOK SET FVALTOZAT = NULL")));
        // Stored by plain SQL that does not name FVALTOZAT, so the row never went through the
        // program's own save.
        QVERIFY(SharedDatabases::exec(QStringLiteral("INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG) VALUES (?, ?, ?)"),
                                      {QStringLiteral("régi"), 5.0, 0}));
        TB::VatList rates;
        QVERIFY(rates.load(TB::mainDatabase(), error));
        QCOMPARE(rates.size(), 1);
        // Copied out of the loaded list, which shows that a record read with the whole list can be
        // saved as well as one loaded by its key.
        TB::Vat old = rates.first();
        old.setPercentage(7.0);
        QVERIFY2(old.saveToDB(TB::mainDatabase(), firstUser, error), qPrintable(error));
        QCOMPARE(SharedDatabases::value(QStringLiteral("SELECT FAFA FROM TAFATIPUSOK")).toDouble(), 7.0);
    }
};

TB_REGISTER_TEST(SaveGuardTest)

#include "tst_SaveGuard.moc"
