/*
 * Gives the settings tests a scratch home with its own ini file and a main database seeded with
 * known master data, and reads the resulting state back as strings that can be compared.
 * useDatabase is the entry point: it makes the home, selects the database, clears the ini file and
 * seeds the tables. The global TB::settings is rebuilt there and points to the QSettings owned by
 * Home, which lives until the application object is destroyed. companyRow, propertyRows,
 * liveSettings and iniFile then show the stored rows, the values in memory and the file.
 */
#include "SettingsFixture.h"

#include "SharedDatabases.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/masterdata/Country.h"
#include "TB/masterdata/PaymentMethod.h"
#include "TB/masterdata/Storage.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/shell/User.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace SettingsFixture {

namespace {
// The order of the members matters: ini is destroyed before home, so QSettings can write its
// pending changes while the directory still exists.
struct Home
{
    ScratchHome home;
    std::unique_ptr<QSettings> ini;
};

// Returns a reference to the pointer itself, so that home() can set it and dropHome() can reset
// it.
Home*& madeHome()
{
    static Home* made = nullptr;
    return made;
}

// Removed while the application object still exists.
void dropHome()
{
    // TB::settings is global and outlives the QSettings it points to, so the pointer is cleared
    // before the delete.
    TB::settings.iniSettings = nullptr;
    delete madeHome();
    madeHome() = nullptr;
}

// Makes the home on the first call and returns the same one afterwards.
Home& home()
{
    Home*& made = madeHome();
    if (!made) {
        // Registered inside the branch, so one home gets one clean-up. Qt runs the routine from
        // the destructor of the application object.
        qAddPostRoutine(dropHome);
        made = new Home;
        made->ini =
            std::make_unique<QSettings>(made->home.path() + QStringLiteral("/.tallowbridge/qttallow.ini"), QSettings::IniFormat);
    }
    return *made;
}

bool fillChoiceLists()
{
    // The tax policy list stands for all five: once it has entries, none of them is filled again.
    if (TB::taxPolicyList.isEmpty()) {
        TB::initTAXPolicyList();
        TB::initPasswordHashAlgirythmList();
        TB::initPasswordHashEncoderList();
        TB::initPasswordSaltMergeFunctionList();
        TB::initSmtpConnectionTypeList();
    }
    if (TB::userRightNames.isEmpty())
        TB::initUserRightNames();
    // There is no failure to report; the result lets useDatabase chain the call with seed().
    return true;
}

// Empties the tables, saves the master data, then loads, fills and stores the company settings.
// The steps depend on each other, as the settings refer to the ids of records saved before them.
// Nothing is committed until the last line, so an early return leaves without commit().
bool seed()
{
    // One transaction: a SQLite file syncs at every commit.
    TB::DBConnection::Transaction transaction(TB::mainDatabase());
    for (const char* table :
         {"TBEALLIT", "TRENDSZERTULAJDONSAGOK", "TPARTNEREK", "TFIZMOD", "TORSZAGOK", "TVALUTAK", "TKOLTSEGHELYEK"})
        if (!exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
            return false;
    QString error;
    // The record is taken by value, so a temporary can be passed and saveToDB still gets an object
    // it may change. A failure is reported with its database error here, and the caller just
    // stops.
    const auto save = [&error](auto record) {
        if (record.saveToDB(TB::mainDatabase(), QStringLiteral("setup"), error))
            return true;
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return false;
    };
    // The first record that fails ends the chain. The records are made with the id -1, so their
    // real ids have to be looked up by name afterwards.
    if (!save(TB::Country(-1, QStringLiteral("Magyarország"), QStringLiteral("HU"))) ||
        !save(TB::Country(-1, QStringLiteral("Németország"), QStringLiteral("DE"))) ||
        !save(TB::Currency(-1, QStringLiteral("Ft"), QStringLiteral("HUF"))) ||
        !save(TB::Currency(-1, QStringLiteral("€"), QStringLiteral("EUR"))) ||
        !save(TB::PaymentMethod(-1, QStringLiteral("Készpénz"), 0, 0)) ||
        !save(TB::PaymentMethod(-1, QStringLiteral("Átutalás"), 8, 0)) || !save(TB::Storage(-1, QStringLiteral("Főraktár"), 1)) ||
        !save(TB::Storage(-1, QStringLiteral("Iroda"), 0)))
        return false;

    // The company record as a first start makes it, then filled the way the dialog accepts.
    TB::settings = TB::Settings(&ini());
    // TBEALLIT was emptied above, so this load finds no company record.
    if (!TB::settings.loadFromDB(TB::mainDatabase(), error)) {
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return false;
    }
    TB::Settings& s = TB::settings;
    s.companyName = QStringLiteral("Kovács és Társa Kft.");
    s.email = QStringLiteral("szamla@tallowbridge.test");
    s.bankAccount = QStringLiteral("11773016-11111018");
    s.taxNumber = QStringLiteral("12345676-2-41");
    s.setCountry(QStringLiteral("Magyarország"));
    s.setCountryCode(QStringLiteral("HU"));
    s.setPostalCode(QStringLiteral("1111"));
    s.setCity(QStringLiteral("Budapest"));
    s.setPublicPlaceName(QStringLiteral("Fő"));
    s.setPublicPlaceType(QStringLiteral("utca"));
    // The id is looked up because it is given when the currency is saved. A name not found would
    // give 0.
    s.defaultCurrency = TB::Currency(idOf(QStringLiteral("TVALUTAK"), QStringLiteral("FKOD"), QStringLiteral("HUF")),
                                     QStringLiteral("Ft"), QStringLiteral("HUF"));
    s.defaultPaymentMethod = QStringLiteral("Átutalás");
    s.defaultPaymentDeadline = 8;
    // The storage and the cost centre come from the same table; the records saved above differ in
    // their last argument, 1 for "Főraktár" and 0 for "Iroda".
    s.defaultStorageId = idOf(QStringLiteral("TKOLTSEGHELYEK"), QStringLiteral("FNEV"), QStringLiteral("Főraktár"));
    s.defaultCostCentreId = idOf(QStringLiteral("TKOLTSEGHELYEK"), QStringLiteral("FNEV"), QStringLiteral("Iroda"));
    s.copies = 2;
    s.setSmtpPassword(QStringLiteral("smtp-secret"));
    if (!s.saveToDB(TB::mainDatabase(), QStringLiteral("setup"), error)) {
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return false;
    }
    // Loading again leaves in memory what the database gives back, not what was assigned above. If
    // that fails, the transaction is not committed.
    return s.loadFromDB(TB::mainDatabase(), error) && transaction.commit();
}
} // namespace

bool useDatabase(const QString& driver)
{
    // Called for its effect: the scratch home has to exist before the database is opened.
    home();
    // The seed empties and fills the tables it needs.
    if (!SharedDatabases::use(driver, {}))
        return false;
    // The user is set before the seeding, which saves records.
    actAs(QStringLiteral("admin"), QStringLiteral("Admin"));
    // clear() alone changes the settings in memory; sync() writes the emptied file, so no key of
    // an earlier test is left in it.
    ini().clear();
    ini().sync();
    // The configuration is static and would otherwise carry over from the test before.
    TB::NAVOnlineCommunicator::setConfiguration(TB::NAVOnlineConfiguration());
    return fillChoiceLists() && seed();
}

QSqlDatabase& db() { return TB::mainDatabase(); }

QSettings& ini() { return *home().ini; }

void actAs(const QString& userId, const QString& rights) { SharedDatabases::actAs(userId, rights); }

namespace {
// Prepares and also runs the query. The values are bound by position, in the order of the question
// marks. A failure of either step fails the test with the statement and the driver's message.
bool prepared(QSqlQuery& query, const QString& sql, const QVariantList& values)
{
    if (!query.prepare(sql)) {
        QTest::qFail(qPrintable(sql + QStringLiteral(": ") + query.lastError().text()), __FILE__, __LINE__);
        return false;
    }
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec()) {
        QTest::qFail(qPrintable(sql + QStringLiteral(": ") + query.lastError().text()), __FILE__, __LINE__);
        return false;
    }
    return true;
}
} // namespace

bool exec(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db());
    return prepared(query, sql, values);
}

// Returns the first column of the first row. No row and a failed query both give an invalid
// QVariant, but the second has also failed the test.
QVariant value(const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db());
    if (!prepared(query, sql, values) || !query.next())
        return QVariant();
    return query.value(0);
}

int idOf(const QString& table, const QString& nameColumn, const QString& name)
{
    // Table and column names cannot be bound as values, so they are put into the text; the name
    // searched for is bound. Without a match the invalid QVariant turns into 0.
    return value(QStringLiteral("SELECT FAZONOSITO FROM %1 WHERE %2 = ?").arg(table, nameColumn), {name}).toInt();
}

// Returns the company row as sorted "NAME=value" texts. Without the stamp FIDO and FUSER are left
// out, so two states that differ in these alone compare equal.
QStringList companyRow(bool withStamp)
{
    QSqlQuery query(db());
    // A missing row is returned as a text of its own, so it shows up in the comparison instead of
    // passing for an empty list.
    if (!query.exec(QStringLiteral("SELECT * FROM TBEALLIT")) || !query.next())
        return {QStringLiteral("<no row: %1>").arg(query.lastError().text())};
    QStringList columns;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        // Upper case makes the names independent of how a driver reports them.
        const QString name = record.fieldName(i).toUpper();
        if (!withStamp && (name == QLatin1String("FIDO") || name == QLatin1String("FUSER")))
            continue;
        const QVariant v = query.value(i);
        // The FSZLAEMBLEMA bytes are shown in hex; as this case comes first, a null there gives an
        // empty text. In other columns null is told apart from an empty value.
        const QString shown = name == QLatin1String("FSZLAEMBLEMA") ? QString::fromLatin1(v.toByteArray().toHex())
                              : v.isNull()                          ? QStringLiteral("<null>")
                                                                    : v.toString();
        columns << name + QLatin1Char('=') + shown;
    }
    columns.sort();
    return columns;
}

// Each row becomes one text with its five columns joined by "|". A failed query returns the error
// as the single entry.
QStringList propertyRows()
{
    QStringList rows;
    QSqlQuery query(db());
    if (!query.exec(QStringLiteral("SELECT FKOD, FNEV, FTIPUS, FSZOVEG, FSZAM FROM TRENDSZERTULAJDONSAGOK")))
        return {query.lastError().text()};
    while (query.next()) {
        QStringList columns;
        for (int i = 0; i < 5; ++i)
            columns << (query.isNull(i) ? QStringLiteral("<null>") : query.value(i).toString());
        rows << columns.join(QLatin1Char('|'));
    }
    // The query has no ORDER BY, so sorting makes the result independent of the order of storage.
    rows.sort();
    return rows;
}

// Shows what TB::settings holds in memory, without reading the database. The fixed values have no
// names, so two lists are compared by position; the properties follow as "id=value".
QStringList liveSettings()
{
    const TB::Settings& s = TB::settings;
    QStringList values{s.companyName,
                       s.phone,
                       s.fax,
                       s.email,
                       s.bankAccount,
                       s.currencyAccount1,
                       s.currencyAccount2,
                       s.currencyAccount3,
                       s.taxNumber,
                       s.taxNumberEU,
                       s.registrationId,
                       QString::number(s.defaultStorageId),
                       QString::number(s.defaultCostCentreId),
                       QString::number(s.defaultPaymentDeadline),
                       s.defaultPaymentMethod,
                       s.defaultInvoiceComment,
                       QString::number(s.defaultCurrency.getId()),
                       QString::number(s.defaultRabat),
                       QString::fromLatin1(s.logo.toHex()),
                       QString::number(s.copies),
                       QString::number(s.singleEntrepreneur),
                       s.getCountry(),
                       s.getCountryCode(),
                       s.getPostalCode(),
                       s.getCity(),
                       s.getPublicPlaceName(),
                       s.getPublicPlaceType()};
    for (const TB::SystemProperty& p : s.propertyList())
        values << p.getId() + QLatin1Char('=') + p.value.toString();
    return values;
}

QByteArray iniFile()
{
    // Pending changes are written first, or the file could be behind the settings in memory. A
    // file that cannot be opened gives the same empty result as an empty one.
    ini().sync();
    QFile file(ini().fileName());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace SettingsFixture
