/*
 * Brings the application up and shuts it down again. Control runs through start(): translations
 * first, then the INI path and the user's SQLite file, the settings object, the main database
 * connection, the schema version check, the optional VEXO connection and finally the global lists
 * and settings read from the database. The order matters, because each step uses what earlier ones
 * left in shared globals such as mainDbConnection, defaultSQLiteDbPath and settings. One QSettings
 * object travels through the steps; the connection steps read their parameters from it, and stop()
 * writes it out and deletes it.
 */
#include "TB/foundation/Startup.h"

#include "TB/document/Document.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/CipherKeys.h"
#include "TB/foundation/ConnSettingsDlg.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DbVersion.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/masterdata/Boolean.h"
#include "TB/reporting/UnitOfMeasure.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStyleFactory>
#include <QTranslator>
#include <QtDebug>

namespace TB {

namespace {
// Used both for the template under data/ and for the user's copy in the settings directory. With a
// new name here, the next start finds no user file of that name and copies a new one, leaving the
// earlier database unused beside it.
const QString templateName = QStringLiteral("tallowbridge115.sqlite");
}

// Besides building the path, this sets the application identity and the default QSettings format,
// so it has to run before code that creates a QSettings without an explicit file name. Paths are
// joined by plain concatenation, so settingsDir must end with a separator.
QString getConfFileName(int argc, char** argv, const QString& settingsDir)
{
    qDebug() << "getConfFileName";
    QCoreApplication::setOrganizationName(QStringLiteral("Kelmarindo"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("kelmarindo.hu"));
    QCoreApplication::setApplicationName(QStringLiteral("Qt Tallowbridge"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir);
    QSettings::setDefaultFormat(QSettings::IniFormat);

    // A first argument replaces the default file name: "test.ini" gives settingsDir + "test.ini",
    // and the copying of the older file below is then skipped.
    if (argc > 1)
        return settingsDir + QString::fromLocal8Bit(argv[1]);
    const QString current = settingsDir + QStringLiteral("qttallow.ini");
    const QString older = settingsDir + QStringLiteral("qt4tallow.ini");
    // The older file is taken over only while the current one is missing, so later starts keep the
    // user's changes. If neither exists, the returned path names no file yet, and loadSettings()
    // handles that.
    if (!QFileInfo::exists(current) && QFileInfo::exists(older)) {
        QFile::copy(older, current);
        makePrivate(current);
    }
    return current;
}

void loadTranslationFiles(QApplication& app)
{
    qDebug() << "loadTranslationFiles";
    const QString language = QStringLiteral("hu");
    // The two passes look for tallowbridge_hu.qm and qt_hu.qm. A missing file only leads to a
    // message; startup goes on with the untranslated source texts.
    for (const QString& prefix : {QStringLiteral("tallowbridge_"), QStringLiteral("qt_")}) {
        const QString fileName = prefix + language + QStringLiteral(".qm");
        bool found = false;
        QString path = findResourcePath(fileName, found);
        if (!found && prefix == QLatin1String("qt_")) {
            // Qt's own texts come with Qt.
            const QString system = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QLatin1Char('/') + fileName;
            if (QFileInfo::exists(system)) {
                path = system;
                found = true;
            }
        }
        // The application is the parent and frees an installed translator at exit. One that could
        // not be loaded is deleted below instead of lingering until then.
        auto* translator = new QTranslator(&app);
        if (found && translator->load(path)) {
            app.installTranslator(translator);
            continue;
        }
        delete translator;
        information(QCoreApplication::translate("Main", "Information"), QCoreApplication::translate("Main", "The language file was not loaded: %1'!").arg(path));
    }
}

// Returns an empty string when the template is missing, otherwise the path of the user's database.
QString copySQLiteDb2UserHome(const QString& settingsDir)
{
    qDebug() << "copySQLiteDb2UserHome";
    bool found = false;
    const QString templatePath = findResourcePath(QStringLiteral("data/") + templateName, found);
    if (!found) {
        information(QCoreApplication::translate("Main", "Information"),
                    QCoreApplication::translate("Main", "The template of SQLite database does not exist!") + QLatin1Char('\n') + templatePath);
        return QString();
    }
    const QString userDb = settingsDir + templateName;
    // An existing database is left alone, since it may hold the user's data; the template is
    // copied only the first time.
    if (!QFileInfo::exists(userDb)) {
        if (QFile::copy(templatePath, userDb))
            makePrivate(userDb);
        else
            qWarning() << "copySQLiteDb2UserHome: the template could not be copied to" << userDb;
    } else {
        qDebug() << "fileInfoOriginalSQLiteDB.exists() =>" << QFileInfo::exists(templatePath);
        qDebug() << "fileInfoUserSQLiteDB.exists() =>" << QFileInfo::exists(userDb);
    }
    return userDb;
}

// The caller owns the returned object; in the normal course stop() deletes it.
QSettings* loadSettings(const QString& iniPath, const QString& sqlitePath)
{
    qDebug() << "loadSettings";
    // Set before anything else because the connection dialog may already open further down in this
    // function.
    defaultSQLiteDbPath = sqlitePath;
    if (QFileInfo::exists(iniPath)) {
        makePrivate(iniPath);
        auto* ini = new QSettings(iniPath, QSettings::IniFormat);
        // An unreadable file still yields a usable object, so initDbConnection() can go on to
        // offer the dialog for correcting the parameters.
        if (ini->status() != QSettings::NoError)
            warning(QCoreApplication::translate("Main", "Warning"),
                    QCoreApplication::translate("Main", "The configuration file could not be read:\n%1.\n\nPlease, check the database connection "
                               "parameters!").arg(iniPath));
        return ini;
    }
    information(QCoreApplication::translate("Main", "Information"),
                QCoreApplication::translate("Main", "The configurtion file does not exist:\n%1.\n\nPlease, set the database connection parameters!"
                           "\nThe config file will be created!").arg(iniPath));
    // Constructing QSettings does not create the file; it is written when
    // updateConnectionSetting() stores the accepted values and syncs.
    auto* ini = new QSettings(iniPath, QSettings::IniFormat);
    updateConnectionSetting(ini);
    return ini;
}

// Returns 0 once the connection is open and -1 when the user declines to change the parameters
// after a failure. There is no limit on attempts.
int initDbConnection(QSettings* ini)
{
    qDebug() << "initDbConnection";
    initPropertyTypeNames();
    for (;;) {
        // The values are read anew in each round, so that changes made in the dialog take effect
        // on the next attempt.
        const QString type = ini->value(QStringLiteral("Database/Type")).toString();
        mainDbConnection.close();
        const QString password = decipherSecret(CipherKey::ConnectionPassword, ini->value(QStringLiteral("Database/Password")).toString());
        const QString user = ini->value(QStringLiteral("Database/Username")).toString();
        const QString name = ini->value(QStringLiteral("Database/Name")).toString();
        const int port = ini->value(QStringLiteral("Database/Port"), 0).toInt();
        const QString host = ini->value(QStringLiteral("Database/Host")).toString();
        QString errorText;
        if (mainDbConnection.open(type, host, port, name, user, password, QStringLiteral("QtTallowbridge"), errorText))
            return 0;
        // A failure without any error text is reported as a missing database type, so the question
        // below always has a reason above it.
        if (errorText.isEmpty())
            errorText = QCoreApplication::translate("Main", "The database type is not set.");
        const bool change = askYesNo(QCoreApplication::translate("Main", "Question"),
                                     errorText + QStringLiteral("\n\n")
                                         + QCoreApplication::translate("Main", "Do your want to modify your database connection settings?"),
                                     Button::Yes);
        if (!change)
            return -1;
        // The result is not needed: after a cancelled dialog the loop tries the unchanged values
        // again and, if that fails, asks again.
        updateConnectionSetting(ini);
    }
}

// Returns 1 when new values were stored and 0 when the dialog was cancelled, in which case no
// value is changed.
int updateConnectionSetting(QSettings* ini)
{
    qDebug() << "updateConnectionSetting";
    // Picks up changes made to the file by other processes before the dialog gets the settings.
    ini->sync();
    ConnSettingsDlg dialog(ini, nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    ini->setValue(QStringLiteral("Database/Type"), dialog.getDBType());
    ini->setValue(QStringLiteral("Database/Host"), dialog.getHost());
    ini->setValue(QStringLiteral("Database/Port"), dialog.getPort());
    ini->setValue(QStringLiteral("Database/Name"), dialog.getDatabaseName());
    ini->setValue(QStringLiteral("Database/Username"), dialog.getUsername());
    // Must use the same key as the decipherSecret() call in initDbConnection(), or the stored
    // password can no longer be read back.
    ini->setValue(QStringLiteral("Database/Password"), encipherSecret(CipherKey::ConnectionPassword, dialog.getPassword()));
    // QSettings otherwise delays writing; the sync makes sure the file is on disk before
    // makePrivate() is applied to it.
    ini->sync();
    makePrivate(ini->fileName());
    return 1;
}

// Needs the main connection to be open already, because the statements run on it at once. Types
// without special needs, QPSQL among them, return 0 without touching the connection.
int setSpecDbParams(QSettings* ini)
{
    qDebug() << "setSpecDbParams";
    const QString type = ini->value(QStringLiteral("Database/Type"), QStringLiteral("QPSQL")).toString();
    QStringList statements;
    QString options;
    if (type == QLatin1String("QMYSQL"))
        statements << QStringLiteral("SET NAMES 'utf8' COLLATE 'utf8_hungarian_ci'");
    else if (type == QLatin1String("QSQLITE"))
        statements << QStringLiteral("PRAGMA foreign_keys = ON;");
    else if (type == QLatin1String("QIBASE"))
        options = QStringLiteral("ISC_DPB_LC_CTYPE=") + ini->value(QStringLiteral("Database/Encoding"), QStringLiteral("Latin2")).toString();
    else
        return 0;

    // Kept on the connection, so that every reopen applies them again.
    mainDbConnection.setDriverSettings(options, statements);
    // The Firebird character set is a connect option, not a statement, so it takes effect only
    // when the connection is opened again.
    if (type == QLatin1String("QIBASE")) {
        QString errorText;
        if (!mainDbConnection.reopen(errorText))
            qWarning() << "setSpecDbParams: Firebird reconnect failed:" << errorText;
        return 0;
    }
    QString errorText;
    if (!mainDbConnection.runDriverStatements(errorText)) {
        critical(QString(), errorText);
        return -1;
    }
    return 0;
}

// Returns false both when the INI file has no VEXO group and when the connection fails; only the
// second case shows a message. start() ignores the result, so the program also runs without this
// database.
bool initVexoDbConnection(QSettings* ini)
{
    qDebug() << "initVexoDbConnection";
    initPropertyTypeNames();
    if (!ini->childGroups().contains(QStringLiteral("VEXO")))
        return false;
    const QString type = ini->value(QStringLiteral("VEXO/DBType")).toString();
    vexoDbConnection.close();
    const QString password = decipherSecret(CipherKey::ConnectionPassword, ini->value(QStringLiteral("VEXO/DBPassword")).toString());
    const QString user = ini->value(QStringLiteral("VEXO/DBUsername")).toString();
    const QString name = ini->value(QStringLiteral("VEXO/DBName")).toString();
    const int port = ini->value(QStringLiteral("VEXO/DBPort"), 0).toInt();
    const QString host = ini->value(QStringLiteral("VEXO/DBHost")).toString();
    QString errorText;
    if (vexoDbConnection.open(type, host, port, name, user, password, QStringLiteral("VEXO"), errorText)) {
        // Opening serves as a trial here: the database is closed again right away, and
        // vexoAvailable records that it could be reached.
        vexoDbConnection.database()->close();
        vexoAvailable = true;
        return true;
    }
    if (errorText.isEmpty() && vexoDbConnection.database())
        errorText = vexoDbConnection.database()->lastError().text();
    critical(QString(), QStringLiteral("Vexo DB: \n") + errorText);
    return false;
}

// Needs the open main connection for the last step, and the translators installed beforehand,
// since texts such as the storage names are translated once, when they are stored.
void initGlobalItems(QSettings* ini)
{
    qDebug() << "initGlobalItems";
    BooleanList::init();
    initVatExemptionNames();
    initTAXPolicyList();
    initPasswordHashAlgirythmList();
    initPasswordHashEncoderList();
    initPasswordSaltMergeFunctionList();
    initSmtpConnectionTypeList();
    NotificationList::init();
    initUserRightNames();
    initGroupFunctionNames();
    initPartnerTypeNames();
    storageKindNames.clear();
    storageKindNames.insert(1, QCoreApplication::translate("Storage", "Storage"));
    storageKindNames.insert(0, QCoreApplication::translate("Storage", "Cost Centre"));
    Document::initTypesAndFormats();
    // Depends on the INI group and not on vexoAvailable, so the extra document types are set up
    // even if the VEXO database could not be reached.
    if (ini->childGroups().contains(QStringLiteral("VEXO"))) {
        qDebug() << "TB::Document::initExtraVexoTypes";
        Document::initExtraVexoTypes();
    }
    initUnitOfMeasureMap();
    settings.loadFromDB(*mainDbConnection.database());
}

// Returns 0 on success and -1 when a required step fails. The ini reference is filled before the
// first step that can fail, so the caller can hand it to stop() in either case.
int start(QApplication& app, int argc, char** argv, QSettings*& ini)
{
    qDebug() << "Available Styles/Themes: " << QStyleFactory::keys();
    applicationDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    loadTranslationFiles(app);
    const QString settingsDir = Settings::getSettingsDir();
    makePrivate(settingsDir);
    const QString iniPath = getConfFileName(argc, argv, settingsDir);
    const QString sqlitePath = copySQLiteDb2UserHome(settingsDir);
    ini = loadSettings(iniPath, sqlitePath);
    settings.iniSettings = ini;

    // Shared exit for the failing steps, so that the main connection is closed whichever of them
    // gives up.
    const auto fail = []() {
        mainDbConnection.close();
        return -1;
    };
    if (initDbConnection(ini) != 0)
        return fail();
    if (setSpecDbParams(ini) != 0)
        return fail();
    // Checked before the global items are loaded, so settings are not read from a database that
    // did not pass.
    DbVersion version;
    if (!version.checkDbVersion())
        return fail();
    initVexoDbConnection(ini);
    initGlobalItems(ini);
    return 0;
}

// Accepts null, in which case only the connections and painters are cleaned up. The ini object
// must not be used after this call.
void stop(QSettings* ini)
{
    mainDbConnection.close();
    vexoDbConnection.close();
    Document::clearPainters();
    // Detaches the global pointer before the object is deleted, so it does not dangle; a pointer
    // to some other settings object is left as it is.
    if (settings.iniSettings == ini)
        settings.iniSettings = nullptr;
    if (ini) {
        ini->sync();
        makePrivate(ini->fileName());
    }
    delete ini;
}

} // namespace TB
