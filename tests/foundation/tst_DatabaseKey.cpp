#include "TestRegistry.h"
#include "TestSupport.h"

#include "SharedDatabases.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/secrets/CipherKeys.h"
#include "TB/secrets/DatabaseKey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QtTest>

using TB::Settings;

namespace {
const QStringList companyTables{QStringLiteral("TBEALLIT"), QStringLiteral("TRENDSZERTULAJDONSAGOK")};
// A secret a later version keeps among the properties: starting afresh empties whatever is
// stored under the lost key.
const QString kLaterSecret = QStringLiteral("LATER_VERSION_SECRET");

const QString kAdminOnly = QStringLiteral("Only an administrator may change the password security, the access to the tax "
                                          "authority and the mail server. Nothing was saved.");
const QString kNotBySave = QStringLiteral("The key of the stored passwords and keys is replaced only by an administrator "
                                          "starting afresh with a new key. Nothing was saved.");
const QString kTakenMeanwhile = QStringLiteral("Another workstation has meanwhile chosen the key of the stored passwords and "
                                               "keys of the database. Nothing was saved: enter the passwords and keys again.");
const QString kReplacedMeanwhile = QStringLiteral("Another workstation has meanwhile changed the key of the stored passwords "
                                                  "and keys of the database. Nothing was changed here.");

QString stored(const QString& key)
{
    return SharedDatabases::value(QStringLiteral("SELECT FSZOVEG FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = ?"), {key}).toString();
}

TB::DatabaseKeyRecord namedKey() { return TB::DatabaseKeyRecord::parse(stored(TB::SECRETS_KEY)); }

QStringList keyFiles(const QString& folder)
{
    QStringList files = QDir(folder).entryList({QStringLiteral("databasekey-*.key")}, QDir::Files);
    files.sort();
    return files;
}

QStringList keyFiles() { return keyFiles(QFileInfo(TB::cipherKeyFile()).path()); }

QString keyFileName(const TB::DatabaseKeyRecord& record) { return QFileInfo(TB::databaseKeyFile(record.fingerprint)).fileName(); }

bool ownerOnly(const QString& path) { return (QFile::permissions(path) & kModeBits) == (QFile::ReadOwner | QFile::WriteOwner); }

// The access of the service whose set is not the first one (the keys ending in _2), its secrets
// beginning with prefix.
void setOtherServiceAccess(Settings& settings, const QString& prefix)
{
    using Part = Settings::CredentialPart;
    const bool test = settings.credentialKey(true, Part::Password) == TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER_2;
    settings.setReportingCredential(test, Part::TechnicalUser, QStringLiteral("other technical"));
    settings.setReportingCredential(test, Part::Password, prefix + QStringLiteral(" jelszó 2"));
    settings.setReportingCredential(test, Part::SigningKey, prefix + QStringLiteral(" aláíró 2"));
    settings.setReportingCredential(test, Part::ExchangeKey, prefix + QStringLiteral(" csere 2"));
}

// The database's secrets as an administrator stores them, the SMTP password left in clear as an
// older version kept it; and a secret of a later version under the same key.
void storeSecrets()
{
    SharedDatabases::actAs(QStringLiteral("anna"), QStringLiteral("Admin"));
    Settings settings;
    QString error;
    QVERIFY2(settings.loadFromDB(SharedDatabases::db(), error), qPrintable(error));
    settings.setNAVOnlineInvoiceTechnicalUser(QStringLiteral("technical"));
    settings.setNAVOnlineInvoicePwdTechnicalUser(QStringLiteral("régi jelszó"));
    settings.setNAVOnlineInvoiceXMLSigningKey(QStringLiteral("régi aláíró"));
    settings.setNAVOnlineInvoiceXMLExchangeKey(QStringLiteral("régi csere"));
    setOtherServiceAccess(settings, QStringLiteral("régi"));
    QVERIFY2(settings.saveToDB(SharedDatabases::db(), QStringLiteral("anna"), error), qPrintable(error));
    QVERIFY(SharedDatabases::exec(QStringLiteral("UPDATE TRENDSZERTULAJDONSAGOK SET FSZOVEG = ? WHERE FKOD = ?"),
                                  {QStringLiteral("in clear"), TB::SMTP_PASWORD}));
    const TB::DatabaseKeyRecord named = namedKey();
    QVERIFY(named.named());
    QVERIFY(SharedDatabases::exec(
        QStringLiteral("INSERT INTO TRENDSZERTULAJDONSAGOK (FKOD, FNEV, FTIPUS, FSZOVEG, FSZAM) VALUES (?, ?, ?, ?, ?)"),
        {kLaterSecret, QStringLiteral("A later version's secret"), 1,
         TB::encipherDatabaseSecret(TB::databaseKey(named), kLaterSecret, QStringLiteral("later")), 0.0}));
}

// The key file is gone from this workstation, as from every other: what this run knew of it too.
void loseKey(const TB::DatabaseKeyRecord& record)
{
    QVERIFY(QFile::remove(TB::databaseKeyFile(record.fingerprint)));
    TB::forgetDatabaseKeys();
}

// The secrets of both services' technical users.
QStringList technicalSecrets()
{
    return {TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER, TB::NAV_ONLINE_INVOICE_XML_SIGNING_KEY,
            TB::NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY,   TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER_2,
            TB::NAV_ONLINE_INVOICE_XML_SIGNING_KEY_2,  TB::NAV_ONLINE_INVOICE_XML_EXCHANGE_KEY_2};
}

QStringList lostSecrets() { return technicalSecrets() + QStringList{kLaterSecret}; }
} // namespace

// One key per database for its secrets: a lost one replaced by an administrator starting afresh,
// never by a save; a key file only for a key a database names, readable by its owner only.
class DatabaseKeyTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;

private Q_SLOTS:
    void init()
    {
        environment = std::make_unique<TestEnvironment>();
        SharedDatabases::actAs(QStringLiteral("anna"), QStringLiteral("Admin"));
    }
    void cleanup() { environment.reset(); }

    // The key file lost on every workstation: an administrator starts afresh, the database names
    // a new key made here and what was stored under the lost one is emptied; the secrets entered
    // again are read by every reader, as the reporting reads them. Anybody else, a workstation
    // that holds the key, and one whose reading is no longer what the database names, are
    // refused, with nothing changed and no key file made.
    void startAfresh_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("lost");
        QTest::addColumn<bool>("replacedElsewhere");
        QTest::addColumn<QString>("refusal");
        for (const QString& driver : TestDatabase::drivers()) {
            const auto row = [&driver](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", qPrintable(driver), name) << driver;
            };
            row("administrator") << "Admin" << true << false << QString();
            row("user with the documents right")
                << "Documents" << true << false
                << "Only an administrator may start afresh with a new key of the stored passwords and keys. Nothing was "
                   "changed.";
            row("key held here") << "Admin" << false << false
                                 << "This workstation holds the key of the stored passwords and keys of the database: "
                                    "nothing is lost, and nothing was changed.";
            row("another workstation first") << "Admin" << true << true << kReplacedMeanwhile;
        }
    }
    void startAfresh()
    {
        QFETCH(QString, driver);
        QFETCH(QString, rights);
        QFETCH(bool, lost);
        QFETCH(bool, replacedElsewhere);
        QFETCH(QString, refusal);
        TB_SHARED_DATABASE(db, driver, companyTables);
        storeSecrets();
        const TB::DatabaseKeyRecord before = namedKey();
        QString error;
        TB::DBConnection otherWorkstation;
        QVERIFY2(otherWorkstation.open(db->driver, db->host, db->port, db->name, db->user, db->password,
                                       QStringLiteral("startingAfreshElsewhere"), error),
                 qPrintable(error));
        if (lost)
            loseKey(before);
        Settings here;
        QVERIFY2(here.loadFromDB(SharedDatabases::db(), error), qPrintable(error));
        Settings there;
        QVERIFY2(there.loadFromDB(*otherWorkstation.database(), error), qPrintable(error));
        // Blocked until then: every secret under the lost key says which file to copy.
        for (const QString& key : technicalSecrets())
            QVERIFY2(here.secretError(key).contains(keyFileName(before)) == lost, qPrintable(here.secretError(key)));
        QCOMPARE(here.secretsUnderMissingKey().size(), lost ? int(technicalSecrets().size()) : 0);
        QCOMPARE(here.getSmtpPassword(), QStringLiteral("in clear"));
        if (replacedElsewhere)
            QVERIFY2(there.startAfreshWithNewKey(*otherWorkstation.database(), error), qPrintable(error));
        const TB::DatabaseKeyRecord elsewhere = namedKey();
        const QStringList filesBefore = keyFiles();
        const QStringList rowsBefore = SharedDatabases::rows(QStringLiteral("SELECT FKOD, FSZOVEG FROM TRENDSZERTULAJDONSAGOK"
                                                                            " ORDER BY FKOD"));

        SharedDatabases::actAs(QStringLiteral("anna"), rights);
        bool changedElsewhere = false;
        const bool replaced = here.startAfreshWithNewKey(SharedDatabases::db(), error, &changedElsewhere);
        QCOMPARE(replaced, refusal.isEmpty());
        QCOMPARE(error, refusal);
        QCOMPARE(changedElsewhere, replacedElsewhere);
        QVERIFY(!TB::mainDbConnection.inTransaction());
        const TB::DatabaseKeyRecord after = namedKey();
        if (!replaced) {
            QCOMPARE(SharedDatabases::rows(QStringLiteral("SELECT FKOD, FSZOVEG FROM TRENDSZERTULAJDONSAGOK ORDER BY FKOD")),
                     rowsBefore);
            QCOMPARE(keyFiles(), filesBefore);
            QCOMPARE(after.fingerprint, elsewhere.fingerprint);
            return;
        }
        // A new key, made here and named; its file alone is new, readable by its owner only.
        QVERIFY(after.named() && after.fingerprint != before.fingerprint);
        QCOMPARE(after.workstation, QSysInfo::machineHostName());
        QCOMPARE(here.secretsKey().fingerprint, after.fingerprint);
        QStringList expectedFiles = filesBefore + QStringList{keyFileName(after)};
        expectedFiles.sort();
        QCOMPARE(keyFiles(), expectedFiles);
        QVERIFY(ownerOnly(TB::databaseKeyFile(after.fingerprint)));
        for (const QString& key : lostSecrets())
            QCOMPARE(stored(key), QString());
        QCOMPARE(stored(TB::SMTP_PASWORD), QStringLiteral("in clear"));
        QCOMPARE(stored(TB::NAV_ONLINE_INVOICE_TECHNICAL_USER), QStringLiteral("technical"));
        QVERIFY(here.secretsKeyError().isEmpty());
        QVERIFY(here.secretsUnderMissingKey().isEmpty());

        // Entered again and saved by the same object, without a reload.
        here.setNAVOnlineInvoicePwdTechnicalUser(QStringLiteral("új jelszó"));
        here.setNAVOnlineInvoiceXMLSigningKey(QStringLiteral("új aláíró"));
        here.setNAVOnlineInvoiceXMLExchangeKey(QStringLiteral("új csere"));
        setOtherServiceAccess(here, QStringLiteral("új"));
        QVERIFY2(here.saveToDB(SharedDatabases::db(), QStringLiteral("anna"), error), qPrintable(error));
        // Another start of this workstation reads them from the key file.
        TB::forgetDatabaseKeys();
        Settings reporting;
        QVERIFY2(reporting.loadFromDB(SharedDatabases::db(), error), qPrintable(error));
        QCOMPARE(reporting.getNAVOnlineInvoicePwdTechnicalUser(), QStringLiteral("új jelszó"));
        QCOMPARE(reporting.getNAVOnlineInvoiceXMLSigningKey(), QStringLiteral("új aláíró"));
        QCOMPARE(reporting.getNAVOnlineInvoiceXMLExchangeKey(), QStringLiteral("új csere"));
        const bool otherIsTest =
            reporting.credentialKey(true, Settings::CredentialPart::Password) == TB::NAV_ONLINE_INVOICE_PWD_TECHNICAL_USER_2;
        QCOMPARE(reporting.reportingCredential(otherIsTest, Settings::CredentialPart::Password), QStringLiteral("új jelszó 2"));
        QCOMPARE(reporting.getSmtpPassword(), QStringLiteral("in clear"));
        for (const QString& key : technicalSecrets() + QStringList{TB::SMTP_PASWORD})
            QVERIFY2(reporting.secretError(key).isEmpty(), qPrintable(reporting.secretError(key)));
        for (const QString& key : technicalSecrets())
            QVERIFY(TB::isUnderDatabaseKey(stored(key), after));
    }

    // Two administrators starting afresh at the same moment make one new key between them: the
    // later is refused, and only the named key's file is left.
    void startAfreshAtOnce_data() { addDriverRows(); }
    void startAfreshAtOnce()
    {
        QFETCH(QString, driver);
        TB_SHARED_DATABASE(db, driver, companyTables);
        storeSecrets();
        const TB::DatabaseKeyRecord before = namedKey();
        // The workstations share a settings folder that lacks the key.
        const QString folder = QDir::homePath() + QStringLiteral("/.tallowbridge");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(!QFileInfo::exists(folder + QLatin1Char('/') + keyFileName(before)));
        const QStringList filesBefore = keyFiles(folder);
        const QStringList answers = actAtOnce(
            *db, {{QStringLiteral("afresh"), QStringLiteral("bea")}, {QStringLiteral("afresh"), QStringLiteral("cecil")}});
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers.count(QStringLiteral("ok")), 1);
        QVERIFY2(answers.contains(QStringLiteral("refused: ") + kReplacedMeanwhile), qPrintable(answers.join(QLatin1Char('|'))));
        const TB::DatabaseKeyRecord after = namedKey();
        QVERIFY(after.named() && after.fingerprint != before.fingerprint);
        QStringList expectedFiles = filesBefore + QStringList{keyFileName(after)};
        expectedFiles.sort();
        QCOMPARE(keyFiles(folder), expectedFiles);
        for (const QString& key : lostSecrets())
            QCOMPARE(stored(key), QString());
    }

    // A save never replaces or drops the key the database names, and names one only for an
    // administrator, while the database names none: every other save is refused whole, leaving
    // no key file; so is a save that lost the naming to another workstation, or that would store
    // a secret under a key replaced meanwhile.
    void savesAndTheKey_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("rights");
        QTest::addColumn<bool>("keyNamed");  // the database names a key this workstation holds
        QTest::addColumn<QString>("change"); // what the save changes
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("changedElsewhere");
        for (const QString& driver : TestDatabase::drivers()) {
            const auto row = [&driver](const char* name) -> QTestData& {
                return QTest::addRow("%s, %s", qPrintable(driver), name) << driver;
            };
            row("administrator names the first key") << "Admin" << false << "secret" << QString() << false;
            row("other user types a secret") << "Documents" << false << "secret" << kAdminOnly << false;
            row("other user names a key") << "Documents" << false << "name" << kAdminOnly << false;
            row("other user replaces the key") << "Documents" << true << "name" << kAdminOnly << false;
            row("other user clears the key") << "Documents" << true << "clear" << kAdminOnly << false;
            row("administrator replaces the key") << "Admin" << true << "name" << kNotBySave << false;
            row("administrator clears the key") << "Admin" << true << "clear" << kNotBySave << false;
            row("administrator names a key another named first")
                << "Admin" << false << "secret, other first" << kTakenMeanwhile << true;
            row("administrator's secret under a key replaced meanwhile")
                << "Admin" << true << "secret, key replaced" << kTakenMeanwhile << true;
        }
    }
    void savesAndTheKey()
    {
        QFETCH(QString, driver);
        QFETCH(QString, rights);
        QFETCH(bool, keyNamed);
        QFETCH(QString, change);
        QFETCH(QString, refusal);
        QFETCH(bool, changedElsewhere);
        TB_SHARED_DATABASE(db, driver, companyTables);
        QString error;
        if (keyNamed) {
            Settings first;
            QVERIFY2(first.loadFromDB(SharedDatabases::db(), error), qPrintable(error));
            first.setSmtpPassword(QStringLiteral("első"));
            QVERIFY2(first.saveToDB(SharedDatabases::db(), QStringLiteral("anna"), error), qPrintable(error));
        }
        Settings here;
        QVERIFY2(here.loadFromDB(SharedDatabases::db(), error), qPrintable(error));
        const TB::DatabaseKeyRecord before = namedKey();
        QCOMPARE(before.named(), keyNamed);
        QVERIFY(!keyNamed || !TB::databaseKey(before).isEmpty());
        TB::DatabaseKeyRecord expected = before;
        const QStringList filesBefore = keyFiles();
        QStringList filesAfter = filesBefore;
        if (change == QLatin1String("secret, other first")) {
            TB::DBConnection otherWorkstation;
            QVERIFY2(otherWorkstation.open(db->driver, db->host, db->port, db->name, db->user, db->password,
                                           QStringLiteral("namingElsewhere"), error),
                     qPrintable(error));
            Settings there;
            QVERIFY2(there.loadFromDB(*otherWorkstation.database(), error), qPrintable(error));
            there.setNAVOnlineInvoicePwdTechnicalUser(QStringLiteral("ott"));
            QVERIFY2(there.saveToDB(*otherWorkstation.database(), QStringLiteral("bea"), error), qPrintable(error));
            expected = namedKey();
            filesAfter << keyFileName(expected);
        } else if (change == QLatin1String("secret, key replaced")) {
            // Another workstation started afresh meanwhile.
            expected = TB::makeDatabaseKey();
            QVERIFY(SharedDatabases::exec(QStringLiteral("UPDATE TRENDSZERTULAJDONSAGOK SET FSZOVEG = ? WHERE FKOD = ?"),
                                          {expected.text(), TB::SECRETS_KEY}));
        }
        const QString smtpBefore = stored(TB::SMTP_PASWORD);

        SharedDatabases::actAs(QStringLiteral("anna"), rights);
        if (change.startsWith(QLatin1String("secret")))
            here.setSmtpPassword(QStringLiteral("új"));
        else if (change == QLatin1String("name"))
            QVERIFY(here.setProperty(TB::SECRETS_KEY, TB::makeDatabaseKey().text()));
        else
            QVERIFY(here.setProperty(TB::SECRETS_KEY, QString()));
        bool toldChanged = false;
        QCOMPARE(here.saveToDB(SharedDatabases::db(), QStringLiteral("anna"), error, &toldChanged), refusal.isEmpty());
        QCOMPARE(error, refusal);
        QCOMPARE(toldChanged, changedElsewhere);
        if (refusal.isEmpty()) {
            // Named, with its file.
            expected = here.secretsKey();
            QVERIFY(expected.named());
            filesAfter << keyFileName(expected);
            QVERIFY(ownerOnly(TB::databaseKeyFile(expected.fingerprint)));
            Settings reloaded;
            QVERIFY2(reloaded.loadFromDB(SharedDatabases::db(), error), qPrintable(error));
            QCOMPARE(reloaded.getSmtpPassword(), QStringLiteral("új"));
        } else {
            QCOMPARE(stored(TB::SMTP_PASWORD), smtpBefore);
        }
        QCOMPARE(namedKey().text(), expected.text());
        filesAfter.sort();
        QCOMPARE(keyFiles(), filesAfter);
    }

    // Workstations that store the first secret of a database at the same moment, in a save of
    // the settings: one names its key, the other is refused and leaves no key file behind.
    void firstSecretsSavedAtOnce_data() { addDriverRows(); }
    void firstSecretsSavedAtOnce()
    {
        QFETCH(QString, driver);
        TB_SHARED_DATABASE(db, driver, companyTables);
        Settings made;
        QString error;
        QVERIFY2(made.loadFromDB(SharedDatabases::db(), error), qPrintable(error));
        const QString folder = QDir::homePath() + QStringLiteral("/.tallowbridge");
        QVERIFY(QDir().mkpath(folder));
        const QStringList filesBefore = keyFiles(folder);
        const QStringList answers =
            actAtOnce(*db, {{QStringLiteral("smtppassword"), QStringLiteral("bea"), QStringLiteral("bea jelszava")},
                            {QStringLiteral("smtppassword"), QStringLiteral("cecil"), QStringLiteral("cecil jelszava")}});
        QCOMPARE(answers.size(), 2);
        const int saved = answers.indexOf(QStringLiteral("ok"));
        QVERIFY2(saved >= 0 && answers.count(QStringLiteral("ok")) == 1, qPrintable(answers.join(QLatin1Char('|'))));
        QVERIFY2(answers.at(1 - saved).startsWith(QStringLiteral("refused: ")), qPrintable(answers.at(1 - saved)));
        const TB::DatabaseKeyRecord named = namedKey();
        QVERIFY(named.named());
        QStringList expectedFiles = filesBefore + QStringList{keyFileName(named)};
        expectedFiles.sort();
        QCOMPARE(keyFiles(folder), expectedFiles);
        QVERIFY(TB::isUnderDatabaseKey(stored(TB::SMTP_PASWORD), named));
    }

    // A key file that others may read, as a careless copy leaves it, is made readable by its
    // owner only before it is used.
    void looseKeyFileMadePrivate_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("readable by everyone") << 0644;
        QTest::newRow("readable by the group") << 0640;
        QTest::newRow("readable by others") << 0604;
        QTest::newRow("writable by everyone") << 0666;
        QTest::newRow("owner only") << 0600;
    }
    void looseKeyFileMadePrivate()
    {
        QFETCH(int, mode);
        const TB::DatabaseKeyRecord record = TB::makeDatabaseKey();
        const QByteArray key = TB::databaseKey(record);
        QString error;
        QVERIFY2(TB::keepDatabaseKey(record, error), qPrintable(error));
        const QString path = TB::databaseKeyFile(record.fingerprint);
        QVERIFY(ownerOnly(path));
        // Copied from another workstation as it is.
        TB::forgetDatabaseKeys();
        QVERIFY(QFile::setPermissions(path, modeBits(mode)));
        QCOMPARE(QFile::permissions(path) & kModeBits, modeBits(mode));
        Settings settings;
        settings.initPropertyCatalogue();
        QVERIFY(settings.setProperty(TB::SECRETS_KEY, record.text()));
        QVERIFY(settings.secretsKeyError().isEmpty());
        QCOMPARE(TB::databaseKey(record), key);
        QVERIFY(ownerOnly(path));
    }

    // A key file that is there but cannot be used is named for what is wrong with it, never as
    // missing; a save given a secret it cannot store then fails with that sentence and stores
    // nothing; and neither a link in the file's place nor what it points at has its mode changed.
    void damagedKeyFile_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("says");
        QTest::addColumn<int>("modeAfter"); // of what is in the key file's place, or behind the link
        QTest::newRow("cut to 40 bytes") << "cut 40"
                                         << "but it is damaged" << 0600;
        QTest::newRow("cut to 60 bytes") << "cut 60"
                                         << "but it is damaged" << 0600;
        QTest::newRow("emptied") << "cut 0"
                                 << "but it is damaged" << 0600;
        QTest::newRow("another key's file") << "other key"
                                            << "but it is damaged" << 0600;
        QTest::newRow("a folder in its place") << "folder"
                                               << "there is a folder or another entry" << 0755;
        QTest::newRow("a link to a folder") << "link to folder"
                                            << "is a link to another place" << 0755;
        QTest::newRow("a link to the key's file") << "link to file"
                                                  << "is a link to another place" << 0644;
        QTest::newRow("missing") << "removed"
                                 << "is no longer in the folder" << -1;
    }
    void damagedKeyFile()
    {
        QFETCH(QString, damage);
        QFETCH(QString, says);
        QFETCH(int, modeAfter);
        TB_SHARED_DATABASE(db, QStringLiteral("QSQLITE"), companyTables);
        Settings first;
        QString error;
        QVERIFY2(first.loadFromDB(SharedDatabases::db(), error), qPrintable(error));
        first.setSmtpPassword(QStringLiteral("első"));
        QVERIFY2(first.saveToDB(SharedDatabases::db(), QStringLiteral("anna"), error), qPrintable(error));
        const TB::DatabaseKeyRecord named = namedKey();
        const QString path = TB::databaseKeyFile(named.fingerprint);
        const QString elsewhere = QFileInfo(path).path() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        // What is put in the key file's place, or what a link there points at.
        QString behind = path;
        if (damage.startsWith(QLatin1String("cut "))) {
            QFile file(path);
            QVERIFY(file.resize(damage.mid(4).toInt()));
        } else if (damage == QLatin1String("other key")) {
            const TB::DatabaseKeyRecord other = TB::makeDatabaseKey();
            QVERIFY2(TB::keepDatabaseKey(other, error), qPrintable(error));
            QVERIFY(QFile::remove(path));
            QVERIFY(QFile::rename(TB::databaseKeyFile(other.fingerprint), path));
        } else {
            QVERIFY(damage == QLatin1String("removed") || QFile::rename(path, elsewhere + QStringLiteral("/key")));
            QVERIFY(damage != QLatin1String("removed") || QFile::remove(path));
            if (damage == QLatin1String("folder"))
                QVERIFY(QDir().mkdir(path));
            else if (damage == QLatin1String("link to folder"))
                behind = elsewhere;
            else if (damage == QLatin1String("link to file"))
                behind = elsewhere + QStringLiteral("/key");
            if (behind != path)
                QVERIFY(QFile::link(behind, path));
        }
        if (modeAfter >= 0)
            QVERIFY(QFile::setPermissions(behind, modeBits(modeAfter)));
        TB::forgetDatabaseKeys();

        Settings here;
        QVERIFY2(here.loadFromDB(SharedDatabases::db(), error), qPrintable(error));
        const QString sentence = here.secretsKeyError();
        for (const QString& part : {says, keyFileName(named), QDir::toNativeSeparators(QFileInfo(TB::cipherKeyFile()).path()),
                                    QStringLiteral("an administrator can start afresh with a new key")})
            QVERIFY2(sentence.contains(part), qPrintable(part + QStringLiteral(" | ") + sentence));
        QCOMPARE(sentence.contains(QStringLiteral("no longer")), damage == QLatin1String("removed"));
        QCOMPARE(here.secretError(TB::SMTP_PASWORD), QStringLiteral("SMTP password: ") + sentence);
        QVERIFY(here.getSmtpPassword().isEmpty());

        const QString storedBefore = stored(TB::SMTP_PASWORD);
        here.setSmtpPassword(QStringLiteral("új"));
        QVERIFY(!here.saveToDB(SharedDatabases::db(), QStringLiteral("anna"), error));
        QCOMPARE(error, QStringLiteral("SMTP password: the value entered cannot be stored, so nothing was saved. ") + sentence);
        QCOMPARE(stored(TB::SMTP_PASWORD), storedBefore);
        // Refused again while nothing changed; an emptied password is no secret to store.
        QVERIFY(!here.saveToDB(SharedDatabases::db(), QStringLiteral("anna"), error));
        here.setSmtpPassword(QString());
        QVERIFY2(here.saveToDB(SharedDatabases::db(), QStringLiteral("anna"), error), qPrintable(error));
        QCOMPARE(stored(TB::SMTP_PASWORD), QString());

        if (modeAfter >= 0)
            QCOMPARE(QFile::permissions(behind) & kModeBits, modeBits(modeAfter));
        QCOMPARE(QFileInfo(path).isSymLink(), behind != path);
    }

    // What a workstation without the database's key is told: the one that made it to restore
    // the file, any other to copy it from there; both that an administrator can start afresh.
    void missingKeyText_data()
    {
        QTest::addColumn<bool>("madeHere");
        QTest::addColumn<QString>("says");
        QTest::newRow("made on this workstation") << true << "made on this workstation";
        QTest::newRow("made on another workstation") << false << "from that workstation";
    }
    void missingKeyText()
    {
        QFETCH(bool, madeHere);
        QFETCH(QString, says);
        TB::DatabaseKeyRecord record = TB::makeDatabaseKey();
        if (!madeHere)
            record.workstation = QStringLiteral("masik-gep");
        TB::forgetDatabaseKeys();
        QVERIFY(TB::databaseKey(record).isEmpty());
        const QString text = TB::missingDatabaseKeyText(record);
        for (const QString& part : {says, record.fingerprint, record.workstation, record.made, keyFileName(record),
                                    QDir::toNativeSeparators(QFileInfo(TB::cipherKeyFile()).path()),
                                    QStringLiteral("an administrator can start afresh with a new key")})
            QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral(" | ") + text));
        QCOMPARE(text.contains(QStringLiteral("Restore the file from a backup")), madeHere);
        QCOMPARE(text.contains(QStringLiteral("from that workstation into the folder")), !madeHere);
    }
};

TB_REGISTER_TEST(DatabaseKeyTest)
#include "tst_DatabaseKey.moc"
