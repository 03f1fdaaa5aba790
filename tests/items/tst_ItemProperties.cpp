/*
 * Checks how property definitions and the property values of articles are stored, sorted, read
 * back and edited, partly on real databases and partly through the editor dialogs. Qt Test calls
 * initTestCase once, then runs init, the case and cleanup for each data row, which comes from the
 * slot of the same name ending in _data. The cases share the databases and process-wide state: the
 * time zone, the clock seam and the acting user. Each case that uses a database therefore empties
 * its tables first, while a zone set by a case stays in force until cleanupTestCase.
 */
#include "ModalDriver.h"
#include "TestRegistry.h"

#include "ItemsFixture.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/MessageService.h"
#include "TB/items/Trunk.h"
#include "TB/items/TrunkPropertyModels.h"
#include "TB/items/gui/TrunkPropertyListDlg.h"

#include <QDate>
#include <QTime>
#include <QtTest>
#include <ctime>

using TB::Trunk;
using TB::TrunkProperty;
using TB::TrunkPropertyList;
using TB::TrunkPropertyValue;
using TB::TrunkPropertyValueList;

namespace {
// Switches the process's time zone, as another workstation's setting would be.
void useTimeZone(const QByteArray& zone)
{
    // The variable has to be set first: tzset makes the C library take over the value TZ has at
    // that moment.
    qputenv("TZ", zone);
    tzset();
}

// Keeps the order of the list, so comparing the result also checks the sorting.
QStringList names(const TrunkPropertyList& list)
{
    QStringList result;
    for (const TrunkProperty& property : list)
        result << property.getName();
    return result;
}

QString valueOf(const TrunkPropertyValueList& values, const QString& property)
{
    for (const TrunkPropertyValue& entry : values.entries())
        if (entry.property().getName() == property)
            return entry.value().isValid() ? entry.value().toString() : QStringLiteral("<none>");
    return QStringLiteral("<missing>");
}
}

Q_DECLARE_METATYPE(QVariant)

// Property definitions, the values of an article and how each type is stored.
class ItemPropertiesTest : public QObject
{
    Q_OBJECT

private:
    // TZ as it was before the tests. A null array means it was not set, which differs from being
    // set to an empty string, so the restore tests isNull and not isEmpty.
    QByteArray savedZone;

private Q_SLOTS:
    void initTestCase()
    {
        savedZone = qgetenv("TZ");
        // Fills the texts of the type codes once for all cases; the list window looks them up when
        // it shows a type.
        TB::initPropertyTypeNames();
    }
    void cleanupTestCase()
    {
        if (savedZone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", savedZone);
        tzset();
    }
    void init()
    {
        // The program's clock returns the fixture's stamp time during a case instead of the
        // running time. The seam is global, so cleanup has to reset it.
        TB::setSeam(&TB::Seams::clock, [] { return Items::stampTime(); });
        // The acting user is also what the list window stores with a new definition, which its
        // case checks as "anna".
        Items::actAs(QStringLiteral("anna"), QStringLiteral("Maintenance"));
    }
    void cleanup()
    {
        TB::resetSeam(&TB::Seams::clock);
        Items::actAs(QString(), QString());
    }

    void definitionsRoundTrip_data() { addDriverRows(); }
    void definitionsRoundTrip()
    {
        QFETCH(QString, driver);
        if (!Items::useDatabase(driver))
            return;
        QList<TrunkProperty> made{TrunkProperty(-1, QStringLiteral("Zöld"), 1, QStringLiteral("szín")),
                                  TrunkProperty(-1, QStringLiteral("Ár"), 3, QString()),
                                  TrunkProperty(-1, QStringLiteral("Alma"), 4, QString()),
                                  TrunkProperty(-1, QStringLiteral("Ár"), 2, QStringLiteral("second of the name"))};
        QString error;
        // By reference, because saveToDB writes the new id into the object. With a copy the list
        // would keep its -1 ids and the checks below would fail.
        for (TrunkProperty& property : made)
            QVERIFY2(property.saveToDB(Items::db(), QStringLiteral("anna"), error), qPrintable(error));
        // Two definitions of one name are two rows.
        QVERIFY(made.at(1).getId() != made.at(3).getId());
        QVERIFY(made.at(1).getId() > 0 && made.at(3).getId() > 0);

        TrunkPropertyList list;
        QVERIFY(list.load(Items::db(), error));
        // The definitions were saved as Zöld, Ár, Alma, Ár, so load has to sort them. Plain code
        // point order would put Á (U+00C1) behind Z and give Alma, Zöld, Ár, Ár; the expected
        // order treats it as a kind of A.
        QCOMPARE(names(list),
                 (QStringList{QStringLiteral("Alma"), QStringLiteral("Ár"), QStringLiteral("Ár"), QStringLiteral("Zöld")}));
        // Only the id of this object matters for the search. findById fills in the rest, so type 0
        // becomes 2 and the empty description is replaced.
        TrunkProperty found(made.at(3).getId(), QString(), 0, QString());
        QVERIFY(list.findById(found));
        QCOMPARE(found.type(), 2);
        QCOMPARE(found.description(), QStringLiteral("second of the name"));
        QCOMPARE(
            Items::value(QStringLiteral("SELECT FUSER FROM TTULAJDONSAGOK WHERE FAZONOSITO = ?"), {found.getId()}).toString(),
            QStringLiteral("anna"));

        found.setName(QStringLiteral("Méret"));
        QVERIFY(found.saveToDB(Items::db(), QStringLiteral("bela"), error));
        // Still four rows: an object that carries a stored id updates its row, where one with -1
        // adds a new one.
        QCOMPARE(Items::value(QStringLiteral("SELECT COUNT(*) FROM TTULAJDONSAGOK")).toInt(), 4);
        QVERIFY(found.deleteFromDB(Items::db(), error));
        // Deleting a row that is already gone returns false without a message. The old text is put
        // in first to prove that the call clears error, and does not merely leave it alone.
        error = QStringLiteral("old");
        QVERIFY(!found.deleteFromDB(Items::db(), error));
        QVERIFY(error.isEmpty());
    }

    // Each type written on a machine in one time zone reads back the same on a machine in another.
    void typesRoundTripAcrossTimeZones_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("number");
        // Each case gives the type code, the value, the text expected in FSTRING and the number
        // expected in FDOUBLE, where an invalid QVariant means no number. Dates are stored as the
        // seconds of midnight in Hungary: 2024-03-31 00:00 is still UTC+1, so 1711843200 - 3600 =
        // 1711839600, while 2024-10-27 00:00 is UTC+2, so 1729987200 - 7200 = 1729980000.
        const QList<std::tuple<const char*, int, QVariant, QString, QVariant>> cases{
            {"text", 1, QStringLiteral("Árvíztűrő 'x'"), QStringLiteral("Árvíztűrő 'x'"), QVariant()},
            {"empty text", 1, QString(""), QString(""), QVariant()},
            {"negative integer", 2, -42, QStringLiteral("-42"), -42.0},
            {"largest integer", 2, 2147483647, QStringLiteral("2147483647"), 2147483647.0},
            {"double", 3, 1234567.89, QStringLiteral("1234567.89"), 1234567.89},
            {"tenth", 3, 0.1, QStringLiteral("0.1"), 0.1},
            {"date of the spring clock change", 4, QDate(2024, 3, 31), QStringLiteral("2024-03-31"), 1711839600.0},
            {"date of the autumn clock change", 4, QDate(2024, 10, 27), QStringLiteral("2024-10-27"), 1729980000.0},
            {"date before 1970", 4, QDate(1965, 7, 1), QStringLiteral("1965-07-01"), -142131600.0},
            {"date after 2038", 4, QDate(2040, 12, 24), QStringLiteral("2040-12-24"), 2239916400.0},
            {"time", 5, QTime(23, 59, 58), QStringLiteral("23:59:58"), QVariant()},
        };
        // Every case runs on every driver, and the driver's name in the row name keeps the rows
        // distinct.
        for (const QString& driver : TestDatabase::drivers())
            for (const auto& [name, type, value, text, number] : cases)
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(name)))
                    << driver << type << value << text << number;
    }
    void typesRoundTripAcrossTimeZones()
    {
        QFETCH(QString, driver);
        QFETCH(int, type);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QFETCH(QVariant, number);
        if (!Items::useDatabase(driver))
            return;
        const int propertyId = Items::property(QStringLiteral("Tulajdonság"), type);
        // Both directions are needed. Midnight in Tokyo is still the previous day in Los Angeles,
        // but midnight in Los Angeles is the same day in Tokyo, so a date kept as local midnight
        // would come back wrong in one direction only.
        const QList<QPair<QByteArray, QByteArray>> zones{{"America/Los_Angeles", "Asia/Tokyo"},
                                                         {"Asia/Tokyo", "America/Los_Angeles"}};
        for (const auto& [writer, reader] : zones) {
            // Removes the row of the previous direction, as the checks below expect exactly one.
            QVERIFY(Items::exec(QStringLiteral("DELETE FROM TTULAJERTEK")));
            useTimeZone(writer);
            TrunkPropertyValue entry(0, QStringLiteral("TZ"),
                                     TrunkProperty(propertyId, QStringLiteral("Tulajdonság"), type, QString()), value);
            QString error;
            QVERIFY2(entry.saveToDB(Items::db(), QStringLiteral("anna"), error), qPrintable(error));
            const QStringList stored = Items::rows(QStringLiteral("SELECT FSTRING, FDOUBLE FROM TTULAJERTEK"));
            QCOMPARE(stored.size(), 1);
            QCOMPARE(stored.first().section(QLatin1Char('|'), 0, 0), text);
            // A row comes back as its columns joined by '|'. The first part is FSTRING and the
            // remainder FDOUBLE, so a text in the cases must not contain that character.
            const QString storedNumber = stored.first().section(QLatin1Char('|'), 1);
            if (number.isValid())
                QCOMPARE(storedNumber.toDouble(), number.toDouble());
            else
                QVERIFY2(storedNumber.isEmpty(), qPrintable(storedNumber));

            useTimeZone(reader);
            TrunkPropertyValueList values;
            values.loadFromDB(QStringLiteral("TZ"), Items::db());
            // One entry, because the table of definitions was emptied and holds just the property
            // made above.
            QCOMPARE(values.entries().size(), 1);
            QCOMPARE(values.entries().first().value(), value);
        }
    }

    // Covers the three sources of a date, in order of precedence: the text, then the seconds, then
    // 1970-01-01 when both are absent. The first row pairs its text with 0 seconds, which would
    // give 1970 if the number were preferred.
    void datesOfOlderRowsReadFromTheirSeconds_data()
    {
        QTest::addColumn<QVariant>("text");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<QDate>("date");
        QTest::newRow("text wins") << QVariant(QStringLiteral("2024-03-31")) << QVariant(0.0) << QDate(2024, 3, 31);
        QTest::newRow("seconds of the Hungarian midnight") << QVariant(QString()) << QVariant(1711839600.0) << QDate(2024, 3, 31);
        QTest::newRow("no text, no seconds") << QVariant(QString()) << QVariant() << QDate(1970, 1, 1);
    }
    void datesOfOlderRowsReadFromTheirSeconds()
    {
        QFETCH(QVariant, text);
        QFETCH(QVariant, number);
        QFETCH(QDate, date);
        // In New York 1711839600 is 19:00 on 30 March, so converting in the process's own zone
        // would return the day before the expected 31 March.
        useTimeZone("America/New_York");
        QCOMPARE(TrunkPropertyValue::fromStored(TrunkProperty::Date, text, number), QVariant(date));
    }

    void valuesOfAnArticle_data() { addDriverRows(); }
    void valuesOfAnArticle()
    {
        QFETCH(QString, driver);
        if (!Items::useDatabase(driver))
            return;
        const int colour = Items::property(QStringLiteral("Szín"), 1);
        const int size = Items::property(QStringLiteral("Méret"), 2);
        // Never gets a value row, so it has to be listed without a value.
        Items::property(QStringLiteral("Ábra"), 1);
        const QString insertValue = QStringLiteral("INSERT INTO TTULAJERTEK (FRAKTKOD, FTULAJDONSAG, FSTRING) VALUES (?, ?, ?)");
        QVERIFY(Items::exec(insertValue, {QStringLiteral("A1"), colour, QStringLiteral("piros")}));
        // A later row of the same property, a row of a deleted property and one of another article.
        QVERIFY(Items::exec(insertValue, {QStringLiteral("A1"), colour, QStringLiteral("kék")}));
        // No definition has this id, so the row stands for a property that was deleted, and it
        // must not add an entry.
        QVERIFY(Items::exec(insertValue, {QStringLiteral("A1"), size + 1000, QStringLiteral("9")}));
        // Article codes are case-sensitive. This row is stored ahead of the one for A1, so if "a1"
        // matched, Méret would show 7 and not 0.
        QVERIFY(Items::exec(insertValue, {QStringLiteral("a1"), size, QStringLiteral("7")}));
        QVERIFY(Items::exec(insertValue, {QStringLiteral("A1"), size, QStringLiteral("not a number")}));

        TrunkPropertyValueList values;
        values.loadFromDB(QStringLiteral("A1"), Items::db());
        QStringList shown;
        for (const TrunkPropertyValue& entry : values.entries())
            shown << entry.property().getName();
        // One entry for each definition, sorted by name, however many value rows there are.
        QCOMPARE(shown, (QStringList{QStringLiteral("Ábra"), QStringLiteral("Méret"), QStringLiteral("Szín")}));
        QCOMPARE(valueOf(values, QStringLiteral("Szín")), QStringLiteral("piros"));
        // Text that is no integer reads as 0, a valid value, and not as a missing one.
        QCOMPARE(valueOf(values, QStringLiteral("Méret")), QStringLiteral("0"));
        QCOMPARE(valueOf(values, QStringLiteral("Ábra")), QStringLiteral("<none>"));

        // An article without rows shows every property without a value; no definitions, no rows.
        values.loadFromDB(QStringLiteral("NEW"), Items::db());
        // The same list object is loaded again, so three entries also show that loading replaces
        // the earlier ones.
        QCOMPARE(values.entries().size(), 3);
        QCOMPARE(valueOf(values, QStringLiteral("Szín")), QStringLiteral("<none>"));
        QVERIFY(Items::exec(QStringLiteral("DELETE FROM TTULAJDONSAGOK")));
        values.loadFromDB(QStringLiteral("A1"), Items::db());
        // The value rows of A1 are still stored, but entries come from the definitions.
        QVERIFY(values.entries().isEmpty());
    }

    void editorChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        // Both fields are wrong here and only the name is reported, so the name is checked before
        // the type.
        QTest::newRow("nothing given") << QString() << 0 << QStringLiteral("Name can not be empty!");
        QTest::newRow("no name") << QString() << 1 << QStringLiteral("Name can not be empty!");
        QTest::newRow("no type") << QStringLiteral("Szín") << 0 << QStringLiteral("You should select a type!");
        QTest::newRow("blanks are a name") << QStringLiteral("  ") << 5 << QString();
        QTest::newRow("complete") << QStringLiteral("Szín") << 1 << QString();
    }
    void editorChecks()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(QString, message);
        TrunkProperty property(-1, name, type, QString());
        // The model works on the property through a pointer, so the property is declared first and
        // outlives it.
        TB::TrunkPropertyItemTableModel model(&property);
        TB::TrunkPropertyItemEditorDlg dialog;
        dialog.setModel(&model);
        QString error;
        // An empty expected message stands for input that passes, in which case error must stay
        // empty too.
        QCOMPARE(dialog.validate(error), message.isEmpty());
        QCOMPARE(error, message);
    }

    void listWindowAddsAndEditsDefinitions_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::newRow("QSQLITE") << QStringLiteral("QSQLITE");
    }
    void listWindowAddsAndEditsDefinitions()
    {
        QFETCH(QString, driver);
        if (!Items::useDatabase(driver))
            return;
        MessageRecorder messages;
        // Code 7 has no text among the type names, which makes this row the unknown type for the
        // checks further down.
        const int kept = Items::property(QStringLiteral("Régi"), 7);
        TB::TrunkPropertyListDlg window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Trunk Property List"));
        QVERIFY(window.btnNew->isEnabled());
        // A type code without a text shows as its number.
        QCOMPARE(window.listModel()->data(window.listModel()->index(0, 1)).toString(), QStringLiteral("7"));

        {
            // Set up before onAddItem, since the dialog opens and closes within that call. The
            // first OK fails on the empty name, the second on the type, and the third one saves.
            // The editor's rows are 0 for the name, 1 for the type and 2 for the description; the
            // type is set by its code through Qt::UserRole.
            ModalDriver user([](TB::AbstractItemEditorDlg* dialog) {
                // The type combo starts on "Undefined": OK is refused until a type is chosen.
                pressOk(dialog);
                setField(dialog, 0, QStringLiteral("Szín"));
                pressOk(dialog);
                setField(dialog, 1, 1, Qt::UserRole);
                setField(dialog, 2, QStringLiteral("A termék színe"));
                pressOk(dialog);
            });
            window.onAddItem();
            // A single title shows that the refused presses left the same dialog open.
            QCOMPARE(user.titles, QStringList{QStringLiteral("Trunk Property Editor")});
        }
        QVERIFY(messages.contains(QStringLiteral("Name can not be empty!")));
        QVERIFY(messages.contains(QStringLiteral("You should select a type!")));
        QCOMPARE(
            Items::rows(QStringLiteral("SELECT FNEV, FTIPUS, FLEIRAS, FUSER FROM TTULAJDONSAGOK WHERE FAZONOSITO <> ?"), {kept}),
            QStringList{QStringLiteral("Szín|1|A termék színe|anna")});
        QCOMPARE(window.listModel()->rowCount(), 2);

        // A type this program does not know stays as it is when the definition is saved unchanged.
        window.tviewItemList->selectRow(0);
        // Row 0 is Régi, which sorts before Szín. The selection has to be made before onEditItem,
        // which opens the selected definition.
        window.onSelectTableItem(window.listModel()->index(0, 0));
        {
            ModalDriver user([](TB::AbstractItemEditorDlg* dialog) {
                QCOMPARE(dialog->tviewItemEditor->model()->data(dialog->tviewItemEditor->model()->index(1, 0)).toString(),
                         QStringLiteral("7"));
                pressOk(dialog);
            });
            window.onEditItem();
        }
        QCOMPARE(Items::value(QStringLiteral("SELECT FTIPUS FROM TTULAJDONSAGOK WHERE FAZONOSITO = ?"), {kept}).toInt(), 7);
    }
};
TB_REGISTER_TEST(ItemPropertiesTest)

#include "tst_ItemProperties.moc"
