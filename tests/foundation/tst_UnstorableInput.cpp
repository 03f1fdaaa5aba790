/*
 * Runs a table of inputs, nearly all of them unfit for storing, against each test database driver
 * and checks the exact English sentence that comes back. Each table entry pairs a function that
 * tries the input with one that gives the expected sentence for a driver; an empty sentence means
 * the input must be stored. The data function crosses drivers with entries, and the test body then
 * compares the error text, the result and the number of rows left in the tables. A new entry
 * therefore needs no new test code, unless it writes to a table that the body does not count.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "SharedDatabases.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Statement.h"
#include "TB/items/Trunk.h"
#include "TB/items/TrunkProperty.h"
#include "TB/items/TrunkSearchQuery.h"
#include "TB/partners/Partner.h"
#include "TB/shell/User.h"

#include <QTranslator>
#include <QtTest>
#include <functional>

namespace {

// QString keeps its length apart from its content, so the NUL does not end the text: the value has
// 4 + 1 + 4 = 9 characters.
const QString nul = QStringLiteral("Alfa") + QChar(0) + QStringLiteral("Kft.");

// The address is filled with short, plain values, so the name alone decides whether the partner is
// refused.
TB::Partner partnerNamed(const QString& name)
{
    TB::Partner partner;
    partner.setName(name);
    partner.setPostalCode(QStringLiteral("4025"));
    partner.setCity(QStringLiteral("Debrecen"));
    partner.setPublicPlaceName(QStringLiteral("Piac"));
    return partner;
}

TB::Trunk article(const QString& code, const QString& name)
{
    TB::Trunk item;
    item.setId(code);
    item.setOrderCode(QStringLiteral("R-1"));
    item.setName(name);
    item.setUnit(QStringLiteral("db"));
    return item;
}

// One input that the database cannot take as it is: what the program does with it, and the
// sentence the user then reads (empty: it is stored).
struct BadInput
{
    const char* tag;
    // Returns whether the input was accepted and leaves the refusal in `error`; an accepted input
    // must leave `error` empty, as the test compares both.
    std::function<bool(const QSqlDatabase& db, QString& error)> attempt;
    // The sentence, per database kind where the database itself gives the limit.
    std::function<QString(const QString& driver)> sentence;
};

QString fixed(const char* text) { return QString::fromUtf8(text); }

// The list is built once and keeps its order, so an index put in a data row still finds the same
// entry when the test body runs.
const QList<BadInput>& badInputs()
{
    static const QList<BadInput> cases{
        {"partner name with a NUL",
         [](const QSqlDatabase& db, QString& error) { return partnerNamed(nul).saveToDB(db, QStringLiteral("anna"), error); },
         [](const QString&) { return fixed("Name contains a NUL character, which cannot be stored. Remove it and try again."); }},
        {"partner name of 10,000 characters",
         [](const QSqlDatabase& db, QString& error) {
             return partnerNamed(QString(10000, QLatin1Char('a'))).saveToDB(db, QStringLiteral("anna"), error);
         },
         [](const QString&) { return fixed("Name can be at most 200 characters long!"); }},
        {"partner street of 201 characters",
         [](const QSqlDatabase& db, QString& error) {
             TB::Partner partner = partnerNamed(QStringLiteral("Alfa Kft."));
             // One character over the limit of 200. The letter takes two bytes in UTF-8, so this
             // is 201 characters but 402 bytes, and the limit in the sentence counts characters.
             partner.setPublicPlaceName(QString(201, QChar(0x0151)));
             return partner.saveToDB(db, QStringLiteral("anna"), error);
         },
         [](const QString&) { return fixed("Public place name can be at most 200 characters long!"); }},
        {"partner name of 200 characters",
         [](const QSqlDatabase& db, QString& error) {
             // Exactly at the limit, and 400 bytes in UTF-8: a check that counted bytes would
             // wrongly refuse it. The empty sentence below expects it to be stored.
             return partnerNamed(QString(200, QChar(0x0171))).saveToDB(db, QStringLiteral("anna"), error);
         },
         [](const QString&) { return QString(); }},
        {"article name of 10,000 characters",
         [](const QSqlDatabase& db, QString& error) {
             TB::Trunk item = article(QStringLiteral("K-1"), QString(10000, QLatin1Char('b')));
             return item.saveToDB(db, QStringLiteral("anna"), error);
         },
         [](const QString&) { return fixed("Name can be at most 200 characters long!"); }},
        {"article code of 51 characters",
         [](const QSqlDatabase& db, QString& error) {
             TB::Trunk item = article(QString(51, QLatin1Char('K')), QStringLiteral("Gyertya"));
             return item.saveToDB(db, QStringLiteral("anna"), error);
         },
         [](const QString&) {
             // The sentence quotes only the start of a long text: of the 51 letters, 40 are shown,
             // followed by an ellipsis character.
             return QStringLiteral("The text \"%1%2\" is too long: at most 50 characters can be stored.")
                 .arg(QString(40, QLatin1Char('K')), QChar(0x2026));
         }},
        {"item property description of 256 characters",
         [](const QSqlDatabase& db, QString& error) {
             TB::TrunkProperty property(-1, QStringLiteral("Szín"), TB::TrunkProperty::Text, QString(256, QChar(0x0151)));
             return property.saveToDB(db, QStringLiteral("anna"), error);
         },
         [](const QString&) { return fixed("Description can be at most 255 characters long!"); }},
        {"article search with a NUL",
         [](const QSqlDatabase& db, QString& error) {
             TB::TrunkSearchQuery search(db);
             // The NUL goes into a search term here, so the refusal has to come from a query that
             // writes nothing.
             search.addNamePrefix(QStringLiteral("Gy") + QChar(0));
             QList<QVariantList> rows;
             return search.run(db, rows, error);
         },
         [](const QString&) {
             return fixed("A text contains a NUL character, which the database can neither store nor search for. Remove "
                          "it and try again.");
         }},
        {"user deleted meanwhile",
         [](const QSqlDatabase& db, QString& error) {
             // This user is built in memory and not saved first, so the delete finds no row, just
             // as if another workstation had removed it.
             TB::User ghost(QStringLiteral("ghost"), QString(), QString(), TB::User::RIGHT_QUERY);
             return ghost.deleteFromDB(db, error);
         },
         [](const QString&) { return fixed("The user ghost does not exist; another workstation may have deleted it."); }},
        // Past the record checks, the database's own refusal is still a sentence.
        {"text longer than its column, written directly",
         [](const QSqlDatabase& db, QString& error) {
             // Goes straight to a statement, without a record class that would check the length
             // first.
             TB::Statement insert(db, QStringLiteral("INSERT INTO TVALUTAK (FJEL, FKOD) VALUES (:JEL, :KOD)"));
             insert.bind(QStringLiteral(":JEL"), QString(10000, QLatin1Char('c')))
                 .bind(QStringLiteral(":KOD"), QStringLiteral("XXX"));
             return insert.exec(error);
         },
         [](const QString& driver) {
             // The empty sentence also makes the test expect one stored row for this driver.
             if (driver == QLatin1String("QSQLITE"))
                 return QString(); // SQLite does not hold texts to their declared width
             if (driver == QLatin1String("QMYSQL"))
                 return fixed("A text is longer than its field in the database holds, so nothing was changed. Shorten it and "
                              "try again.");
             // For the remaining drivers the sentence must also give the column's length.
             return fixed("A text is longer than the 100 characters that its field in the database holds, so nothing was "
                          "changed. Shorten it and try again.");
         }},
    };
    return cases;
}

} // namespace

// Texts the database cannot take (a NUL character, more characters than the column holds) and
// rows that are gone: each is refused with a sentence that names the field and its limit, on
// every database, and nothing is written.
class UnstorableInputTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every data row, so no row depends on the globals that an earlier
    // one left.
    void init()
    {
        resetGlobals();
        // The sentences are compared in English: a start-up tested before may have installed the
        // Hungarian texts into this process.
        qDeleteAll(QCoreApplication::instance()->findChildren<QTranslator*>());
        TB::settings.initPropertyCatalogue();
        SharedDatabases::actAs(QStringLiteral("anna"), TB::User::allRights());
    }
    void cleanup() { resetGlobals(); }

    // Makes one row per driver and input, tagged for example "QSQLITE: partner name with a NUL".
    // The row carries the input's index, as the functions themselves are not a column type.
    void refusedWithASentence_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("input");
        for (const QString& driver : TestDatabase::drivers())
            for (int i = 0; i < badInputs().size(); ++i)
                QTest::newRow(qPrintable(driver + QStringLiteral(": ") + QLatin1String(badInputs().at(i).tag))) << driver << i;
    }
    void refusedWithASentence()
    {
        QFETCH(QString, driver);
        QFETCH(int, input);
        // These tables are also the ones counted at the end: an input that writes elsewhere needs
        // its table added here, or its row goes unnoticed.
        const QStringList tables{QStringLiteral("TPARTNEREK"), QStringLiteral("TTULAJERTEK"), QStringLiteral("TTORZS"),
                                 QStringLiteral("TVALUTAK"), QStringLiteral("TTULAJDONSAGOK")};
        if (!SharedDatabases::use(driver, tables))
            return;
        const BadInput& bad = badInputs().at(input);
        QString error;
        const bool stored = bad.attempt(SharedDatabases::db(), error);
        const QString sentence = bad.sentence(driver);
        // The text is compared before the result, so a failure shows the sentence that was
        // actually given.
        QCOMPARE(error, sentence);
        QCOMPARE(stored, sentence.isEmpty());
        int rows = 0;
        for (const QString& table : tables)
            rows += SharedDatabases::value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
        // The count is summed over all the tables, so a refused input that left even a part of its
        // record behind fails here. A stored one, such as the name of 200 characters, must add
        // exactly one row.
        QCOMPARE(rows, stored ? 1 : 0);
    }
};

TB_REGISTER_TEST(UnstorableInputTest)

#include "tst_UnstorableInput.moc"
