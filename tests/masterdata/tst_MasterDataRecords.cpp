#include "TestRegistry.h"

#include "MasterDataFixture.h"
#include "SharedDatabases.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/Currency.h"
#include "TB/foundation/MessageService.h"
#include "TB/masterdata/Boolean.h"
#include "TB/masterdata/Country.h"
#include "TB/masterdata/Group.h"
#include "TB/masterdata/GroupType.h"
#include "TB/masterdata/PaymentMethod.h"
#include "TB/masterdata/Storage.h"

#include <QComboBox>
#include <QtTest>
#include <functional>

using namespace TB;

Q_DECLARE_METATYPE(std::function<bool()>)

namespace {
// Saves two records of the same name, changes and saves the first again, and reads the
// table back: each keeps its own row and values.
template <typename List, typename Record>
void checkRoundTrip(Record first, Record second, const std::function<void(Record&)>& change,
                    const std::function<QString(const Record&)>& describe)
{
    QSqlDatabase& db = MasterData::db();
    QString error;
    QVERIFY2(first.saveToDB(db, QStringLiteral("anna"), error), qPrintable(error));
    QVERIFY2(second.saveToDB(db, QStringLiteral("anna"), error), qPrintable(error));
    QVERIFY(first.getId() > 0 && second.getId() > 0);
    QVERIFY(first.getId() != second.getId());
    change(first);
    QVERIFY2(first.saveToDB(db, QStringLiteral("anna"), error), qPrintable(error));

    List list;
    QVERIFY(list.loadFromDB(&db));
    QCOMPARE(list.size(), 2);
    for (const Record& saved : {first, second}) {
        Record found;
        found.setId(saved.getId());
        QVERIFY(list.findById(found));
        QCOMPARE(describe(found), describe(saved));
    }

    QVERIFY2(second.deleteFromDB(db, error), qPrintable(error));
    QVERIFY(!second.deleteFromDB(db, error));
    QCOMPARE(error, QString());
    QVERIFY(list.loadFromDB(db));
    QCOMPARE(list.size(), 1);
}

// The text and the data of every entry of a combo box, as "text=data".
QStringList entries(const QComboBox& combo)
{
    QStringList result;
    for (int i = 0; i < combo.count(); ++i)
        result << combo.itemText(i) + QLatin1Char('=') + combo.itemData(i).toString();
    return result;
}
}

// The records and lists of the reference tables.
class MasterDataRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        TB::setSeam(&TB::Seams::clock, [] { return MasterData::stampTime(); });
    }
    void cleanup() { TB::resetSeam(&TB::Seams::clock); }

    // Round trips on every database; two records of the same name never share a row.

    void groupRoundTrip_data() { addDriverRows(); }
    void groupRoundTrip()
    {
        QFETCH(QString, driver);
        if (!MasterData::useDatabase(driver))
            return;
        checkRoundTrip<GroupList, Group>(
            Group(-1, QStringLiteral("Közös név"), QStringLiteral("első"), 0),
            Group(-1, QStringLiteral("Közös név"), QStringLiteral("második"), 2),
            [](Group& g) {
                g.setDescription(QStringLiteral("átírt"));
                g.setFunction(1);
            },
            [](const Group& g) { return QStringLiteral("%1|%2|%3").arg(g.getName(), g.description()).arg(g.function()); });
    }

    void groupTypeRoundTrip_data() { addDriverRows(); }
    void groupTypeRoundTrip()
    {
        QFETCH(QString, driver);
        if (!MasterData::useDatabase(driver))
            return;
        // The groups named are stored: a save refuses a group type of a group that is gone.
        int groups[3];
        for (int i = 0; i < 3; ++i) {
            groups[i] = SharedDatabases::insert(QStringLiteral("TCSOPORTOK"), {QStringLiteral("FNEV")},
                                                {QStringLiteral("Csoport %1").arg(i)});
            QVERIFY(groups[i] > 0);
        }
        checkRoundTrip<GroupTypeList, GroupType>(
            GroupType(-1, QStringLiteral("Csavar"), groups[0], QStringLiteral("a")),
            GroupType(-1, QStringLiteral("Csavar"), groups[1], QStringLiteral("b")),
            [&groups](GroupType& t) { t.setGroupId(groups[2]); },
            [](const GroupType& t) { return QStringLiteral("%1|%2|%3").arg(t.getName()).arg(t.groupId()).arg(t.description()); });
    }

    void storageRoundTrip_data() { addDriverRows(); }
    void storageRoundTrip()
    {
        QFETCH(QString, driver);
        if (!MasterData::useDatabase(driver))
            return;
        checkRoundTrip<StorageList, Storage>(
            Storage(-1, QStringLiteral("Raktár"), 1), Storage(-1, QStringLiteral("Raktár"), 0), [](Storage& s) { s.setType(0); },
            [](const Storage& s) { return QStringLiteral("%1|%2").arg(s.getName()).arg(s.type()); });
    }

    void paymentMethodRoundTrip_data() { addDriverRows(); }
    void paymentMethodRoundTrip()
    {
        QFETCH(QString, driver);
        if (!MasterData::useDatabase(driver))
            return;
        checkRoundTrip<PaymentMethodList, PaymentMethod>(
            PaymentMethod(-1, QStringLiteral("Átutalás"), 8, 1), PaymentMethod(-1, QStringLiteral("Átutalás"), 30, 2),
            [](PaymentMethod& m) { m.setDeadlineDays(365); },
            [](const PaymentMethod& m) {
                return QStringLiteral("%1|%2|%3").arg(m.getName()).arg(m.deadlineDays()).arg(m.documentFormat());
            });
    }

    void countryRoundTrip_data() { addDriverRows(); }
    void countryRoundTrip()
    {
        QFETCH(QString, driver);
        if (!MasterData::useDatabase(driver))
            return;
        checkRoundTrip<CountryList, Country>(
            Country(-1, QStringLiteral("Magyarország"), QStringLiteral("HU")),
            Country(-1, QStringLiteral("Magyarország"), QStringLiteral("hu")),
            [](Country& c) { c.setCode(QStringLiteral("HX")); },
            [](const Country& c) { return c.getName() + QLatin1Char('|') + c.code(); });
    }

    void currencyRoundTrip_data() { addDriverRows(); }
    void currencyRoundTrip()
    {
        QFETCH(QString, driver);
        if (!MasterData::useDatabase(driver))
            return;
        checkRoundTrip<CurrencyList, Currency>(
            Currency(-1, QStringLiteral("Ft"), QStringLiteral("HUF")), Currency(-1, QStringLiteral("Ft"), QStringLiteral("HUX")),
            [](Currency& c) { c.setCode(QStringLiteral("HUN")); },
            [](const Currency& c) { return c.getName() + QLatin1Char('|') + c.code(); });
    }

    // A failed list load is shown with the list's name and leaves the list empty.
    void failedLoadsSayWhich_data()
    {
        QTest::addColumn<std::function<bool()>>("load");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("groups") << std::function<bool()>([] {
            GroupList l;
            l.append(Group());
            return l.loadFromDB(QSqlDatabase()) || !l.isEmpty();
        }) << QStringLiteral("GroupList.loadFromDB:\n");
        QTest::newRow("group types") << std::function<bool()>([] {
            GroupTypeList l;
            return l.loadFromDB(QSqlDatabase());
        }) << QStringLiteral("GroupTypeList.loadFromDB:\n");
        QTest::newRow("storages") << std::function<bool()>([] {
            StorageList l;
            return l.loadFromDB(QSqlDatabase());
        }) << QStringLiteral("StorageList.loadFromDB:\n");
        QTest::newRow("payment methods") << std::function<bool()>([] {
            PaymentMethodList l;
            return l.loadFromDB(nullptr);
        }) << QStringLiteral("PaymentMethodList.loadFromDB:\n");
        QTest::newRow("countries") << std::function<bool()>([] {
            CountryList l;
            return l.loadFromDB(QSqlDatabase());
        }) << QStringLiteral("CountryList.loadFromDB:\n");
        QTest::newRow("currencies") << std::function<bool()>([] {
            CurrencyList l;
            return l.loadFromDB(QSqlDatabase());
        }) << QStringLiteral("CurrencyList.loadFromDB:\n");
    }
    void failedLoadsSayWhich()
    {
        QFETCH(std::function<bool()>, load);
        QFETCH(QString, prefix);
        MessageRecorder messages;
        QVERIFY(!load());
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Critical);
        QCOMPARE(messages.messages.first().title, QStringLiteral("Critical error"));
        QVERIFY2(messages.messages.first().text.startsWith(prefix), qPrintable(messages.messages.first().text));
    }

    // Names in Hungarian order whatever the database's collation; currencies by code.
    void listOrders_data() { addDriverRows(); }
    void listOrders()
    {
        QFETCH(QString, driver);
        if (!MasterData::useDatabase(driver))
            return;
        for (const char* name : {"Zala", "ár", "Ábrány", "abc"}) {
            QVERIFY(MasterData::exec(QStringLiteral("INSERT INTO TORSZAGOK (FNEV, FKOD) VALUES (?, 'XX')"),
                                     {QString::fromUtf8(name)}));
            QVERIFY(MasterData::exec(QStringLiteral("INSERT INTO TCSOPORTOK (FNEV, FFUNKCIO) VALUES (?, 0)"),
                                     {QString::fromUtf8(name)}));
        }
        for (const char* code : {"USD", "EUR", "HUF"})
            QVERIFY(MasterData::exec(QStringLiteral("INSERT INTO TVALUTAK (FJEL, FKOD) VALUES ('x', ?)"), {QLatin1String(code)}));
        const QStringList hungarian{QStringLiteral("abc"), QStringLiteral("Ábrány"), QStringLiteral("ár"),
                                    QStringLiteral("Zala")};
        CountryList countries;
        QVERIFY(countries.loadFromDB(MasterData::db()));
        QCOMPARE(MasterData::namesOf(countries), hungarian);
        GroupList groups;
        QVERIFY(groups.loadFromDB(MasterData::db()));
        QCOMPARE(MasterData::namesOf(groups), hungarian);
        CurrencyList currencies;
        QVERIFY(currencies.loadFromDB(MasterData::db()));
        QStringList codes;
        for (const Currency& c : currencies)
            codes << c.code();
        QCOMPARE(codes, (QStringList{QStringLiteral("EUR"), QStringLiteral("HUF"), QStringLiteral("USD")}));
    }

    // Lookups

    void currencyLookups_data()
    {
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<int>("id");
        QTest::newRow("code") << "code"
                              << "HUF" << 2;
        QTest::newRow("code, first of two") << "code"
                                            << "EUR" << 1;
        QTest::newRow("code in other case") << "code"
                                            << "huf" << -1;
        QTest::newRow("symbol") << "name"
                                << "Ft" << 2;
        QTest::newRow("symbol, prefix only") << "name"
                                             << "F" << -1;
    }
    void currencyLookups()
    {
        QFETCH(QString, by);
        QFETCH(QString, wanted);
        QFETCH(int, id);
        CurrencyList list;
        list.append(Currency(1, QStringLiteral("€"), QStringLiteral("EUR")));
        list.append(Currency(2, QStringLiteral("Ft"), QStringLiteral("HUF")));
        list.append(Currency(3, QStringLiteral("euro"), QStringLiteral("EUR")));
        Currency found(99, QStringLiteral("kept"), QStringLiteral("KPT"));
        const bool ok = by == QLatin1String("code") ? list.findByCode(wanted, found) : list.findByName(wanted, found);
        QCOMPARE(ok, id > 0);
        QCOMPARE(found.getId(), id > 0 ? id : 99);
        if (id < 0)
            QCOMPARE(found.code(), QStringLiteral("KPT"));
    }

    void countryLookupIsExact()
    {
        CountryList list;
        list.append(Country(1, QStringLiteral("Magyarország"), QStringLiteral("HU")));
        list.append(Country(2, QStringLiteral("Ausztria"), QStringLiteral("AT")));
        Country found;
        QVERIFY(list.findByCode(QStringLiteral("AT"), found));
        QCOMPARE(found.getName(), QStringLiteral("Ausztria"));
        Country kept(7, QStringLiteral("kept"), QStringLiteral("KP"));
        QVERIFY(!list.findByCode(QStringLiteral("hu"), kept));
        QCOMPARE(kept.getName(), QStringLiteral("kept"));
    }

    // Combo boxes carry the id (currencies) or the code (countries), never the shown text.
    void comboBoxes()
    {
        CurrencyList currencies;
        currencies.append(Currency(4, QStringLiteral("Ft"), QStringLiteral("HUF")));
        currencies.append(Currency(9, QStringLiteral("Ft"), QStringLiteral("HUX")));
        QComboBox combo;
        combo.addItem(QStringLiteral("old"));
        currencies.fillComboBox(&combo, true);
        QCOMPARE(entries(combo), (QStringList{QStringLiteral("Ft (HUF)=4"), QStringLiteral("Ft (HUX)=9")}));
        QCOMPARE(combo.findData(9), 1);
        CurrencyList().fillComboBox(&combo, true);
        QCOMPARE(combo.count(), 0);

        CountryList countries;
        countries.append(Country(1, QStringLiteral("Magyarország"), QStringLiteral("HU")));
        countries.fillComboBox(&combo, false);
        QCOMPARE(entries(combo), QStringList{QStringLiteral("Magyarország=HU")});
        QCOMPARE(combo.itemData(0).userType(), QMetaType::QString);
    }

    // Filters answer acceptsItem only; the lists keep every element.
    void storageFilter_data()
    {
        QTest::addColumn<QList<int>>("filter");
        QTest::addColumn<QList<int>>("accepted");
        QTest::newRow("none") << QList<int>{} << QList<int>{0, 1, 2};
        QTest::newRow("storages") << QList<int>{1} << QList<int>{1};
        QTest::newRow("both, one twice") << QList<int>{0, 1, 1} << QList<int>{0, 1};
    }
    void storageFilter()
    {
        QFETCH(QList<int>, filter);
        QFETCH(QList<int>, accepted);
        StorageList list;
        for (int type : {0, 1, 2})
            list.append(Storage(type + 1, QString::number(type), type));
        list.addFilter(2);
        list.clearFilter();
        for (int type : filter)
            list.addFilter(type);
        QList<int> result;
        for (const Storage& s : std::as_const(list))
            if (list.acceptsItem(s))
                result << s.type();
        QCOMPARE(result, accepted);
        QCOMPARE(list.size(), 3);
    }

    void groupTypeFilter_data()
    {
        QTest::addColumn<QList<int>>("filter");
        QTest::addColumn<QStringList>("accepted");
        QTest::newRow("none") << QList<int>{} << QStringList{"a3", "b5", "c7"};
        QTest::newRow("groups 3 and 5") << QList<int>{3, 5} << QStringList{"a3", "b5"};
    }
    void groupTypeFilter()
    {
        QFETCH(QList<int>, filter);
        QFETCH(QStringList, accepted);
        GroupList groups;
        GroupTypeList list(&groups);
        QCOMPARE(list.groups(), &groups);
        list.append(GroupType(1, QStringLiteral("a3"), 3, QString()));
        list.append(GroupType(2, QStringLiteral("b5"), 5, QString()));
        list.append(GroupType(3, QStringLiteral("c7"), 7, QString()));
        for (int id : filter)
            list.addFilter(id);
        QStringList result;
        for (const GroupType& t : std::as_const(list))
            if (list.acceptsItem(t))
                result << t.getName();
        QCOMPARE(result, accepted);
        list.clearFilter();
        QVERIFY(list.acceptsItem(list.at(2)));
    }

    void newRecords()
    {
        QCOMPARE(Storage().type(), 1);
        QCOMPARE(Storage().getId(), -1);
        QCOMPARE(GroupType().groupId(), -1);
        QCOMPARE(Group().function(), 0);
        QCOMPARE(PaymentMethod().documentFormat(), 0);
        QCOMPARE(Currency().code(), QString());
        QVERIFY(GroupTypeList().groups() != nullptr);
    }

    void storageTypeNamesAreTheKindNames() { QCOMPARE(&storageTypeNames, &storageKindNames); }

    // The built-in choice lists.

    void choiceLists()
    {
        BooleanList::init();
        NotificationList::init();
        QCOMPARE(yesNoList.size(), 2);
        QCOMPARE(yesNoList.first().getName(), QStringLiteral("Yes"));
        QCOMPARE(trueFalseList.last().getName(), QStringLiteral("False"));
        Boolean no(false, QString());
        QVERIFY(yesNoList.findById(no));
        QCOMPARE(no.getName(), QStringLiteral("No"));
        for (int absent : {0, 3}) {
            Notification kind(absent, QStringLiteral("kept"));
            QVERIFY(!notificationList.findById(kind));
            QCOMPARE(kind.getName(), QStringLiteral("kept"));
        }
        yesNoList.clear();
        trueFalseList.clear();
        notificationList.clear();
    }

    void notificationMask_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("both") << 3 << QStringList{"New invoice", "Payment reminder"};
        QTest::newRow("reminder") << 2 << QStringList{"Payment reminder"};
        QTest::newRow("none") << 0 << QStringList{};
    }
    void notificationMask()
    {
        QFETCH(int, mask);
        QFETCH(QStringList, names);
        NotificationList::init();
        QCOMPARE(notificationList.chosenNames(mask), names);
        notificationList.clear();
    }
};

TB_REGISTER_TEST(MasterDataRecordsTest)
#include "tst_MasterDataRecords.moc"
