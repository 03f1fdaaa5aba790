/*
 * Runs the item search against each kind of database and compares the articles found with the
 * expected ones. build() stores a small scene of partners, groups, properties and articles and
 * remembers their ids by name. addCondition() turns short texts such as "Súly>=2" into calls on a
 * TrunkSearchQuery, using those ids. search() keeps one scene per driver in a shared map and
 * builds it on first use, while resultColumns() empties that map and builds its own scene to check
 * how conditions combine, the order of names and the contents of the columns.
 */
#include "TestRegistry.h"

#include "ItemsFixture.h"
#include "TB/foundation/MessageService.h"
#include "TB/items/Trunk.h"
#include "TB/items/TrunkSearchQuery.h"

#include <QDate>
#include <QMap>
#include <QTime>
#include <QtTest>
#include <algorithm>

using TB::Trunk;
using TB::TrunkProperty;
using TB::TrunkSearchQuery;

namespace {
// The ids of what the articles of the scene point to, by name.
struct Scene
{
    // The ids come from the database the scene was built in and mean nothing in another. A name
    // that is not in a map yields 0, so a misspelt name does not stop the test by itself.
    QMap<QString, int> partners, groups, groupTypes;
    // Each entry carries its type along with its id, and typed() needs that type to convert a
    // bound.
    QMap<QString, TrunkProperty> properties;
};

// The texts are UTF-8 literals and are converted with fromUtf8. Supplier, group type and the keys
// of values must be names the scene already knows, because build() looks them up there.
struct Article
{
    const char* code;
    const char* name;
    const char* supplier;
    const char* groupType;
    QMap<QString, QVariant> values;
};

// Stores what is pointed to before the articles that point to it, and gives up at the first
// article that cannot be saved. One supplier is removed at the very end, since its article has to
// be saved while the supplier still exists.
bool build(Scene& scene)
{
    scene.partners = {{QStringLiteral("Szállító Kft"), Items::partner(QStringLiteral("Szállító Kft"))},
                      {QStringLiteral("Gyártó Zrt"), Items::partner(QStringLiteral("Gyártó Zrt"), 0)},
                      {QStringLiteral("Törölt Bt"), Items::partner(QStringLiteral("Törölt Bt"))}};
    scene.groups = {{QStringLiteral("Gépek"), Items::group(QStringLiteral("Gépek"))},
                    {QStringLiteral("Anyagok"), Items::group(QStringLiteral("Anyagok"))}};
    // Each group type belongs to a group, so the groups above must already have their ids.
    scene.groupTypes = {
        {QStringLiteral("Fúrók"), Items::groupType(QStringLiteral("Fúrók"), scene.groups.value(QStringLiteral("Gépek")))},
        {QStringLiteral("Csavarok"),
         Items::groupType(QStringLiteral("Csavarok"), scene.groups.value(QStringLiteral("Anyagok")))}};
    const int vat = Items::vat(QStringLiteral("27%"), 27.0);
    // The numbers are property types, and the values of the articles have to fit them: 3 goes with
    // a double such as 2.0, 2 with a whole number, 4 with a date and 5 with a time.
    const QList<QPair<QString, int>> definitions{{QStringLiteral("Szín"), 1},
                                                 {QStringLiteral("Súly"), 3},
                                                 {QStringLiteral("Darab"), 2},
                                                 {QStringLiteral("Gyártva"), 4},
                                                 {QStringLiteral("Nyitás"), 5}};
    for (const auto& [name, type] : definitions)
        scene.properties.insert(name, TrunkProperty(Items::property(name, type), name, type, QString()));

    // The values sit close around the bounds searched for: weights 1.99, 2.0, 5.0 and 5.01,
    // neighbouring days, and times one second apart. Counts 9 and 10 would swap places if compared
    // as text. B_3 and BX9 differ where an underscore used as a wildcard would match both.
    // Changing a value here shifts the expected lists in search_data.
    const QList<Article> articles{
        {"AF-1",
         "Alma fúró",
         "Szállító Kft",
         "Fúrók",
         {{"Szín", QStringLiteral("piros")}, {"Súly", 2.0}, {"Gyártva", QDate(2024, 3, 31)}, {"Nyitás", QTime(8, 0)}}},
        {"AC-2", "alma csavar", "Szállító Kft", "Csavarok", {{"Szín", QStringLiteral("kék")}, {"Súly", 5.0}, {"Darab", 10}}},
        {"B_3",
         "Bor",
         "Gyártó Zrt",
         "Fúrók",
         {{"Szín", QStringLiteral("Piros szőlő")}, {"Súly", 1.99}, {"Gyártva", QDate(2024, 4, 1)}}},
        {"BX9", "Banán", "Gyártó Zrt", "Csavarok", {{"Súly", 5.01}, {"Nyitás", QTime(8, 0, 1)}, {"Darab", 9}}},
        {"C%4", "Citrom", "Törölt Bt", "Csavarok", {}},
        {"E5", "%-os akció", "Gyártó Zrt", "Fúrók", {}},
        {"F6", "_alul", "Gyártó Zrt", "Fúrók", {}},
        {"G7", "\\vissza", "Gyártó Zrt", "Fúrók", {}},
    };
    for (const Article& a : articles) {
        Trunk trunk;
        trunk.setId(QString::fromUtf8(a.code));
        trunk.setName(QString::fromUtf8(a.name));
        trunk.setSupplier(scene.partners.value(QString::fromUtf8(a.supplier)));
        // Every article has the same producer, so a search by it returns the whole scene, which
        // the check of the name order uses.
        trunk.setProducer(scene.partners.value(QStringLiteral("Gyártó Zrt")));
        trunk.setGroupType(scene.groupTypes.value(QString::fromUtf8(a.groupType)));
        trunk.setVatRate(vat);
        // The same price for all, compared again in resultColumns.
        trunk.setSalesPrice(1234567.89);
        for (auto it = a.values.cbegin(); it != a.values.cend(); ++it)
            trunk.propertyValues().entries().append(
                TB::TrunkPropertyValue(0, trunk.getId(), scene.properties.value(it.key()), it.value()));
        QString error;
        if (!trunk.saveToDB(Items::db(), QStringLiteral("anna"), error)) {
            qWarning() << error;
            return false;
        }
    }
    // The supplier of one article is deleted: the schema keeps no foreign keys.
    return Items::exec(QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"),
                       {scene.partners.value(QStringLiteral("Törölt Bt"))});
}

// Converts the text of a bound to the type of its property, so that the query receives a number, a
// date or a time: "2024-03-31" becomes a QDate for a date property. Types not listed keep the
// text.
QVariant typed(const TrunkProperty& property, const QString& text)
{
    switch (property.type()) {
    case TrunkProperty::Integer:
        return text.toInt();
    case TrunkProperty::Double:
        return text.toDouble();
    case TrunkProperty::Date:
        return QDate::fromString(text, Qt::ISODate);
    case TrunkProperty::Time:
        return QTime::fromString(text, Qt::ISODate);
    default:
        return text;
    }
}

// Conditions written as "name^Alma" (begins with), "supplier=Gyártó Zrt" (chosen from a list,
// empty: ticked without a choice), "Súly>=2" (bound of a property), "Szín^piros".
void addCondition(TrunkSearchQuery& query, const Scene& scene, const QString& condition)
{
    // The leftmost operator splits the condition, and later ones belong to the text: "name^x' OR
    // '1'='1" is cut at the caret and keeps its equals sign. "Súly>=2" gives position 4, the field
    // "Súly", the operator ">=" and the text "2". A condition must contain an operator, as the
    // position is used unchecked.
    const int at = int(condition.indexOf(QRegularExpression(QStringLiteral("\\^|>=|<=|="))));
    const QString field = condition.left(at);
    const QString op = condition.mid(at, condition.at(at) == QLatin1Char('^') || condition.at(at) == QLatin1Char('=') ? 1 : 2);
    const QString text = condition.mid(at + op.size());
    // An empty text stands for a ticked list without a choice and is passed as an empty string,
    // not as an id.
    const auto id = [&text](const QMap<QString, int>& ids) {
        return text.isEmpty() ? QVariant(QString()) : QVariant(ids.value(text));
    };
    // The fixed field names are tried first and ignore the operator. Any other field is taken as
    // the name of a property, and there the operator decides between prefix, lower bound and upper
    // bound.
    if (field == QLatin1String("code"))
        query.addStorageCodePrefix(text);
    else if (field == QLatin1String("order"))
        query.addOrderCodePrefix(text);
    else if (field == QLatin1String("name"))
        query.addNamePrefix(text);
    else if (field == QLatin1String("supplier"))
        query.addSupplier(id(scene.partners));
    else if (field == QLatin1String("producer"))
        query.addProducer(id(scene.partners));
    else if (field == QLatin1String("group"))
        query.addGroup(id(scene.groups));
    else if (field == QLatin1String("type"))
        query.addGroupType(id(scene.groupTypes));
    else if (op == QLatin1String("^"))
        query.addPropertyPrefix(scene.properties.value(field), text);
    else if (op == QLatin1String(">="))
        query.addPropertyLowerBound(scene.properties.value(field), typed(scene.properties.value(field), text));
    else
        query.addPropertyUpperBound(scene.properties.value(field), typed(scene.properties.value(field), text));
}
}

// The item search against every kind of database.
class ItemSearchTest : public QObject
{
    Q_OBJECT

private:
    // Built scenes by driver. An entry means that the database of that driver is filled and that
    // the ids are valid, so an entry must go when that database is set up anew. Qt Test uses one
    // object for all rows, which lets the map last between them.
    QMap<QString, Scene> scenes;

private Q_SLOTS:
    // The fixed clock also determines the modification time that build() stores and resultColumns
    // compares.
    void init()
    {
        TB::setSeam(&TB::Seams::clock, [] { return Items::stampTime(); });
        Items::actAs(QStringLiteral("anna"), QStringLiteral("Maintenance"));
    }
    void cleanup()
    {
        TB::resetSeam(&TB::Seams::clock);
        Items::actAs(QString(), QString());
    }

    void search_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QStringList>("conditions");
        QTest::addColumn<QStringList>("found");
        // Also the expected result for conditions that must not narrow the search, such as an
        // empty name or a list without a choice.
        const QStringList everything{"AF-1", "AC-2", "B_3", "BX9", "C%4", "E5", "F6", "G7"};
        // Each case lists conditions that must all hold. With "Szín^piros" and "Súly>=2", B_3 has
        // the colour but weighs 1.99, so AF-1 alone remains. The bounds 2 and 5 keep the weights
        // 2.0 and 5.0 and drop 1.99 and 5.01. The signs %, _ and the backslash must match
        // themselves: as a wildcard, "name^%" would find everything. The quoted text must find
        // nothing, while as part of the statement its OR would be true for every row.
        const QList<std::tuple<const char*, QStringList, QStringList>> cases{
            {"no condition", {}, everything},
            {"ticked supplier without a choice", {"supplier="}, everything},
            {"empty name", {"name^"}, everything},
            {"name in any case", {"name^ALMA"}, {"AC-2", "AF-1"}},
            {"name with accents", {"name^ban"}, {"BX9"}},
            {"quote in the text", {"name^x' OR '1'='1"}, {}},
            {"percent sign", {"name^%"}, {"E5"}},
            {"underscore", {"name^_"}, {"F6"}},
            {"backslash", {"name^\\"}, {"G7"}},
            {"underscore in a code", {"code^B_"}, {"B_3"}},
            {"percent sign in a code", {"code^c%"}, {"C%4"}},
            {"supplier", {"supplier=Szállító Kft"}, {"AC-2", "AF-1"}},
            {"producer", {"producer=Gyártó Zrt"}, everything},
            {"group", {"group=Anyagok"}, {"AC-2", "BX9", "C%4"}},
            {"group type", {"type=Fúrók"}, {"AF-1", "B_3", "E5", "F6", "G7"}},
            {"text property in any case", {"Szín^PIR"}, {"AF-1", "B_3"}},
            {"two properties", {"Szín^piros", "Súly>=2"}, {"AF-1"}},
            {"inclusive bounds", {"Súly>=2", "Súly<=5"}, {"AC-2", "AF-1"}},
            {"integer bound", {"Darab>=10"}, {"AC-2"}},
            {"one date", {"Gyártva>=2024-03-31", "Gyártva<=2024-03-31"}, {"AF-1"}},
            {"dates from", {"Gyártva>=2024-04-01"}, {"B_3"}},
            {"times", {"Nyitás>=08:00:00", "Nyitás<=08:00:00"}, {"AF-1"}},
            {"property and list", {"Súly>=2", "group=Anyagok"}, {"AC-2", "BX9"}},
        };
        // Every case runs for every driver, grouped by driver so that one scene serves consecutive
        // rows.
        for (const QString& driver : TestDatabase::drivers())
            for (const auto& [name, conditions, found] : cases)
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(name))) << driver << conditions << found;
    }
    void search()
    {
        QFETCH(QString, driver);
        QFETCH(QStringList, conditions);
        QFETCH(QStringList, found);
        // The scene is built once per kind of database; the cases only read it.
        if (!Items::useDatabase(driver, !scenes.contains(driver)))
            return;
        // The map is filled only after build() has succeeded. After a failed build the next row of
        // the driver finds no entry and starts again.
        if (!scenes.contains(driver)) {
            Scene fresh;
            QVERIFY(build(fresh));
            scenes.insert(driver, fresh);
        }
        const Scene& scene = scenes[driver];
        TrunkSearchQuery query(Items::db());
        for (const QString& condition : conditions)
            addCondition(query, scene, condition);
        // No value the user typed reaches the statement text.
        QVERIFY(!query.statement().contains(QLatin1String("'1'")));
        QVERIFY(!query.statement().contains(QLatin1String("piros")));
        QList<QVariantList> rows;
        QString error;
        QVERIFY2(query.run(Items::db(), rows, error), qPrintable(error + QLatin1Char('\n') + query.statement()));
        QStringList codes;
        for (const QVariantList& row : rows)
            codes << row.at(TrunkSearchQuery::StorageCode).toString();
        // Both lists are sorted, because the query orders its rows by name and this check is about
        // which articles are found. An article returned twice would still fail.
        std::sort(codes.begin(), codes.end());
        std::sort(found.begin(), found.end());
        QCOMPARE(codes, found);
    }

    void resultColumns_data() { addDriverRows(); }
    void resultColumns()
    {
        QFETCH(QString, driver);
        // The scene built here replaces the data in the database, so remembered ids must be
        // dropped. Otherwise a later search would skip its build and use old ids.
        scenes.clear();
        if (!Items::useDatabase(driver))
            return;
        Scene scene;
        QVERIFY(build(scene));
        TrunkSearchQuery query(Items::db());
        // Two prefixes on the same field must both hold. Each alone matches one article, C%4 and
        // AF-1, but no code begins with both, so the result is empty.
        query.addStorageCodePrefix(QStringLiteral("C%"));
        query.addStorageCodePrefix(QStringLiteral("AF"));
        QList<QVariantList> rows;
        QString error;
        QVERIFY(query.run(Items::db(), rows, error));
        QVERIFY(rows.isEmpty());

        // The Hungarian order of the names, whatever the database's collation.
        TrunkSearchQuery letters(Items::db());
        letters.addProducer(scene.partners.value(QStringLiteral("Gyártó Zrt")));
        QVERIFY(letters.run(Items::db(), rows, error));
        QStringList names;
        // Names starting with a sign are left out, so the position of "%-os akció", "_alul" and
        // "\vissza" is not prescribed.
        for (const QVariantList& row : rows)
            if (row.at(TrunkSearchQuery::Name).toString().at(0).isLetter())
                names << row.at(TrunkSearchQuery::Name).toString();
        // Case must not decide the order: "alma csavar" comes before "Alma fúró" because c
        // precedes f. By character codes the capital A would come first.
        QCOMPARE(names, (QStringList{QStringLiteral("alma csavar"), QStringLiteral("Alma fúró"), QStringLiteral("Banán"),
                                     QStringLiteral("Bor"), QStringLiteral("Citrom")}));

        TrunkSearchQuery byName(Items::db());
        byName.addNamePrefix(QStringLiteral("c"));
        QVERIFY(byName.run(Items::db(), rows, error));
        // The list still held the rows of the previous search, so a size of one also shows that
        // run replaces the old contents.
        QCOMPARE(rows.size(), 1);
        // Citrom is the article whose supplier was deleted. It must still be found, so a missing
        // partner may not remove the row from the result.
        const QVariantList& citrom = rows.first();
        QCOMPARE(citrom.size(), int(TrunkSearchQuery::ColumnCount));
        // The deleted supplier leaves its name empty; everything else is shown.
        QVERIFY(citrom.at(TrunkSearchQuery::Supplier).toString().isEmpty());
        QCOMPARE(citrom.at(TrunkSearchQuery::Producer).toString(), QStringLiteral("Gyártó Zrt"));
        QCOMPARE(citrom.at(TrunkSearchQuery::Group).toString(), QStringLiteral("Anyagok"));
        QCOMPARE(citrom.at(TrunkSearchQuery::GroupType).toString(), QStringLiteral("Csavarok"));
        QCOMPARE(citrom.at(TrunkSearchQuery::Vat).toString(), QStringLiteral("27%"));
        // Read as a number, the price must come back with its hundredths.
        QCOMPARE(citrom.at(TrunkSearchQuery::SalesPrice).toDouble(), 1234567.89);
        QCOMPARE(citrom.at(TrunkSearchQuery::ModifiedBy).toString(), QStringLiteral("anna"));
        // Equal to the fixed clock of init, under which build() saved the article.
        QCOMPARE(citrom.at(TrunkSearchQuery::Modified).toDateTime(), Items::stampTime());
    }
};
TB_REGISTER_TEST(ItemSearchTest)

#include "tst_ItemSearch.moc"
