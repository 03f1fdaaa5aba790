/*
 * Brings the program from process start to a usable main window, and takes it down again. start()
 * runs the steps in a fixed order, each needing what the one before left: folder, INI file, keys,
 * main connection, session settings, schema check, then the global tables read from the database.
 * The INI object made by loadSettings() runs through them all; the caller holds it, and stop()
 * deletes it. Every read of connection parameters takes Settings::iniMutex() in a short scope,
 * released before a window or a connection is opened. A broken INI file is set aside and the user
 * asked again, while a failing main connection, session statement or schema check ends the start.
 */
#include "TB/app/Startup.h"

#include "TB/app/Wiring.h"
#include "TB/document/Document.h"
#include "TB/document/DocumentMigration.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/ConnectionParameters.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/DbVersion.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Version.h"
#include "TB/foundation/gui/ConnSettingsDlg.h"
#include "TB/masterdata/Boolean.h"
#include "TB/masterdata/StarterMasterData.h"
#include "TB/masterdata/Vat.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/reporting/ReportingSettings.h"
#include "TB/reporting/UnitOfMeasure.h"
#include "TB/secrets/CipherKeys.h"
#include "VX/VexoPainters.h"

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

Q_LOGGING_CATEGORY(lcStartup, "tallowbridge.startup", QtInfoMsg)

QString getConfFileName(int argc, char** argv, const QString& settingsDir)
{
    qDebug() << "getConfFileName";
    // These names and the path apply to QSettings objects made without a file name. loadSettings()
    // passes its own path, so it does not depend on them.
    QCoreApplication::setOrganizationName(QStringLiteral("Kelmarindo"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("kelmarindo.hu"));
    QCoreApplication::setApplicationName(QStringLiteral("Qt Tallowbridge"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir);
    QSettings::setDefaultFormat(QSettings::IniFormat);

    // The argument is a file name inside the settings folder, appended as it is: "test.ini" gives
    // settingsDir + "test.ini". The folder must therefore end with a slash. A named file also
    // skips the takeover of the older INI file below.
    if (argc > 1)
        return settingsDir + QString::fromLocal8Bit(argv[1]);
    const QString current = settingsDir + QStringLiteral("qttallow.ini");
    const QString older = settingsDir + QStringLiteral("qt4tallow.ini");
    // The older file is taken over once, while no current one exists, and stays where it is. If
    // the copy fails, the returned path names no file and loadSettings() goes the way of a first
    // start.
    if (!QFileInfo::exists(current) && QFileInfo::exists(older)) {
        QFile::copy(older, current);
        makePrivate(current);
    }
    return current;
}

// Tries two catalogues, tallowbridge_hu.qm and qt_hu.qm, independently: one that fails is reported
// and the other is still tried. It must run before the other start-up steps, as their messages and
// the names set by initGlobalItems() are translated at the moment they are built.
void loadTranslationFiles(QApplication& app)
{
    qDebug() << "loadTranslationFiles";
    const QString language = QStringLiteral("hu");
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
        // The application owns an installed translator, which has to live as long as its texts are
        // used. One that did not load is deleted at once instead of staying with the application
        // unused.
        auto* translator = new QTranslator(&app);
        if (found && translator->load(path)) {
            app.installTranslator(translator);
            continue;
        }
        delete translator;
        information(QCoreApplication::translate("Main", "Information"),
                    QCoreApplication::translate("Main", "The language file was not loaded: %1'!").arg(path));
    }
}

// Gives the path of the user's own SQLite database, made from the template at the first start. An
// existing one is never overwritten, as it may hold the user's data. A missing template gives an
// empty path, which start() hands on to loadSettings().
QString copySQLiteDb2UserHome(const QString& settingsDir)
{
    qDebug() << "copySQLiteDb2UserHome";
    bool found = false;
    const QString templatePath = findResourcePath(QStringLiteral("data/") + sqliteTemplateName(), found);
    if (!found) {
        information(QCoreApplication::translate("Main", "Information"),
                    QCoreApplication::translate("Main", "The template of SQLite database does not exist!") + QLatin1Char('\n') +
                        templatePath);
        return QString();
    }
    const QString userDb = settingsDir + sqliteTemplateName();
    if (!QFileInfo::exists(userDb)) {
        // A failed copy is only logged, because the user may work with another kind of database
        // and never need this file.
        if (QFile::copy(templatePath, userDb))
            makePrivate(userDb);
        else
            qWarning() << "copySQLiteDb2UserHome: the template could not be copied to" << userDb;
    } else if (QLoggingCategory::defaultCategory()->isDebugEnabled()) {
        qDebug() << "fileInfoOriginalSQLiteDB.exists() =>" << QFileInfo::exists(templatePath);
        qDebug() << "fileInfoUserSQLiteDB.exists() =>" << QFileInfo::exists(userDb);
    }
    return userDb;
}

namespace {
// None lets loadSettings() use the file as it is; each other value has it set aside and the
// connection window opened. The last two mean that the file was read but its database choice is
// unusable.
enum class IniProblem { None, Folder, Unreadable, Damaged, NoDatabaseKind, UnreadablePort };

// A file whose other settings stay in use is copied aside, not moved.
bool keptInUse(IniProblem problem) { return problem == IniProblem::NoDatabaseKind || problem == IniProblem::UnreadablePort; }

// Finds the first reason why the file cannot give a connection. The folder check must come first:
// it returns before ini is touched, which may be null for a folder.
IniProblem problemOf(const QString& iniPath, const QSettings* ini)
{
    const QFileInfo file(iniPath);
    if (file.isDir())
        return IniProblem::Folder;
    if (!file.isReadable() || ini->status() == QSettings::AccessError)
        return IniProblem::Unreadable;
    ConnectionParameters parameters;
    {
        QMutexLocker lock(&Settings::iniMutex());
        parameters = ConnectionParameters::read(*ini);
    }
    // A known database kind outweighs a format error: such a file stays in use, and loadSettings()
    // only warns. The port counts only for a server kind, so an unreadable port beside a file
    // database gives None.
    if (const DatabaseKind* kind = DatabaseKind::of(parameters.driver))
        return kind->server && !parameters.portIsReadable() ? IniProblem::UnreadablePort : IniProblem::None;
    // Reached when the driver is not known. With a format error the cause is the damaged file;
    // without one the file was read well and simply names no known kind.
    return ini->status() == QSettings::FormatError ? IniProblem::Damaged : IniProblem::NoDatabaseKind;
}

// A name beside the file that nothing has yet; an earlier copy of the same bytes is named instead.
QString asideName(const QString& iniPath, const QByteArray& bytes)
{
    const QFileInfo file(iniPath);
    const QString prefix = file.fileName() + QStringLiteral(".broken-");
    // Only a file that is copied aside comes with its bytes; for one to be renamed they are null
    // and the search is skipped. Without the search, each start with the same unusable file would
    // leave one more copy.
    if (!bytes.isNull())
        for (const QFileInfo& earlier : file.dir().entryInfoList({prefix + QLatin1Char('*')}, QDir::Files)) {
            QFile copy(earlier.filePath());
            // The sizes are compared first, so that a copy of another length is not read at all.
            if (copy.size() == bytes.size() && copy.open(QIODevice::ReadOnly) && copy.readAll() == bytes)
                return earlier.filePath();
        }
    const QString stamped = file.dir().filePath(prefix + currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString name = stamped;
    // Two files set aside within one second would get the same stamp, so the second ends in -2,
    // the next in -3. exists() follows links and answers false for a link whose target is gone,
    // hence the separate check for a link.
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = stamped + QLatin1Char('-') + QString::number(n);
    return name;
}

// The file is kept aside for whoever wants what it held: renamed where it cannot stay in the way,
// copied where its other settings stay in use. The sentence says where it went.
QString setAside(const QString& iniPath, IniProblem problem)
{
    QByteArray bytes;
    if (keptInUse(problem)) {
        QFile file(iniPath);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    const QString aside = asideName(iniPath, bytes);
    if (keptInUse(problem)) {
        // asideName() gives either a free name or an earlier copy with the same bytes. If the name
        // exists, the content is already kept and nothing is copied.
        if (QFileInfo::exists(aside) || QFile::copy(iniPath, aside)) {
            makePrivate(aside);
            return QCoreApplication::translate("Main", "A copy of it is kept as %1; its other settings stay in use.")
                .arg(QDir::toNativeSeparators(aside));
        }
    } else if (QDir().rename(iniPath, aside)) {
        return QCoreApplication::translate("Main", "It was renamed to %1.").arg(QDir::toNativeSeparators(aside));
    }
    // Reached when either the copy or the rename failed. The file then still lies at its old path,
    // and the user is told to move it.
    return QCoreApplication::translate("Main", "It could not be set aside as %1, so choose a database and then remove or "
                                               "rename the file yourself.")
        .arg(QDir::toNativeSeparators(aside));
}
}

// Returns a settings object on every path, never null, even when the user cancelled the connection
// window. The caller owns it until stop(). Whether it names a usable database is found out later,
// by initDbConnection().
QSettings* loadSettings(const QString& iniPath, const QString& sqlitePath)
{
    qDebug() << "loadSettings";
    defaultSQLiteDbPath = sqlitePath;
    if (QFileInfo::exists(iniPath)) {
        const bool folder = QFileInfo(iniPath).isDir();
        if (!folder)
            makePrivate(iniPath);
        // No QSettings is made on a folder, so ini stays null until the folder has been renamed
        // and a new object is made below.
        auto* ini = folder ? nullptr : new QSettings(iniPath, QSettings::IniFormat);
        const IniProblem problem = folder ? IniProblem::Folder : problemOf(iniPath, ini);
        if (problem == IniProblem::None) {
            // An access error was already sorted out as Unreadable, so what is left here is a
            // format error in a file that still names a known database kind. It is used, with a
            // warning that some parameters may be missing.
            if (ini->status() != QSettings::NoError)
                warning(QCoreApplication::translate("Main", "Warning"),
                        QCoreApplication::translate(
                            "Main", "The configuration file could not be read:\n%1.\n\nPlease, check the database connection "
                                    "parameters!")
                            .arg(iniPath));
            return ini;
        }
        // A file that names no database, or a server at no port, is no choice the user made: it
        // is set aside, and the connection window is offered as at a first start.
        const QString file = QDir::toNativeSeparators(iniPath);
        // The sentence is built before the file is set aside, because the port's message is read
        // from ini, and for some problems ini is deleted next.
        QString what;
        switch (problem) {
        case IniProblem::Folder:
            what = QCoreApplication::translate("Main", "The connection file %1 is a folder, not a file.").arg(file);
            break;
        case IniProblem::Unreadable:
            what = QCoreApplication::translate("Main", "The connection file %1 cannot be read.").arg(file);
            break;
        case IniProblem::Damaged:
            what = QCoreApplication::translate("Main", "The connection file %1 is damaged: the program cannot read it as "
                                                       "settings.")
                       .arg(file);
            break;
        // The braces end the lock's scope with the case, so the mutex is free again before the
        // warning and the connection window open. They also keep the later case labels from
        // jumping over the lock's initialisation.
        case IniProblem::UnreadablePort: {
            QMutexLocker lock(&Settings::iniMutex());
            what = ConnectionParameters::read(*ini).portError();
            break;
        }
        // None returned above and stands here only to complete the switch.
        case IniProblem::NoDatabaseKind:
        case IniProblem::None:
            what =
                QCoreApplication::translate("Main", "The connection file %1 names no database kind the program knows.").arg(file);
            break;
        }
        // The object is deleted before its file is renamed, and a new one is made afterwards, so
        // that it starts from the path as it is then: empty after a successful rename. A file kept
        // in use keeps its object and with it all its other keys.
        if (!keptInUse(problem))
            delete ini;
        const QString aside = setAside(iniPath, problem);
        if (!keptInUse(problem))
            ini = new QSettings(iniPath, QSettings::IniFormat);
        warning(QCoreApplication::translate("Main", "Warning"),
                what + QLatin1Char(' ') + aside + QStringLiteral("\n\n") +
                    QCoreApplication::translate("Main", "Choose the database in the connection window, as at a first start."));
        // The answer is not needed: if the window was cancelled, initDbConnection() reads the
        // unchanged parameters and deals with them.
        updateConnectionSetting(ini);
        return ini;
    }
    information(QCoreApplication::translate("Main", "Information"),
                QCoreApplication::translate(
                    "Main", "The configurtion file does not exist:\n%1.\n\nPlease, set the database connection parameters!"
                            "\nThe config file will be created!")
                    .arg(iniPath));
    // QSettings writes no file until a value is set and synced, so cancelling the window need not
    // leave an INI file behind.
    auto* ini = new QSettings(iniPath, QSettings::IniFormat);
    updateConnectionSetting(ini);
    return ini;
}

// Repeats until a connection opens or the user gives up: 0 when connected, startStopped when no
// known database kind is chosen, -1 when the user declines to change the parameters after a
// failure.
int initDbConnection(QSettings* ini)
{
    qDebug() << "initDbConnection";
    initPropertyTypeNames();
    for (;;) {
        // Read anew in each round, as the connection window may have changed the INI file. After a
        // wrong password, for example, the user answers Yes, corrects it, and the next round opens
        // with the new one.
        ConnectionParameters parameters;
        {
            QMutexLocker lock(&Settings::iniMutex());
            parameters = ConnectionParameters::read(*ini);
            mainDbConnection.setStatementTimeout(DBConnection::statementTimeoutOf(*ini));
        }
        mainDbConnection.close();
        if (!DatabaseKind::of(parameters.driver)) {
            // The connection dialog was cancelled before any database was chosen (a file that
            // names none was offered it at loadSettings).
            information(QCoreApplication::translate("Main", "Information"),
                        QCoreApplication::translate("Main", "No database was chosen, so the program stops. Start it again "
                                                            "to choose a database."));
            return startStopped;
        }
        QString errorText;
        if (mainDbConnection.open(parameters, QStringLiteral("QtTallowbridge"), errorText))
            return 0;
        const bool change =
            askYesNo(QCoreApplication::translate("Main", "Question"),
                     errorText + QStringLiteral("\n\n") +
                         QCoreApplication::translate("Main", "Do your want to modify your database connection settings?"),
                     Button::Yes);
        if (!change)
            return -1;
        // A cancelled window is not told apart: the next round tries the same parameters, fails
        // again and repeats the question, where No ends the loop.
        updateConnectionSetting(ini);
    }
}

// Gives the dialog's answer as 1 or 0. The callers here ignore it and read the INI object again
// instead.
int updateConnectionSetting(QSettings* ini)
{
    qDebug() << "updateConnectionSetting";
    return ConnSettingsDlg::editConnectionSettings(ini, nullptr) ? 1 : 0;
}

// Applies what the chosen database kind needs on an open connection, so it must follow
// initDbConnection(). It comes before the schema check, which then already runs with these
// settings. A kind with neither statements nor a character set option needs nothing.
int setSpecDbParams(QSettings* ini)
{
    qDebug() << "setSpecDbParams";
    ConnectionParameters parameters;
    {
        QMutexLocker lock(&Settings::iniMutex());
        parameters = ConnectionParameters::read(*ini);
    }
    const DatabaseKind* kind = DatabaseKind::of(parameters.driver);
    if (!kind || (kind->sessionStatements.isEmpty() && kind->characterSetOption.isEmpty()))
        return 0;

    // Kept on the connection, so that every reopen applies them again.
    mainDbConnection.useSessionSettingsOfKind(parameters.characterSet);
    QString errorText;
    // The connection was opened before the character set was handed over, so it has to be opened
    // again to take it. The reopening applies the session settings too, which is why this branch
    // does not run the statements itself.
    if (!kind->characterSetOption.isEmpty()) {
        // The character set is an option of the connection: it takes a new one.
        if (!mainDbConnection.reopen(errorText))
            qWarning() << "setSpecDbParams: reconnect failed:" << errorText;
        return 0;
    }
    if (!mainDbConnection.runDriverStatements(errorText)) {
        critical(QCoreApplication::translate("Main", "Error"), errorText);
        return -1;
    }
    return 0;
}

// The partner system is optional. Without its group in the INI file this returns false silently; a
// failed opening is shown to the user. start() goes on in both cases.
bool initVexoDbConnection(QSettings* ini)
{
    qDebug() << "initVexoDbConnection";
    initPropertyTypeNames();
    ConnectionParameters parameters;
    {
        QMutexLocker lock(&Settings::iniMutex());
        if (!ConnectionParameters::isPresent(*ini, ConnectionParameters::Group::PartnerSystem))
            return false;
        parameters = ConnectionParameters::read(*ini, ConnectionParameters::Group::PartnerSystem);
    }
    vexoDbConnection.close();
    QString errorText;
    if (vexoDbConnection.open(parameters, QStringLiteral("VEXO"), errorText)) {
        // The opening is only a trial: the database is closed again at once, and vexoAvailable
        // keeps the result.
        vexoDbConnection.database()->close();
        vexoAvailable = true;
        return true;
    }
    critical(QCoreApplication::translate("Main", "Error"),
             QCoreApplication::translate("Main", "The partner system's database could not be opened; the program starts "
                                                 "without its order import.\n\n%1")
                 .arg(errorText));
    return false;
}

// Fills the global name lists and the settings. The translators must be installed, as the names
// are translated here and now, and the main connection must be open with its schema checked, as
// the settings are read from it.
void initGlobalItems(QSettings*)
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
    // Cleared first, so that a second call does not build on old entries. The keys are the storage
    // kind numbers: 1 for a storage, 0 for a cost centre.
    storageKindNames.clear();
    storageKindNames.insert(1, QCoreApplication::translate("Storage", "Storage"));
    storageKindNames.insert(0, QCoreApplication::translate("Storage", "Cost Centre"));
    initUnitOfMeasureMap();
    // The order matters: the reporting settings are derived from the values just loaded.
    settings.loadFromDB(mainDatabase());
    applyReportingSettings(settings);
}

void finishStart()
{
    // The VAT list (sorted by the locale's collation), the document names and the print layouts:
    // no window needs them before the user opens one.
    Document::initTypeNames();
    // The counterpart is DocumentFormats::clear() in stop().
    DocumentFormats::registerBuiltIn();
    // Invoices imported on one workstation are printed, mailed and exported on every other one:
    // the partner-system formats are known everywhere, only the import menu needs the settings.
    VX::registerDocumentFormats();
}

namespace {
// The enciphered secrets of the INI file and of the company-wide settings, as stored.
QList<StoredSecretOfKind> iniSecrets(QSettings* ini)
{
    // One lock covers all three reads, so they come from the same state of the file. Both
    // connection passwords belong to the same key, the login token to another. The secrets kept in
    // the database are checked separately, later in start().
    QMutexLocker lock(&Settings::iniMutex());
    return {{CipherKey::ConnectionPassword, ConnectionParameters::read(*ini).storedPassword()},
            {CipherKey::ConnectionPassword,
             ConnectionParameters::read(*ini, ConnectionParameters::Group::PartnerSystem).storedPassword()},
            {CipherKey::LoginPassword, ini->value(QStringLiteral("Login/autoLoginToken")).toString()}};
}

}

// ini is set only once loadSettings() has run. When the settings folder is unusable, the function
// returns earlier and leaves ini as it was, so the caller must pass it in as null for stop() to
// work on. After later failures ini is still valid and left for stop().
int start(QApplication& app, int argc, char** argv, QSettings*& ini)
{
    // The list reads the style plugins' folder: only asked when the debug lines are wanted.
    if (QLoggingCategory::defaultCategory()->isDebugEnabled())
        qDebug() << "Available Styles/Themes: " << QStyleFactory::keys();
    wireLayers();
    applicationDir = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    loadTranslationFiles(app);
    const QString settingsDir = Settings::getSettingsDir();
    const QFileInfo folder(settingsDir);
    if (!folder.isDir() || !folder.isWritable()) {
        // Without it there is no INI file, key file or SQLite database: say so instead of
        // failing at the database login.
        critical(QCoreApplication::translate("Main", "Error"),
                 QCoreApplication::translate("Main", "The settings folder %1 cannot be made or written. The program keeps its "
                                                     "settings, keys and SQLite database there: make it a folder that you can "
                                                     "write, then start the program again.")
                     .arg(QDir::toNativeSeparators(settingsDir)));
        return -1;
    }
    makePrivate(settingsDir);
    // Taken before anything can make new keys.
    KeyFileState keysAtStart = keyFileState();
    const QString iniPath = getConfFileName(argc, argv, settingsDir);
    const QString sqlitePath = copySQLiteDb2UserHome(settingsDir);
    ini = loadSettings(iniPath, sqlitePath);
    settings.iniSettings = ini;

    // Also used before the main connection was opened. It leaves the INI object alone, which
    // stop() syncs and deletes.
    const auto fail = []() {
        mainDbConnection.close();
        return -1;
    };
    // The keys are settled before connecting, since the database password is among the INI file's
    // secrets.
    if (!keyFileUsable() || !confirmNewKeys(keysAtStart, iniSecrets(ini)))
        return fail();
    const int connected = initDbConnection(ini);
    if (connected == startStopped) {
        mainDbConnection.close();
        return startStopped;
    }
    if (connected != 0)
        return fail();
    if (setSpecDbParams(ini) != 0)
        return fail();
    // The schema check gets its document steps and the setting up of a new database from here. It
    // has to pass before initGlobalItems() reads the settings from the tables.
    DbVersion::DataSteps steps = documentDataSteps();
    steps.setUp = setUpNewDatabase;
    DbVersion version(steps);
    if (!version.checkDbVersion())
        return fail();
    initVexoDbConnection(ini);
    initGlobalItems(ini);
    // Asked once: after new keys were chosen for the INI file's secrets, the database's follow.
    if (!confirmNewKeys(keysAtStart, settings.secretsOutsideDatabaseKey()))
        return fail();
    // Secrets still kept in clear or under the former cipher are stored anew, once, by the first
    // start that holds the key file: the older forms are not left waiting for a save.
    int renewed = 0;
    // A failure here does not stop the start: the secrets stay in their stored form, and the next
    // start tries again.
    QString renewError;
    if (!settings.renewStoredSecretForms(mainDatabase(), renewed, renewError))
        qWarning().noquote() << "The secrets could not be stored in the current form:" << renewError;
    return 0;
}

void stop(QSettings* ini)
{
    mainDbConnection.close();
    vexoDbConnection.close();
    DocumentFormats::clear();
    // The global settings object outlives the INI object, so its pointer is dropped before the
    // deletion; otherwise it would dangle. A pointer to another object is left alone.
    if (settings.iniSettings == ini)
        settings.iniSettings = nullptr;
    if (ini) {
        // sync() may create or rewrite the file, so makePrivate() comes after it. ini may be null
        // when the start ended before loading it, and the delete below accepts that.
        ini->sync();
        makePrivate(ini->fileName());
    }
    delete ini;
}

} // namespace TB
