/*
 * Checks how TB::Settings loads, keeps and saves the company's record and the system properties,
 * using test databases and a home folder made for the test. Most tests take the same path: a
 * Settings object loads, is changed and saved, and then a fresh object or a direct query reads
 * what was stored, so the result does not rest on the saving object's memory. Others cover rights,
 * enciphered secrets, competing saves and the INI file. A save depends on the logged-in user, so
 * that user has to be set before it.
 */
#include "TestPaths.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "KM/SimpleCrypt.h"
#include "SharedDatabases.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/SqlTable.h"
#include "TB/secrets/CipherKeys.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

using TB::Settings;

namespace {
// Gives the first column of the first row as a number, or -1 when the statement fails or finds no
// row. A NULL reads as 0, because QVariant::toInt gives 0 for it.
int count(const QString& sql)
{
    QSqlQuery query(*TB::mainDbConnection.database());
    if (!query.exec(sql) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// One field of the settings by the name the tests give it: a member or a property key.
void setField(Settings& settings, const QString& field, const QString& value)
{
    // Names other than the two members go to setProperty, which returns 0 for a key the catalogue
    // lacks, so a misspelt key in a row is reported here. QVERIFY leaves only this helper; the
    // calling test runs on, already marked as failed.
    if (field == QLatin1String("phone"))
        settings.phone = value;
    else if (field == QLatin1String("fax"))
        settings.fax = value;
    else
        QVERIFY(settings.setProperty(field, value));
}

// The reading side of setField: it takes the same names, so a row can name a member or a property
// key without the test knowing which. Properties come back as text whatever their type.
QString fieldOf(const Settings& settings, const QString& field)
{
    if (field == QLatin1String("phone"))
        return settings.phone;
    if (field == QLatin1String("fax"))
        return settings.fax;
    return settings.getProperty(field).toString();
}

// The company row lives in the first table, the properties in the second, one row for each key.
// The tests with several workstations hand both names to the shared database.
const QStringList settingsTables{QStringLiteral("TBEALLIT"), QStringLiteral("TRENDSZERTULAJDONSAGOK")};

// Like count, but for text. A failed query, or one without a row, gives a marker beginning with
// "<error" instead of an empty string, so it cannot pass where an empty column is expected, and a
// failing comparison prints the cause.
QString text(const QString& sql)
{
    QSqlQuery query(*TB::mainDbConnection.database());
    if (!query.exec(sql) || !query.next())
        return QStringLiteral("<error %1>").arg(query.lastError().text());
    return query.value(0).toString();
}
}

// The environment is made anew for each test function and each data row, so files and settings
// written by one test do not reach the next.
class SettingsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;

private Q_SLOTS:
    // Logs in an administrator, who may save everything. Tests about rights or about several users
    // call actAs again, after loading and before the save they check.
    void init()
    {
        environment = std::make_unique<TestEnvironment>();
        // The saves read the logged-in user's rights.
        SharedDatabases::actAs(QStringLiteral("anna"), QStringLiteral("Admin"));
    }
    // QtTest calls this after a failed check too, so the environment is given up at a known point
    // and not only when the next init replaces it.
    void cleanup() { environment.reset(); }

    // The rows fill the column "driver", which the test fetches, so the same steps run once for
    // each database driver offered.
    void firstLoadWritesCompanyRowAndCatalogue_data() { addDriverRows(); }
    void firstLoadWritesCompanyRowAndCatalogue()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Current);
        MessageRecorder messages;
        // Both tables are emptied so that the load meets a database without settings and has to
        // write the company row and the whole catalogue itself.
        QSqlQuery wipe(*TB::mainDbConnection.database());
        wipe.exec(QStringLiteral("DELETE FROM TBEALLIT"));
        wipe.exec(QStringLiteral("DELETE FROM TRENDSZERTULAJDONSAGOK"));

        Settings settings;
        QVERIFY2(settings.loadFromDB(*TB::mainDbConnection.database()), qPrintable(messages.all()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBEALLIT")), 1);
        QCOMPARE(text(QStringLiteral("SELECT FUSER FROM TBEALLIT")), QStringLiteral("default"));
        QCOMPARE(count(QStringLiteral("SELECT FDEFVALUTA FROM TBEALLIT")), -1);
        // 40 is the size of the property catalogue, the same number that initPropertyCatalogue
        // returns in storeOperations. A property added to the catalogue changes this count, the
        // one after the second load and the one there.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TRENDSZERTULAJDONSAGOK")), 40);
        QCOMPARE(settings.getPasswordAlgorithm(), 6);
        QCOMPARE(settings.getDocumentDeliveryNotePrefix(), QStringLiteral("SL"));
        QCOMPARE(settings.getSmtpPort(), 587);
        QVERIFY(!settings.isDocumentAutoSaveEnabled());

        // A second load adds nothing; a missing key is added back with its default.
        QVERIFY(settings.loadFromDB(*TB::mainDbConnection.database()));
        QSqlQuery drop(*TB::mainDbConnection.database());
        QVERIFY(drop.exec(QStringLiteral("DELETE FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = 'SMTP_PORT'")));
        QVERIFY(settings.loadFromDB(*TB::mainDbConnection.database()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TRENDSZERTULAJDONSAGOK")), 40);
        QVERIFY(messages.messages.isEmpty());
    }

    // A database whose company row is missing gets a new row; its stored properties are read,
    // never overwritten by what this object held before.
    void missingCompanyRowKeepsStoredProperties()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        MessageRecorder messages;
        Settings settings;
        QVERIFY(settings.loadFromDB(*TB::mainDbConnection.database()));
        settings.setSmtpServer(QStringLiteral("mail.example.hu"));
        QString error;
        QVERIFY2(settings.saveToDB(*TB::mainDbConnection.database(), QStringLiteral("anna"), error), qPrintable(error));
        QSqlQuery wipe(*TB::mainDbConnection.database());
        QVERIFY(wipe.exec(QStringLiteral("DELETE FROM TBEALLIT")));

        // This object holds the catalogue's default server, "localhost", while the database holds
        // "mail.example.hu". If the load wrote the object's properties along with the new company
        // row, the stored server would be lost, and both checks below would show it.
        Settings stale;
        stale.initPropertyCatalogue();
        QCOMPARE(stale.getSmtpServer(), QStringLiteral("localhost"));
        QVERIFY(stale.loadFromDB(*TB::mainDbConnection.database()));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBEALLIT")), 1);
        QCOMPARE(text(QStringLiteral("SELECT FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = 'SMTP_SERVER'")),
                 QStringLiteral("mail.example.hu"));
        QCOMPARE(stale.getSmtpServer(), QStringLiteral("mail.example.hu"));
        QVERIFY(messages.messages.isEmpty());
    }

    // A new database stores salted password hashes; a database that holds the setting keeps it.
    void newDatabasesSaltPasswords()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        MessageRecorder messages;
        QSqlQuery wipe(*TB::mainDbConnection.database());
        QVERIFY(wipe.exec(QStringLiteral("DELETE FROM TRENDSZERTULAJDONSAGOK")));
        Settings fresh;
        QVERIFY(fresh.loadFromDB(*TB::mainDbConnection.database()));
        QCOMPARE(fresh.getPasswordUseSalt(), 1u);
        QString salt;
        // The salt comes back through the second argument: 32 characters when salting is on, empty
        // when it is off. The same variable is used again below, so the second call also has to
        // clear what the first one left in it.
        fresh.encodeNewPassword(QStringLiteral("titok"), salt);
        QCOMPARE(salt.size(), 32);

        // Both columns are set, number and text, so that the property reads as switched off
        // whichever of the two the load goes by.
        QVERIFY(wipe.exec(
            QStringLiteral("UPDATE TRENDSZERTULAJDONSAGOK SET FSZAM = 0, FSZOVEG = '0' WHERE FKOD = 'PASSWORD_USE_SALT'")));
        Settings existing;
        QVERIFY(existing.loadFromDB(*TB::mainDbConnection.database()));
        QCOMPARE(existing.getPasswordUseSalt(), 0u);
        existing.encodeNewPassword(QStringLiteral("titok"), salt);
        QCOMPARE(salt, QString());
    }

    void propertyTypesRoundTrip_data() { addDriverRows(); }
    // Saves properties of several types, looks at the columns they were written to, then reads
    // them into a fresh object. The column checks matter for existing databases: a changed stored
    // form could still make the round trip here and yet misread older rows.
    void propertyTypesRoundTrip()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Current);
        MessageRecorder messages;
        QSqlDatabase& sql = *TB::mainDbConnection.database();
        Settings settings;
        QVERIFY(settings.loadFromDB(sql));
        settings.setDocumentAutoSaveEnabled(true);
        settings.setPasswordUseSalt(true);
        settings.setTrackPrices(false);
        settings.setSmtpPort(2525);
        settings.setSmtpConnectionType(SmtpClient::SslConnection);
        // The Ő lies outside Latin-1, so the prefix also shows that the text keeps its characters
        // through each driver.
        settings.setDocumentInvoicePrefix(QStringLiteral("SZ-Ő"));
        settings.setCashAccounting(true);
        QString error;
        QVERIFY2(settings.saveToDB(sql, QStringLiteral("anna"), error), qPrintable(error + messages.all()));

        // Two flags that are both on are stored differently: this one as "true" with the number 0,
        // PASSWORD_USE_SALT as "true" with the number 1. The first can therefore be recognised as
        // on only by its text.
        QCOMPARE(text(QStringLiteral("SELECT FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = 'DOCUMENT_AUTO_SAVE_ENABLED'")),
                 QStringLiteral("true"));
        QCOMPARE(count(QStringLiteral("SELECT FSZAM FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = 'DOCUMENT_AUTO_SAVE_ENABLED'")), 0);
        QCOMPARE(text(QStringLiteral("SELECT FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = 'PASSWORD_USE_SALT'")),
                 QStringLiteral("true"));
        QCOMPARE(count(QStringLiteral("SELECT FSZAM FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = 'PASSWORD_USE_SALT'")), 1);
        QCOMPARE(text(QStringLiteral("SELECT FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = 'TRACK_PRICES'")),
                 QStringLiteral("false"));

        Settings reloaded;
        QVERIFY(reloaded.loadFromDB(sql));
        QVERIFY(reloaded.isDocumentAutoSaveEnabled());
        QCOMPARE(reloaded.getPasswordUseSalt(), 1u);
        QCOMPARE(reloaded.getProperty(TB::PASSWORD_USE_SALT), QVariant(1));
        QVERIFY(!reloaded.isTrackPrices());
        QCOMPARE(reloaded.getSmtpPort(), 2525);
        // The connection type is kept as a number; SslConnection comes back as 1.
        QCOMPARE(reloaded.getSmtpConnectionType(), 1);
        QCOMPARE(reloaded.getDocumentInvoicePrefix(), QStringLiteral("SZ-Ő"));
        QVERIFY(reloaded.isCashAccounting());
    }

    void otherTypesLoadByTheTable_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("number");
        QTest::addColumn<QVariant>("expected");
        // Type 0 and the unknown type 9 both give an unsigned zero: neither the text "abc" nor the
        // number 5 gets through.
        QTest::newRow("undefined") << 0 << QStringLiteral("abc") << 5.0 << QVariant(0u);
        QTest::newRow("unknown type") << 9 << QStringLiteral("abc") << 5.0 << QVariant(0u);
        QTest::newRow("real") << 3 << QStringLiteral("2.5") << 2.5 << QVariant(2.5);
        QTest::newRow("boolean non-zero") << 6 << QStringLiteral("true") << 2.0 << QVariant(true);
        const QDate date(2024, 2, 29);
        // A date's number is the start of that day in local time, in seconds since 1970. For 29
        // February 2024 that is 1709164800 in UTC; another time zone shifts it, which is why the
        // row computes the value instead of writing it down.
        QTest::newRow("date") << 4 << date.toString() << double(date.startOfDay().toSecsSinceEpoch()) << QVariant(date);
    }
    // Calls the conversions directly, without a database, with the three columns of a stored
    // property: type, text and number.
    void otherTypesLoadByTheTable()
    {
        QFETCH(int, type);
        QFETCH(QString, stored);
        QFETCH(double, number);
        QFETCH(QVariant, expected);
        const QVariant value = TB::SystemProperty::fromColumns(type, stored, number);
        QCOMPARE(value, expected);
        // Dates are converted back as well, and the number must be the very one the date was read
        // from.
        if (type == 4) {
            QString text;
            double back = 0;
            TB::SystemProperty::toColumns(type, value, text, back);
            QCOMPARE(back, number);
        }
    }

    // Works on the property list in memory. The return values count the properties affected:
    // setting a key before the catalogue exists changes 0, the first initPropertyCatalogue adds
    // 40, the second adds 0 because every key is already there.
    void storeOperations()
    {
        Settings settings;
        QCOMPARE(settings.setProperty(TB::SMTP_SERVER, QStringLiteral("x")), 0);
        QVERIFY(!settings.getProperty(TB::SMTP_SERVER).isValid());
        QCOMPARE(settings.initPropertyCatalogue(), 40);
        QCOMPARE(settings.initPropertyCatalogue(), 0);
        // Adding a key that is already present, with false as the last argument, changes nothing:
        // the server stays "localhost" and does not become "new".
        QCOMPARE(settings.addProperty(TB::SystemProperty(TB::SMTP_SERVER, QStringLiteral("d"), 1, QStringLiteral("new")), false),
                 0);
        QCOMPARE(settings.getSmtpServer(), QStringLiteral("localhost"));
        QCOMPARE(settings.setProperty(TB::SMTP_SERVER, QStringLiteral("mail.example.hu")), 1);
        QCOMPARE(settings.getSmtpServer(), QStringLiteral("mail.example.hu"));

        // A copy is a snapshot: changing it leaves the original alone, the INI object is shared.
        QSettings ini(environment->home() + QStringLiteral("/x.ini"), QSettings::IniFormat);
        // The object and its copy both point to this QSettings, which is a local variable of the
        // test, so neither of them may delete it.
        settings.iniSettings = &ini;
        settings.companyName = QStringLiteral("Kft");
        Settings copy(settings);
        copy.companyName = QStringLiteral("Bt");
        copy.setSmtpServer(QStringLiteral("other"));
        QCOMPARE(settings.companyName, QStringLiteral("Kft"));
        QCOMPARE(settings.getSmtpServer(), QStringLiteral("mail.example.hu"));
        QCOMPARE(copy.iniSettings, &ini);
    }

    void secretsAreEncipheredAtRest_data() { addDriverRows(); }
    // Follows the secrets through a save. The stored text must not show the password, while a
    // fresh object must read all four secrets back exactly.
    void secretsAreEncipheredAtRest()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Current);
        MessageRecorder messages;
        QSqlDatabase& sql = *TB::mainDbConnection.database();
        Settings settings;
        QVERIFY(settings.loadFromDB(sql));
        settings.setSmtpPassword(QStringLiteral("smtp-jelszó"));
        settings.setNAVOnlineInvoicePwdTechnicalUser(QStringLiteral("tech-pw"));
        settings.setNAVOnlineInvoiceXMLSigningKey(QStringLiteral("ce-8f5e-215119fa7dd621DLMRHRLH2S"));
        settings.setNAVOnlineInvoiceXMLExchangeKey(QStringLiteral("CE8F5E215119FA7D"));
        QString error;
        QVERIFY(settings.saveToDB(sql, QStringLiteral("anna"), error));

        // The key is spelt SMTP_PASWORD, with one S, in the table as in the constant. A query with
        // the usual spelling finds no row, and text() then returns its error marker.
        const QString stored = text(QStringLiteral("SELECT FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = 'SMTP_PASWORD'"));
        QVERIFY(!stored.contains(QStringLiteral("smtp")));
        QVERIFY(!stored.isEmpty());
        Settings reloaded;
        QVERIFY(reloaded.loadFromDB(sql));
        QCOMPARE(reloaded.getSmtpPassword(), QStringLiteral("smtp-jelszó"));
        QCOMPARE(reloaded.getNAVOnlineInvoicePwdTechnicalUser(), QStringLiteral("tech-pw"));
        QCOMPARE(reloaded.getNAVOnlineInvoiceXMLSigningKey(), QStringLiteral("ce-8f5e-215119fa7dd621DLMRHRLH2S"));
        QCOMPARE(reloaded.getNAVOnlineInvoiceXMLExchangeKey(), QStringLiteral("CE8F5E215119FA7D"));

        // Values kept in clear by older data are still read, and enciphered by the next save.
        QSqlQuery plain(sql);
        QVERIFY(
            plain.exec(QStringLiteral("UPDATE TRENDSZERTULAJDONSAGOK SET FSZOVEG = 'old-plain' WHERE FKOD = 'SMTP_PASWORD'")));
        QVERIFY(reloaded.loadFromDB(sql));
        QCOMPARE(reloaded.getSmtpPassword(), QStringLiteral("old-plain"));
        // The setter gets the value just read, so the password itself stays the same. Only its
        // stored form changes, which the query after the save confirms.
        reloaded.setSmtpPassword(reloaded.getSmtpPassword());
        QVERIFY(reloaded.saveToDB(sql, QStringLiteral("anna"), error));
        QVERIFY(text(QStringLiteral("SELECT FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = 'SMTP_PASWORD'")) !=
                QStringLiteral("old-plain"));
        QCOMPARE(reloaded.getSmtpPassword(), QStringLiteral("old-plain"));

        // A password of blanks alone counts as none: the property itself becomes empty, and no
        // enciphered blanks are kept.
        reloaded.setSmtpPassword(QStringLiteral("   "));
        QVERIFY(reloaded.getProperty(TB::SMTP_PASWORD).toString().isEmpty());
        QVERIFY(reloaded.getSmtpPassword().isEmpty());

        // The key file is private to its owner.
        QCOMPARE(QFileInfo(TB::cipherKeyFile()).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }

    // Each service of the tax authority has its own technical user and keys, side by side: the
    // set a database held before belongs to the service it names, the other set to the other
    // service. Each secret is stored enciphered under its own key, and reads back for its service
    // only; the digest of a service's access moves with any of its parts and the company's tax
    // number, never with the other service's.
    void accessOfEachService_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("firstSetService"); // as stored; empty: the default
        QTest::addColumn<bool>("firstSetIsTest");
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::addRow("%s: default", qPrintable(driver)) << driver << QString() << false;
            QTest::addRow("%s: held in test mode", qPrintable(driver)) << driver << "TEST" << true;
        }
    }
    // Fills the access of both services, saves, and checks the fresh object in three ways: which
    // key each part is stored under, what each service reads back, and what its digest depends on.
    // The last step works on the table directly. In the bool used throughout, true means the test
    // service.
    void accessOfEachService()
    {
        using Part = Settings::CredentialPart;
        QFETCH(QString, driver);
        QFETCH(QString, firstSetService);
        QFETCH(bool, firstSetIsTest);
        TB_TEST_DATABASE(db, driver, Current);
        QSqlDatabase& sql = *TB::mainDbConnection.database();
        Settings settings;
        QVERIFY(settings.loadFromDB(sql));
        // An empty name leaves the value that the load has set, and with it the first set of keys
        // belongs to the service that is not the test one.
        if (!firstSetService.isEmpty())
            QVERIFY(settings.setProperty(TB::NAV_ONLINE_INVOICE_CREDENTIALS_SERVICE, firstSetService));
        const QList<Part> parts{Part::TechnicalUser, Part::Password, Part::SigningKey, Part::ExchangeKey};
        // The prefix depends on the service and the number on the part, so the eight values all
        // differ and one read from the wrong place cannot match.
        const auto value = [](bool test, Part part) {
            return (test ? QStringLiteral("teszt-") : QStringLiteral("éles-")) + QString::number(int(part));
        };
        for (const bool test : {false, true})
            for (const Part part : parts)
                settings.setReportingCredential(test, part, value(test, part));
        QString error;
        QVERIFY2(settings.saveToDB(sql, QStringLiteral("anna"), error), qPrintable(error));
        Settings reloaded;
        QVERIFY(reloaded.loadFromDB(sql));
        for (const bool test : {false, true}) {
            // With "TEST" stored, the test service uses the keys without a suffix and the other
            // service those ending in _2. With the default it is the other way round.
            const bool first = test == firstSetIsTest;
            QCOMPARE(reloaded.credentialKey(test, Part::TechnicalUser),
                     first ? TB::NAV_ONLINE_INVOICE_TECHNICAL_USER : TB::NAV_ONLINE_INVOICE_TECHNICAL_USER_2);
            QCOMPARE(reloaded.credentialKey(test, Part::ExchangeKey),
                     first ? TB::NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY : TB::NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY_2);
            for (const Part part : parts) {
                QCOMPARE(reloaded.reportingCredential(test, part), value(test, part));
                // Secrets at rest are enciphered.
                if (part != Part::TechnicalUser)
                    QVERIFY(!text(QStringLiteral("SELECT FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = '%1'")
                                      .arg(reloaded.credentialKey(test, part)))
                                 .contains(value(test, part)));
            }
            QVERIFY(reloaded.reportingCredentialError(test).isEmpty());
        }
        // This getter takes no service. It gives the user of the first set, so in the "TEST" row
        // it returns the test service's user.
        QCOMPARE(reloaded.getNAVOnlineInvoiceTechnicalUser(), value(firstSetIsTest, Part::TechnicalUser));

        for (const bool test : {false, true}) {
            for (const Part part : parts) {
                // Each round changes a single part on a new copy, eight rounds in all. That
                // service's digest must move and the other one's must stay, so a part left out of
                // the digest, or mixed into the wrong one, fails here.
                Settings changed(reloaded);
                changed.setReportingCredential(test, part, value(test, part) + QStringLiteral("x"));
                QVERIFY(changed.reportingAccessDigest(test) != reloaded.reportingAccessDigest(test));
                QCOMPARE(changed.reportingAccessDigest(!test), reloaded.reportingAccessDigest(!test));
            }
        }
        Settings moved(reloaded);
        moved.taxNumber = QStringLiteral("87654321-2-41");
        QVERIFY(moved.reportingAccessDigest(false) != reloaded.reportingAccessDigest(false));
        // A secret moved into the other service's place is refused there.
        QSqlQuery copy(sql);
        // The copy is made in SQL because the setter would encipher the value for its new place.
        // Now the row of the test service holds text enciphered for the other service's password,
        // which must read as empty and leave an error naming the test service.
        QVERIFY(copy.exec(QStringLiteral("UPDATE TRENDSZERTULAJDONSAGOK SET FSZOVEG = (SELECT T.FSZOVEG FROM "
                                         "TRENDSZERTULAJDONSAGOK T WHERE T.FKOD = '%1') WHERE FKOD = '%2'")
                              .arg(reloaded.credentialKey(false, Part::Password), reloaded.credentialKey(true, Part::Password))));
        QVERIFY(reloaded.loadFromDB(sql));
        QVERIFY(reloaded.reportingCredential(true, Part::Password).isEmpty());
        QVERIFY2(reloaded.reportingCredentialError(true).contains(QLatin1String("of the test service")),
                 qPrintable(reloaded.reportingCredentialError(true)));
    }

    void companyRecordRoundTrip_data() { addDriverRows(); }
    // Takes the company's own fields through a save and a load: plain members, values behind
    // setters, the default currency and the logo.
    void companyRecordRoundTrip()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Current);
        MessageRecorder messages;
        QSqlDatabase& sql = *TB::mainDbConnection.database();
        QSqlQuery currency(sql);
        QVERIFY2(currency.exec(QStringLiteral("INSERT INTO TVALUTAK (FJEL, FKOD, FUSER) VALUES ('Ft', 'HUF', 'x')")),
                 qPrintable(currency.lastError().text()));
        // The database assigns the currency's number, so it is read back by code before the
        // settings can refer to it.
        QVERIFY(currency.exec(QStringLiteral("SELECT FAZONOSITO FROM TVALUTAK WHERE FKOD = 'HUF'")) && currency.next());
        const int hufId = currency.value(0).toInt();
        // Ends the SELECT, which would otherwise stay active on the connection while the settings
        // are loaded and saved.
        currency.finish();

        Settings settings;
        QVERIFY(settings.loadFromDB(sql));
        settings.companyName = QStringLiteral("Példa Kft.");
        settings.setCity(QStringLiteral("Győr"));
        settings.setPublicPlaceName(QStringLiteral("Fő"));
        settings.setPublicPlaceType(QStringLiteral("utca"));
        settings.setDoor(QStringLiteral("3"));
        settings.taxNumber = QStringLiteral("12345678-2-08");
        settings.defaultCurrency = TB::Currency(hufId, QStringLiteral("Ft"), QStringLiteral("HUF"));
        settings.defaultRabat = 2.5;
        settings.copies = 2;
        settings.setSingleEntrepreneur(true);
        settings.logo = QByteArray("\x89PNG\r\n\x1a\n\0\0binary", 20);
        QString error;
        QVERIFY2(settings.saveToDB(sql, QStringLiteral("anna"), error), qPrintable(error));
        // The load had already written a company row; the save has to update that one and not add
        // a second.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TBEALLIT")), 1);
        QCOMPARE(count(QStringLiteral("SELECT FEGYENIVALLALKOZO FROM TBEALLIT")), 1);

        Settings reloaded;
        QVERIFY(reloaded.loadFromDB(sql));
        QCOMPARE(reloaded.companyName, QStringLiteral("Példa Kft."));
        QCOMPARE(reloaded.getCity(), QStringLiteral("Győr"));
        QCOMPARE(reloaded.getPublicPlaceType(), QStringLiteral("utca"));
        QCOMPARE(reloaded.getDoor(), QStringLiteral("3"));
        QCOMPARE(reloaded.defaultCurrency.getCode(), QStringLiteral("HUF"));
        QCOMPARE(reloaded.defaultRabat, 2.5);
        QCOMPARE(reloaded.copies, 2);
        QVERIFY(reloaded.isSingleEntrepreneur());
        QCOMPARE(reloaded.logo, settings.logo);

        // A default currency that no longer exists leaves the loaded one as it was.
        QSqlQuery gone(sql);
        QVERIFY(gone.exec(QStringLiteral("DELETE FROM TVALUTAK")));
        // EUR exists only in this object. The company row still refers to the deleted HUF, so the
        // load finds no currency for it and must leave EUR in place.
        reloaded.defaultCurrency = TB::Currency(99, QStringLiteral("€"), QStringLiteral("EUR"));
        QVERIFY(reloaded.loadFromDB(sql));
        QCOMPARE(reloaded.defaultCurrency.getCode(), QStringLiteral("EUR"));
    }

    // The access to the tax authority and the mail server are an administrator's: a save that
    // changes one of them for anybody else is refused whole, nothing written. The settings are
    // saved by an administrator or a user who makes documents, whoever calls the save: both of
    // its forms read the logged-in user.
    void administratorKeys_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("namingKeys"); // the form that names the properties to write
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("refusal");
        const QString adminOnly = QStringLiteral("Only an administrator may change the password security, the access to the "
                                                 "tax authority and the mail server. Nothing was saved.");
        const QString noRight = QStringLiteral("Saving the settings needs the right \"Administrator\" or \"Create "
                                               "Documents\", which the logged-in user does not have. Nothing was saved.");
        // Each of these 15 keys gets two rows, one refused for a user with the right "Documents"
        // and one stored for an administrator. A new key that only an administrator may change
        // belongs in this list.
        const QStringList credentials{TB::NAV_ONLINE_INVOICE_TECHNICAL_USER,
                                      TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER,
                                      TB::NAV_ONLINE_INVOICE_XML_SIGNING_KEY,
                                      TB::NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY,
                                      TB::NAV_ONLINE_INVOICE_TECHNICAL_USER_2,
                                      TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER_2,
                                      TB::NAV_ONLINE_INVOICE_XML_SIGNING_KEY_2,
                                      TB::NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY_2,
                                      TB::NAV_ONLINE_INVOICE_CREDENTIALS_SERVICE,
                                      TB::SMTP_SERVER,
                                      TB::SMTP_USERNAME,
                                      TB::SMTP_PASWORD,
                                      TB::SMTP_PORT,
                                      TB::SMTP_CONNECTION_TYPE,
                                      TB::SMTP_MAIL_COPY};
        const QString admin = QStringLiteral("Admin");
        const QString documents = QStringLiteral("Documents");
        for (const QString& key : credentials) {
            QTest::addRow("%s, other user", qPrintable(key)) << QStringList{key} << documents << true << false << adminOnly;
            QTest::addRow("%s, administrator", qPrintable(key)) << QStringList{key} << admin << true << true << QString();
        }
        QTest::newRow("invoice prefix, other user")
            << QStringList{TB::DOCUMENT_INVOICE_PREFIX} << documents << true << true << QString();
        // One forbidden key is enough to refuse the save, and the invoice prefix, which this user
        // may change alone, is not written either.
        QTest::newRow("prefix and SMTP server, other user")
            << QStringList{TB::DOCUMENT_INVOICE_PREFIX, TB::SMTP_SERVER} << documents << true << false << adminOnly;
        QTest::newRow("SMTP server, other user, whole save")
            << QStringList{TB::SMTP_SERVER} << documents << false << false << adminOnly;
        QTest::newRow("SMTP server, administrator, whole save")
            << QStringList{TB::SMTP_SERVER} << admin << false << true << QString();
        // Rows without keys change only the company's name. They show which rights allow a save at
        // all, apart from the keys reserved for administrators.
        QTest::newRow("company only, other user, whole save") << QStringList() << documents << false << true << QString();
        QTest::newRow("company only, query user") << QStringList() << QStringLiteral("QueryStorage") << true << false << noRight;
        QTest::newRow("company only, query user, whole save")
            << QStringList() << QStringLiteral("QueryStorage") << false << false << noRight;
        QTest::newRow("nobody logged in, whole save") << QStringList() << QString() << false << false << noRight;
    }
    // The object is edited as a copy of the stored one, so the two differ by the row's changes
    // alone. The save then runs as the row's user, and a fresh load decides whether everything or
    // nothing was written.
    void administratorKeys()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, rights);
        QFETCH(bool, namingKeys);
        QFETCH(bool, saved);
        QFETCH(QString, refusal);
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        MessageRecorder messages;
        QSqlDatabase& sql = *TB::mainDbConnection.database();
        Settings stored;
        QVERIFY(stored.loadFromDB(sql));
        Settings edited(stored);
        edited.companyName = QStringLiteral("Changed Kft.");
        // A value of the property's own type that differs from the stored one.
        for (const QString& key : keys) {
            const QVariant before = stored.getProperty(key);
            // Text gets an "x" added and anything else goes up by one as a number, so an SMTP port
            // of 587 becomes 588. The value has to differ, since an unchanged property would not
            // be listed by changedPropertyKeys.
            const QVariant after = before.typeId() == QMetaType::QString ? QVariant(before.toString() + QStringLiteral("x"))
                                                                         : QVariant(before.toInt() + 1);
            QCOMPARE(edited.setProperty(key, after), 1);
        }
        // The lists are compared in order too, so a row with several keys must name them in the
        // order in which changedPropertyKeys gives them.
        QCOMPARE(edited.changedPropertyKeys(stored), keys);
        // The login changes only here, after the load. Empty rights go with an empty user name and
        // stand for nobody logged in.
        SharedDatabases::actAs(rights.isEmpty() ? QString() : QStringLiteral("anna"), rights);
        QString error;
        // The name handed over is "anna" in every row, even when nobody is logged in. A refusal
        // there shows that the rights come from the login and not from this argument.
        QCOMPARE(namingKeys ? edited.saveToDB(sql, QStringLiteral("anna"), keys, error)
                            : edited.saveToDB(sql, QStringLiteral("anna"), error),
                 saved);
        Settings reloaded;
        QVERIFY(reloaded.loadFromDB(sql));
        // The company's name is changed in every row, so a refused save that had still written the
        // company row would be noticed here.
        QCOMPARE(reloaded.companyName, saved ? edited.companyName : stored.companyName);
        QCOMPARE(reloaded.changedPropertyKeys(saved ? edited : stored), QStringList());
        QCOMPARE(error, refusal);
        // The refusal reaches the caller through the error text alone; no message is shown by the
        // save itself.
        QVERIFY(messages.messages.isEmpty());
    }

    // Two workstations save the settings, each onto what it read before the other saved: a field
    // changed on both to different values refuses the later save with who saved and when, and
    // nothing of it is written; different fields, or the same value, are both stored.
    void savedOnTwoWorkstations_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("fieldThere");
        QTest::addColumn<QString>("fieldHere");
        QTest::addColumn<QString>("valueHere");
        QTest::addColumn<bool>("refused");
        const QString prefix = TB::DOCUMENT_INVOICE_PREFIX;
        for (const QString& driver : TestDatabase::drivers()) {
            // Starts a row with its driver and returns it, so the remaining columns can be
            // streamed after the call. The plain literals are stored as QString, which is what the
            // columns expect.
            const auto row = [&driver](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", qPrintable(driver), name) << driver;
            };
            // In this row the other workstation stores a number ending in 0002 and this one then
            // tries 0001, which is refused. In the next row both write 0002, so there is nothing
            // to disagree about.
            row("same field") << "phone"
                              << "phone"
                              << "+36 1 555 0001" << true;
            row("same value") << "phone"
                              << "phone"
                              << "+36 1 555 0002" << false;
            row("different fields") << "phone"
                                    << "fax"
                                    << "+36 1 555 0001" << false;
            row("same property") << prefix << prefix << "SZ-A" << true;
            row("field and property") << "phone" << prefix << "SZ-A" << false;
        }
    }
    // The order is the point of the test: both objects load first, then bea saves through the
    // second connection, then anna saves from the older state. Loading "here" any later would show
    // it bea's change and leave no conflict.
    void savedOnTwoWorkstations()
    {
        QFETCH(QString, driver);
        QFETCH(QString, fieldThere);
        QFETCH(QString, fieldHere);
        QFETCH(QString, valueHere);
        QFETCH(bool, refused);
        TB_SHARED_DATABASE(db, driver, settingsTables);
        MessageRecorder messages;
        QString error;
        Settings here;
        QVERIFY2(here.loadFromDB(TB::mainDatabase(), error), qPrintable(error));
        // A second connection in the same process plays the other workstation. It needs a name of
        // its own, because Qt tells connections apart by name.
        TB::DBConnection otherWorkstation;
        QVERIFY2(otherWorkstation.open(db->driver, db->host, db->port, db->name, db->user, db->password,
                                       QStringLiteral("settingsThere"), error),
                 qPrintable(error));
        Settings there;
        QVERIFY2(there.loadFromDB(*otherWorkstation.database(), error), qPrintable(error));

        const QString valueThere =
            fieldThere == TB::DOCUMENT_INVOICE_PREFIX ? QStringLiteral("SZ-B") : QStringLiteral("+36 1 555 0002");
        // Normally the other workstation writes a value different from the one written here. Only
        // when both write the same field and no refusal is expected does it take this side's
        // value.
        const QString valueThereAs = fieldThere == fieldHere && !refused ? valueHere : valueThere;
        {
            // The refusal quotes the time of bea's save, so that save runs on a fixed clock. The
            // replacement is confined to this block, and anna's save below does not use it.
            ScopedSeam<std::function<QDateTime()>> clock(&TB::Seams::clock, []() { return SharedDatabases::stampTime(); });
            SharedDatabases::actAs(QStringLiteral("bea"), QStringLiteral("Documents"));
            setField(there, fieldThere, valueThereAs);
            QVERIFY2(there.saveToDB(*otherWorkstation.database(), QStringLiteral("bea"), error), qPrintable(error));
        }
        // The right "Documents" is enough for both users, since phone, fax and invoice prefix are
        // not among the keys reserved for administrators.
        SharedDatabases::actAs(QStringLiteral("anna"), QStringLiteral("Documents"));
        setField(here, fieldHere, valueHere);
        // A change that conflicts with nothing. When the phone or prefix is refused, this address
        // must be missing from the database too, which the check on stored.email shows.
        here.email = QStringLiteral("anna@tallowbridge.test");
        // The flag tells the caller that a save failed because of somebody else's change; it has
        // to stay false when the save succeeds.
        bool changedElsewhere = false;
        QCOMPARE(here.saveToDB(TB::mainDatabase(), QStringLiteral("anna"), error, &changedElsewhere), !refused);
        QCOMPARE(changedElsewhere, refused);
        QCOMPARE(error, refused ? QStringLiteral("bea changed this record at 2024.03.15. 10:30:00, after you had opened it, so "
                                                 "your changes were not saved.")
                                : QString());
        // A refused save has to end its transaction as well, or later work on the main connection
        // would run inside it.
        QVERIFY(!TB::mainDbConnection.inTransaction());

        Settings stored;
        QVERIFY2(stored.loadFromDB(TB::mainDatabase(), error), qPrintable(error));
        // With different fields, and after a refusal, bea's value is the stored one. With the same
        // field accepted, the value is the one both wrote.
        QCOMPARE(fieldOf(stored, fieldThere), fieldThere == fieldHere && !refused ? valueHere : valueThere);
        if (!refused)
            QCOMPARE(fieldOf(stored, fieldHere), valueHere);
        QCOMPARE(stored.email, refused ? QString() : here.email);
        // FUSER names the user of the last save that was written, so after a refusal it is still
        // bea.
        QCOMPARE(text(QStringLiteral("SELECT FUSER FROM TBEALLIT")), refused ? QStringLiteral("bea") : QStringLiteral("anna"));
        // Saved, the object holds what is stored, the other workstation's change too.
        if (!refused)
            QCOMPARE(fieldOf(here, fieldThere), fieldOf(stored, fieldThere));
        QVERIFY(messages.messages.isEmpty());
    }

    // Workstations that save the same field at the same moment: one is stored, the other refused
    // with the first one's name; different fields at once are both stored.
    void savedAtOnce_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("otherField");
        // SQLite is left out of the rows below, so with a single driver there would be none.
        // Skipping states the reason instead.
        if (TestDatabase::drivers().size() < 2)
            QSKIP("no database server runs");
        for (const QString& driver : TestDatabase::drivers()) {
            if (driver == QLatin1String("QSQLITE"))
                continue;
            QTest::addRow("%s, same field", qPrintable(driver)) << driver << "phone";
            QTest::addRow("%s, different fields", qPrintable(driver)) << driver << "fax";
        }
    }
    // Which of the two saves comes first is not fixed, so with the same field the test accepts
    // either winner and checks that everything else agrees with it.
    void savedAtOnce()
    {
        QFETCH(QString, driver);
        QFETCH(QString, otherField);
        TB_SHARED_DATABASE(db, driver, settingsTables);
        // This load writes any missing company row and properties before the two savers start, so
        // they compete only over the fields being tested.
        Settings made;
        QString error;
        QVERIFY2(made.loadFromDB(TB::mainDatabase(), error), qPrintable(error));
        // Each entry gives the kind of action, the user, the field and the value. The answers come
        // back in the order of the entries: the first is bea's, the second cecil's.
        const QStringList answers =
            actAtOnce(*db, {{QStringLiteral("settings"), QStringLiteral("bea"), QStringLiteral("phone"), QStringLiteral("1")},
                            {QStringLiteral("settings"), QStringLiteral("cecil"), otherField, QStringLiteral("2")}});
        QCOMPARE(answers.size(), 2);
        Settings stored;
        QVERIFY2(stored.loadFromDB(TB::mainDatabase(), error), qPrintable(error));
        if (otherField != QLatin1String("phone")) {
            QCOMPARE(answers, (QStringList{QStringLiteral("ok"), QStringLiteral("ok")}));
            QCOMPARE(stored.phone, QStringLiteral("1"));
            QCOMPARE(stored.fax, QStringLiteral("2"));
            return;
        }
        // Exactly one "ok" is required. If it stands at index 0, bea won: answer 1 must begin with
        // "refused: bea changed this record at ", the stored phone must be "1" and FUSER must name
        // bea. At index 1 the same holds for cecil and "2".
        const int saved = answers.indexOf(QStringLiteral("ok"));
        QVERIFY2(saved >= 0 && answers.count(QStringLiteral("ok")) == 1, qPrintable(answers.join(QLatin1Char('|'))));
        const QString winner = saved == 0 ? QStringLiteral("bea") : QStringLiteral("cecil");
        QVERIFY2(
            answers.at(1 - saved).startsWith(QStringLiteral("refused: ") + winner + QStringLiteral(" changed this record at ")),
            qPrintable(answers.at(1 - saved)));
        QCOMPARE(stored.phone, saved == 0 ? QStringLiteral("1") : QStringLiteral("2"));
        QCOMPARE(text(QStringLiteral("SELECT FUSER FROM TBEALLIT")), winner);
    }

    // A save writes two tables, and a failure in the properties must also undo the company row.
    // The changed name and prefix give the save something to write in each.
    void failedPropertySaveRollsBackCompanyRow()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        MessageRecorder messages;
        QSqlDatabase& sql = *TB::mainDbConnection.database();
        Settings settings;
        QVERIFY(settings.loadFromDB(sql));
        QSqlQuery sabotage(sql);
        // The trigger makes each update of the property table fail. RAISE is SQLite's own syntax,
        // which ties this test to the QSQLITE driver.
        QVERIFY(sabotage.exec(QStringLiteral("CREATE TRIGGER NOPROPS BEFORE UPDATE ON TRENDSZERTULAJDONSAGOK "
                                             "BEGIN SELECT RAISE(ABORT, 'properties are read-only'); END")));
        settings.companyName = QStringLiteral("Changed Kft.");
        settings.setDocumentInvoicePrefix(QStringLiteral("SZ"));
        QString error;
        QVERIFY(!settings.saveToDB(sql, QStringLiteral("anna"), error));
        QVERIFY(messages.contains(QStringLiteral("SystemPropertyList.saveToDB:\nproperties are read-only")));
        // The company's name was empty before the save and has to be empty again. text() would
        // return its marker if the query itself failed, so an empty result really comes from the
        // row.
        QCOMPARE(text(QStringLiteral("SELECT FCEGNEV FROM TBEALLIT")), QString());
        QVERIFY(!TB::mainDbConnection.inTransaction());
    }

    // Covers the values kept in the INI file, which need no database. The file is new, so the
    // first checks show what the getters give when nothing is stored.
    void iniAccessors()
    {
        QSettings ini(environment->home() + QStringLiteral("/a.ini"), QSettings::IniFormat);
        Settings settings(&ini);
        QCOMPARE(settings.getExportColumns(QStringLiteral("Search")), QString());
        QVERIFY(!settings.isLoggingAllowed());
        QVERIFY(!settings.isDocumentEditorTableViewEditable());
        // The mail templates that the build lays beside the program.
        QCOMPARE(settings.getMailTemplateDir(), TestPaths::runtimeDir() + QStringLiteral("/templates/mail/"));

        const QString existing = environment->home();
        // Read before a folder is set, this is the folder the getter falls back to; the last check
        // on the folder compares with it.
        const QString fallback = settings.getDocumentAutoSaveDir();
        settings.setDocumentAutoSaveDir(existing);
        QCOMPARE(settings.getDocumentAutoSaveDir(), existing);
        // Setting a folder that does not exist is ignored, and the earlier one stays in force.
        settings.setDocumentAutoSaveDir(existing + QStringLiteral("/missing"));
        QCOMPARE(settings.getDocumentAutoSaveDir(), existing);
        // The folder exists when it is set and is gone when it is read. The getter notices this
        // and gives the fallback, not the folder set before it.
        QDir(existing).mkdir(QStringLiteral("docs"));
        settings.setDocumentAutoSaveDir(existing + QStringLiteral("/docs"));
        QDir(existing).rmdir(QStringLiteral("docs"));
        QCOMPARE(settings.getDocumentAutoSaveDir(), fallback);

        settings.setLoggingAllowed(true);
        settings.setExportColumns(QStringLiteral("Search"), QStringLiteral("1;2"));
        QVERIFY(settings.isLoggingAllowed());
        QCOMPARE(settings.getExportColumns(QStringLiteral("Search")), QStringLiteral("1;2"));
    }

    // getSettingsDir creates the folder if needed and gives its path with a closing slash, so file
    // names can be appended directly. The group and others may not read it, and others may not
    // enter it.
    void settingsFolderIsPrivate()
    {
        const QString folder = Settings::getSettingsDir();
        QCOMPARE(folder, environment->home() + QStringLiteral("/.tallowbridge/"));
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther), QFile::Permissions());
    }

    // The number is cut to its first part only when it has two dashes: "12345678-2-08" gives
    // "12345678", while "1234-5678" comes back whole. Two dashes with nothing before them give an
    // empty text.
    void taxpayerId_data()
    {
        QTest::addColumn<QString>("taxNumber");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three parts") << QStringLiteral("12345678-2-08") << QStringLiteral("12345678");
        QTest::newRow("no dash") << QStringLiteral("12345678") << QStringLiteral("12345678");
        QTest::newRow("one dash") << QStringLiteral("1234-5678") << QStringLiteral("1234-5678");
        QTest::newRow("empty parts") << QStringLiteral("--") << QString();
    }
    void taxpayerId()
    {
        QFETCH(QString, taxNumber);
        QFETCH(QString, expected);
        QCOMPARE(Settings::getTaxpayerId(taxNumber), expected);
    }

    // Loads a logo from three sources: a buffer without data, a missing file and a real picture.
    // The first two must return false.
    void logo()
    {
        Settings settings;
        QBuffer empty;
        QVERIFY(!settings.loadLogo(empty));
        QFile missing(environment->home() + QStringLiteral("/nope.png"));
        // A known value is put in first to show that a failed load leaves the logo the object
        // already had.
        settings.logo = "keep";
        QVERIFY(!settings.loadLogo(missing));
        QCOMPARE(settings.logo, QByteArray("keep"));
        QFile icon(TestPaths::sourceDir() + QStringLiteral("/icons/tallowbridge.png"));
        // The file is passed unopened, so loadLogo opens it itself. Reading it back as a pixmap 32
        // pixels wide shows that the stored bytes are still a picture.
        QVERIFY(settings.loadLogo(icon));
        QPixmap pixmap;
        QVERIFY(settings.getLogo(pixmap));
        QCOMPARE(pixmap.width(), 32);
    }
};

TB_REGISTER_TEST(SettingsTest)

#include "tst_Settings.moc"
