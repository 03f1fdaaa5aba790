/*
 * Runs the program's start-up inside the test process and checks what it leaves behind: the return
 * code, the settings file, the main database connection and the recorded messages. Around each
 * test, init() sets up a fresh home folder and cleanup() stops the program before that folder
 * goes. A test typically prepares files in the settings folder, creates a MessageRecorder and
 * often a DialogAnswerer, calls startWith() and compares. The start blocks while a modal window is
 * up, so answers must be in place before the call. The program's state sits in TB globals, so a
 * test that starts twice has to stop, null the ini and reset those globals in between.
 */
#include "TestPaths.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "KM/SimpleCrypt.h"
#include "NumberTyping.h"
#include "SharedDatabases.h"
#include "TB/app/Startup.h"
#include "TB/document/Document.h"
#include "TB/foundation/AppGlobals.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/Version.h"
#include "TB/foundation/gui/ConnSettingsDlg.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/secrets/CipherKeys.h"
#include "TB/secrets/DatabaseKey.h"
#include "TB/secrets/SecretCipher.h"
#include "WaitLimit.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSettings>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>
#include <algorithm>

namespace {
// Answers the connection dialog whenever it comes up: accepted (optionally after a change) or cancelled.
class DialogAnswerer : public QObject
{
public:
    // The polling begins here, so the object must exist before the call that opens the dialog and
    // must stay in scope until that call returns. An empty change leaves the dialog's values as
    // they were offered.
    explicit DialogAnswerer(bool accept, std::function<void(TB::ConnSettingsDlg*)> change = {})
        : accept(accept), change(std::move(change))
    {
        // The dialog runs its own event loop inside the tested call, and timers keep firing there.
        // That is how the test gets at the dialog while its own code is blocked.
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this]() {
            // The cast gives null both when no modal window is up and when the modal window is of
            // another type, so other windows are left alone.
            auto* dialog = qobject_cast<TB::ConnSettingsDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // Counted before the dialog is closed, once for each tick that finds it. Tests compare
            // the number exactly, 0 included, to prove that the window came up as often as it
            // should.
            ++shown;
            if (this->change)
                this->change(dialog);
            // Inside the lambda the plain names accept and change would mean the constructor's
            // parameters, which are not captured. The members therefore need this->.
            this->accept ? dialog->accept() : dialog->reject();
        });
        timer.start();
    }
    int shown = 0;

private:
    bool accept;
    std::function<void(TB::ConnSettingsDlg*)> change;
    // Declared last and so destroyed first: the timer and its connection are gone before the
    // callback they use.
    QTimer timer;
};

// Calls TB::start() as main() would, with a command line built from the arguments, and returns its
// code. The settings object comes back through ini, which the caller later hands to TB::stop().
// The tests expect 0 for a completed start, TB::startStopped for a cancelled connection window and
// -1 for other refusals.
int startWith(const QStringList& arguments, QSettings*& ini)
{
    // Static, as is argv below, because argv points into these byte arrays. The pointers stay
    // valid after the return, until the next call clears them.
    static QList<QByteArray> storage;
    storage.clear();
    // The first entry stands for the program's name, so one real argument such as "other.ini"
    // gives an argument count of 2.
    storage << QByteArray("tallowbridge");
    for (const QString& a : arguments)
        storage << a.toLocal8Bit();
    static std::vector<char*> argv;
    argv.clear();
    for (QByteArray& a : storage)
        argv.push_back(a.data());
    // Qt allows one application object per process, so the start is given the test's own. The
    // result of the cast is dereferenced, so the test has to run under a QApplication and not a
    // plain QCoreApplication.
    auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
    const int rc = TB::start(app, int(argv.size()), argv.data(), ini);
    // The test binary is not the program: installed files come from the build folder.
    return rc;
}

// Returns the access bits that go beyond the owner, so comparing with an empty
// QFile::Permissions() demands a private file or folder. Mode 0600 gives an empty result, while
// 0640 gives ReadGroup.
QFile::Permissions groupOrOther(const QString& path)
{
    return QFileInfo(path).permissions() &
           (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
}
}

// Qt Test runs the private slots as tests. Where a function of the same name ending in _data
// exists, the test runs once for each of its rows, with init() and cleanup() around every run.
class StartupTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;
    // Null whenever no start is in effect. A test that stops the program itself sets this back to
    // null, so that cleanup() does not pass the same pointer to TB::stop() again.
    QSettings* ini = nullptr;

    // Ends with a slash, so callers append file names directly. It reads the environment and works
    // only between init() and cleanup().
    QString settingsDir() const { return environment->home() + QStringLiteral("/.tallowbridge/"); }

    // Adds to the settings file instead of replacing it: keys from an earlier call stay unless
    // they are named again. Several tests rely on this by calling it twice, first for common
    // values and then for the one under test. An empty map still creates the folder.
    void writeIni(const QMap<QString, QVariant>& values)
    {
        QDir().mkpath(settingsDir());
        // A local object on purpose: its destructor writes the values to disk, so they are there
        // when the start opens the file with a QSettings of its own.
        QSettings file(settingsDir() + QStringLiteral("qttallow.ini"), QSettings::IniFormat);
        for (auto it = values.begin(); it != values.end(); ++it)
            file.setValue(it.key(), it.value());
    }

private Q_SLOTS:
    void init()
    {
        environment = std::make_unique<TestEnvironment>();
        ini = nullptr;
    }
    void cleanup()
    {
        // Stopping comes first because the settings file and the SQLite database lie in the
        // environment's home folder. This also runs after a failed check and for tests that never
        // started anything, so TB::stop() is called with a null ini too.
        TB::stop(ini);
        ini = nullptr;
        environment.reset();
    }

    // The plain path through a first start: no settings file exists, the connection dialog is
    // accepted as offered, and the result must be an open SQLite database beside a new settings
    // file, both private to the user.
    void firstStartCreatesSettingsAndDatabase()
    {
        MessageRecorder messages;
        DialogAnswerer answerer(true);
        // A failing QCOMPARE returns from the test function, so everything below may count on a
        // completed start and a non-null ini.
        QCOMPARE(startWith({}, ini), 0);
        QCOMPARE(answerer.shown, 1);
        // Start-up has installed the Hungarian texts by now.
        QVERIFY(messages.contains(
            QCoreApplication::translate("Main", "The configurtion file does not exist:\n%1.\n\nPlease, set "
                                                "the database connection parameters!\nThe config file will be created!")
                .arg(settingsDir() + QStringLiteral("qttallow.ini"))));
        QCOMPARE(groupOrOther(settingsDir()), QFile::Permissions());
        const QString iniPath = settingsDir() + QStringLiteral("qttallow.ini");
        // The database keeps the file name of its template, so one helper gives both the name
        // expected here and the name searched for among the installed files.
        const QString dbPath = settingsDir() + TB::sqliteTemplateName();
        QVERIFY(QFileInfo::exists(iniPath));
        QVERIFY(QFileInfo::exists(dbPath));
        QCOMPARE(groupOrOther(iniPath), QFile::Permissions());
        QCOMPARE(groupOrOther(dbPath), QFile::Permissions());
        QCOMPARE(TB::defaultSQLiteDbPath, dbPath);
        QCOMPARE(ini->value(QStringLiteral("Database/Type")).toString(), QStringLiteral("QSQLITE"));
        QCOMPARE(ini->value(QStringLiteral("Database/Name")).toString(), dbPath);
        QVERIFY(TB::DBConnection::isSQLite());
        QSqlQuery query(*TB::mainDbConnection.database());
        QVERIFY(query.exec(QStringLiteral("SELECT FMAJOR, FMINOR FROM TVERSION")) && query.next());
        // Column 1 is FMINOR, the second one selected. The database just created has to be at the
        // schema level this program expects, which means no upgrade is pending.
        QCOMPARE(query.value(1).toInt(), int(TB::schemaMinor));
        QCOMPARE(TB::settings.getDocumentDeliveryNotePrefix(), QStringLiteral("SL"));
        // The print layouts come with the rest of the start, after the first paint; the
        // partner-system formats too, without partner-system settings.
        TB::finishStart();
        QCOMPARE(TB::documentFormats.size(), 42);
        QVERIFY(!TB::documentTypeNames.value(1).isEmpty());
        for (const auto& m : messages.messages)
            QVERIFY2(m.kind == TB::MessageKind::Information, qPrintable(m.text));
    }

    // Cancelling the very first connection dialog: a Hungarian sentence, no driver error, and
    // a clean stop; the next start asks again. Settings that name no database offer the dialog
    // as well (the file's problem told first, as a warning).
    void firstConnectionDialogCancelled_data()
    {
        QTest::addColumn<bool>("iniBefore");
        QTest::newRow("first start") << false;
        QTest::newRow("settings without a database") << true;
    }
    void firstConnectionDialogCancelled()
    {
        QFETCH(bool, iniBefore);
        // This row's file holds a login setting but nothing under Database. The settings file
        // therefore exists and can be read, yet it does not say where to connect.
        if (iniBefore)
            writeIni({{QStringLiteral("Login/autoLoginEnabled"), false}});
        MessageRecorder messages;
        DialogAnswerer answerer(false);
        QCOMPARE(startWith({}, ini), TB::startStopped);
        QCOMPARE(answerer.shown, 1);
        // Written out in Hungarian instead of passing through translate(). The comparison thus
        // also proves that the catalogue was loaded before this message was shown.
        QVERIFY2(messages.contains(QStringLiteral("Nem választott adatbázist, ezért a program leáll.")),
                 qPrintable(messages.all()));
        QVERIFY2(!messages.contains(QStringLiteral("Driver")), qPrintable(messages.all()));
        // With a settings file present, the message at index 0 is the warning about that file and
        // the later ones are information. On a first start every message is information.
        for (int i = 0; i < messages.messages.size(); ++i)
            QVERIFY2(messages.messages.at(i).kind ==
                         (iniBefore && i == 0 ? TB::MessageKind::Warning : TB::MessageKind::Information),
                     qPrintable(messages.messages.at(i).text));
        // database() gives null while there is no main connection. Together with the next line
        // this shows that cancelling leaves neither an open database nor a stored database kind.
        QVERIFY(!TB::mainDbConnection.database());
        QVERIFY(!ini->contains(QStringLiteral("Database/Type")));
    }

    // Settings under the earlier file name have to be taken over into the current file without
    // asking for a connection. No DialogAnswerer is set up, because the copied values already name
    // a database.
    void olderIniIsCopiedOnce()
    {
        QDir().mkpath(settingsDir());
        {
            // The inner block ends before the start so that the destructor of this QSettings
            // writes the file first.
            QSettings older(settingsDir() + QStringLiteral("qt4tallow.ini"), QSettings::IniFormat);
            older.setValue(QStringLiteral("Database/Type"), QStringLiteral("QSQLITE"));
            // This is the default database path, and nothing exists there yet. The start still has
            // to return 0.
            older.setValue(QStringLiteral("Database/Name"), settingsDir() + TB::sqliteTemplateName());
        }
        MessageRecorder messages;
        QCOMPARE(startWith({}, ini), 0);
        QVERIFY(QFileInfo::exists(settingsDir() + QStringLiteral("qttallow.ini")));
        // The earlier file is copied and not moved, so it has to be there afterwards as well.
        QVERIFY(QFileInfo::exists(settingsDir() + QStringLiteral("qt4tallow.ini")));
        QVERIFY(!messages.contains(QStringLiteral("The configurtion file does not exist")));
    }

    // A settings file named on the command line is used instead of the usual one. The argument is
    // a bare file name, and the check on fileName() shows that it is looked up in the settings
    // folder.
    void namedIniFile()
    {
        // Called for the folder it makes; there are no values to store.
        writeIni({});
        {
            QSettings named(settingsDir() + QStringLiteral("other.ini"), QSettings::IniFormat);
            named.setValue(QStringLiteral("Database/Type"), QStringLiteral("QSQLITE"));
            named.setValue(QStringLiteral("Database/Name"), settingsDir() + TB::sqliteTemplateName());
        }
        MessageRecorder messages;
        QCOMPARE(startWith({QStringLiteral("other.ini")}, ini), 0);
        QCOMPARE(ini->fileName(), settingsDir() + QStringLiteral("other.ini"));
    }

    void plainPasswordIsReadAndEncipheredOnSave()
    {
        // Created stands for a database that exists on the server but is still empty, which is why
        // the start asks about setting it up and the test has a Yes waiting.
        TB_TEST_DATABASE(db, QStringLiteral("QPSQL"), Created);
        // The password goes into the file unenciphered. A successful connection then proves that a
        // plain value is accepted as it stands.
        writeIni({{QStringLiteral("Database/Type"), QStringLiteral("QPSQL")},
                  {QStringLiteral("Database/Host"), db->host},
                  {QStringLiteral("Database/Port"), db->port},
                  {QStringLiteral("Database/Name"), db->name},
                  {QStringLiteral("Database/Username"), db->user},
                  {QStringLiteral("Database/Password"), db->password}});
        MessageRecorder messages;
        messages.answers << TB::Button::Yes; // the upgrade of the empty database
        QCOMPARE(startWith({}, ini), 0);
        QVERIFY(TB::DBConnection::isPostgreSQL());
        // The plain value stays as it is until the connection settings are saved again.
        QCOMPARE(ini->value(QStringLiteral("Database/Password")).toString(), db->password);
    }

    // Tests the connection dialog's save without a program start. TB::updateConnectionSetting()
    // returns 1 when the dialog was accepted and its values were stored, and 0 when it was
    // cancelled.
    void connectionDialogStoresPasswordEnciphered()
    {
        writeIni({{QStringLiteral("Database/Type"), QStringLiteral("QPSQL")},
                  {QStringLiteral("Database/Password"), QStringLiteral("plain-old")}});
        // The same object is handed to the tested function and read afterwards, so the stored
        // values can be seen without a sync.
        QSettings file(settingsDir() + QStringLiteral("qttallow.ini"), QSettings::IniFormat);
        {
            // The block ends the life of the accepting answerer. If it were still polling during
            // the second call, it could accept the dialog that is meant to be cancelled.
            QString shownPassword, shownType;
            DialogAnswerer answerer(true, [&](TB::ConnSettingsDlg* dialog) {
                // Read while the dialog is still open, just before it is accepted. The plain
                // password from the file must appear readable to the user, not as an enciphered
                // text.
                shownPassword = dialog->getPassword();
                shownType = dialog->getDBType();
            });
            QCOMPARE(TB::updateConnectionSetting(&file), 1);
            QCOMPARE(shownPassword, QStringLiteral("plain-old"));
            QCOMPARE(shownType, QStringLiteral("QPSQL"));
        }
        const QString stored = file.value(QStringLiteral("Database/Password")).toString();
        QVERIFY(stored != QStringLiteral("plain-old"));
        // The enciphered text is expected only to differ from the plain one and to decipher back
        // to it. Its exact characters are not compared.
        QCOMPARE(TB::decipherSecret(TB::CipherKey::ConnectionPassword, stored), QStringLiteral("plain-old"));
        // A missing port shows as the kind's usual one, not as the field's lowest (1).
        QCOMPARE(file.value(QStringLiteral("Database/Port")).toInt(), 5432);

        DialogAnswerer cancel(false);
        file.setValue(QStringLiteral("Database/Host"), QStringLiteral("kept"));
        QCOMPARE(TB::updateConnectionSetting(&file), 0);
        QCOMPARE(file.value(QStringLiteral("Database/Host")).toString(), QStringLiteral("kept"));
    }

    // The database field is wide enough for the whole path (up to most of the screen).
    void connectionDialogShowsTheWholePath_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("short file") << QStringLiteral("QSQLITE") << QStringLiteral("/tmp/a.sqlite");
        QTest::newRow("long file") << QStringLiteral("QSQLITE")
                                   << QStringLiteral("/home/kovacs.janos/Dokumentumok/Konyveles/2026/tallowbridge115.sqlite");
        QTest::newRow("server database") << QStringLiteral("QPSQL") << QStringLiteral("konyveles_kft_2026_masodik_telephely");
    }
    void connectionDialogShowsTheWholePath()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QSettings file(environment->home() + QStringLiteral("/p.ini"), QSettings::IniFormat);
        file.setValue(QStringLiteral("Database/Type"), type);
        file.setValue(QStringLiteral("Database/Name"), name);
        TB::ConnSettingsDlg dialog(&file);
        dialog.show();
        // The field gets its final width from the layout once the window is shown, so measuring
        // earlier would compare against a provisional size.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("edDatabase"));
        QCOMPARE(field->text(), name);
        const int needed = field->fontMetrics().horizontalAdvance(name);
        // A very long path may not push the window off the screen, so the demand is capped at
        // three quarters of the available width. On a screen 1920 pixels wide the cap is 1440: a
        // name needing 900 pixels must fit whole, while one needing 1600 is satisfied with 1440.
        const int limit = dialog.screen()->availableGeometry().width() * 3 / 4;
        QVERIFY2(field->width() >= qMin(needed, limit), qPrintable(QStringLiteral("%1 < %2").arg(field->width()).arg(needed)));
        // The tooltip carries the full name in every case, which matters where the cap cuts the
        // field short.
        QCOMPARE(field->toolTip(), name);
    }

    // Follows the dialog through changes of database kind: which fields are shown or enabled,
    // which default values appear, and what is carried over from the kind selected before.
    void connectionDialogKinds()
    {
        // Used as text only; no such file has to exist. It gives the dialog a default path to
        // offer.
        TB::defaultSQLiteDbPath = QStringLiteral("/home/x/.tallowbridge/") + TB::sqliteTemplateName();
        QSettings file(environment->home() + QStringLiteral("/k.ini"), QSettings::IniFormat);
        // Lower case on purpose: the dialog has to recognise the kind whatever its case and report
        // it as QSQLITE.
        file.setValue(QStringLiteral("Database/Type"), QStringLiteral("qsqlite"));
        TB::ConnSettingsDlg dialog(&file);
        auto* types = dialog.findChild<QComboBox*>(QStringLiteral("cboDBTypes"));
        auto* host = dialog.findChild<QLineEdit*>(QStringLiteral("edHost"));
        auto* browse = dialog.findChild<QToolButton*>(QStringLiteral("toolButtonBrowseDB"));
        QCOMPARE(dialog.getDBType(), QStringLiteral("QSQLITE"));
        QVERIFY(!host->isEnabled());
        // isHidden() and not isVisible(), because this dialog is never shown. Every child of an
        // unshown window counts as not visible, whereas isHidden() is true just for the ones that
        // were hidden explicitly.
        QVERIFY(!browse->isHidden());
        QVERIFY(host->isHidden());
        // findData() gives -1 when the dialog does not offer the kind, and the part about that
        // kind is then passed over.
        const int mysql = types->findData(QStringLiteral("QMYSQL"));
        if (mysql >= 0) {
            types->setCurrentIndex(types->findData(QStringLiteral("QPSQL")));
            // A password typed for one server kind is kept when another server kind is chosen,
            // while host, port, user and database name change to the new kind's defaults.
            dialog.findChild<QLineEdit*>(QStringLiteral("edPassword"))->setText(QStringLiteral("typed"));
            types->setCurrentIndex(mysql);
            QCOMPARE(dialog.getHost(), QStringLiteral("localhost"));
            QCOMPARE(dialog.getPort(), 3306);
            QCOMPARE(dialog.getUsername(), QStringLiteral("root"));
            QCOMPARE(dialog.getDatabaseName(), QStringLiteral("Tallowbridge"));
            QCOMPARE(dialog.getPassword(), QStringLiteral("typed"));
            QVERIFY(browse->isHidden());
        }
        const int firebird = types->findData(QStringLiteral("QIBASE"));
        if (firebird >= 0) {
            // Going through the file kind first clears the password. It also starts the next
            // change from a disabled host field, so the last check proves that a server kind
            // enables it again.
            types->setCurrentIndex(types->findData(QStringLiteral("QSQLITE")));
            QVERIFY(dialog.getPassword().isEmpty());
            types->setCurrentIndex(firebird);
            QCOMPARE(dialog.getPort(), 3050);
            QCOMPARE(dialog.getUsername(), QStringLiteral("sysdba"));
            QCOMPARE(dialog.getDatabaseName(), QStringLiteral("Tallowbridge.gdb"));
            QVERIFY(host->isEnabled());
        }
    }

    // The port typed key by key, then OK: a port is stored as typed; a text that is no port stays
    // in the field, marked, and OK is refused naming the field, so that nothing is stored, nor
    // connected to, with the port shown before. A file database reads no port.
    void connectionDialogPortKeptOrRefused_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("kindAfter");
        QTest::addColumn<QString>("refusal"); // the sentence, "%1" the field, "%2" a number; translated
        QTest::addColumn<int>("stored");      // Database/Port afterwards; 0: a file database, whose port nobody reads
        // Qt's translation lookup goes by the exact source text, so the sentences in these rows
        // have to match the program's own letter for letter.
        const QString onlyDigits = QStringLiteral("%1: only digits can be typed.");
        QTest::newRow("port typed") << "5433" << false << ""
                                    << "" << 5433;
        QTest::newRow("highest port") << "65535" << false << ""
                                      << "" << 65535;
        // In the refused rows the last column is 6543, the port already in the file before the
        // test, because a refusal must leave it alone.
        QTest::newRow("letter after the digits") << "5432x" << false << "" << onlyDigits << 6543;
        QTest::newRow("emptied") << "" << true << ""
                                 << "%1: type a number." << 6543;
        QTest::newRow("zero") << "0" << false << ""
                              << "%1: at least %2 must be typed." << 6543;
        QTest::newRow("above the highest") << "70000" << false << ""
                                           << "%1: at most %2 can be typed." << 6543;
        // The last group has two digits instead of three, so the text is refused rather than read
        // as 2024.
        QTest::newRow("misgrouped") << "20 24" << false << ""
                                    << "%1: digits can only be grouped by three, as in 1 234 567." << 6543;
        // The bad port is typed while a server kind is selected, and then the kind changes to a
        // file database. The port no longer counts, so OK has to succeed without any message.
        QTest::newRow("refused, then a file database") << "5432x" << false << "QSQLITE"
                                                       << "" << 0;
    }
    void connectionDialogPortKeptOrRefused()
    {
        QFETCH(QString, keys);
        QFETCH(bool, paste);
        QFETCH(QString, kindAfter);
        QFETCH(QString, refusal);
        QFETCH(int, stored);
        // In the language an earlier start may have loaded.
        if (!refusal.isEmpty()) {
            // arg() fills the lowest marker still present. The field's name takes "%1" here, which
            // leaves "%2" for the limit.
            refusal = QCoreApplication::translate("TB::TypedNumber", refusal.toUtf8().constData())
                          .arg(QCoreApplication::translate("TBConnSettingsDlg", "Port"));
            // For "0" the limit quoted is the lowest port, 1. For 70000 it is the highest, with
            // its digits grouped by a no-break space, and the expected text must contain that very
            // character.
            if (refusal.contains(QLatin1String("%2")))
                refusal = refusal.arg(keys == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("65\u00A0535"));
        }
        // The baseline for the refused rows. Port 6543 differs from PostgreSQL's usual 5432, so a
        // fall-back to the default would show up as a changed value.
        const QMap<QString, QVariant> before{{QStringLiteral("Database/Type"), QStringLiteral("QPSQL")},
                                             {QStringLiteral("Database/Host"), QStringLiteral("db.example")},
                                             {QStringLiteral("Database/Port"), 6543},
                                             {QStringLiteral("Database/Name"), QStringLiteral("konyveles")},
                                             {QStringLiteral("Database/Username"), QStringLiteral("anna")}};
        writeIni(before);
        QSettings file(settingsDir() + QStringLiteral("qttallow.ini"), QSettings::IniFormat);
        MessageRecorder messages;
        QString shown, underField;
        bool closedByOk = false;
        // The user types, presses OK and, when the window stays, gives up with Cancel.
        QTimer::singleShot(0, [&] {
            // The zero timer fires on the first turn of the dialog's own event loop, inside
            // updateConnectionSetting(). Without a dialog nothing is typed and closedByOk stays
            // false.
            auto* dialog = qobject_cast<TB::ConnSettingsDlg*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            const TypedInto typed = typeInto(dialog->sbPort, keys, paste, Then::Leave);
            shown = typed.shown;
            underField = typed.refusal;
            // Changed after typing and before OK, so the refused text is still in the port field
            // when the kind stops needing one.
            if (!kindAfter.isEmpty())
                dialog->cboDBTypes->setCurrentIndex(dialog->cboDBTypes->findData(kindAfter));
            dialog->btnOK->click();
            // A dialog that is still visible after OK has refused the input. It must then be
            // cancelled, or the modal call would not return and the test would hang.
            closedByOk = !dialog->isVisible();
            if (!closedByOk)
                dialog->btnCancel->click();
        });
        const bool written = TB::updateConnectionSetting(&file) == 1;
        QCOMPARE(closedByOk, refusal.isEmpty());
        QCOMPARE(written, closedByOk);
        // Every key stays where it was typed.
        QCOMPARE(shown, keys);
        // In the row that ends with a file database the field was refused while being typed into,
        // yet the row expects no final refusal. The text under the field therefore cannot be
        // compared with that column.
        if (kindAfter.isEmpty())
            QCOMPARE(underField, refusal);
        QCOMPARE(messages.messages.size(), refusal.isEmpty() ? 0 : 1);
        if (!refusal.isEmpty()) {
            QCOMPARE(messages.messages.constFirst().kind, TB::MessageKind::Warning);
            QCOMPARE(messages.messages.constFirst().text, refusal);
        }
        // Brings the object in line with the file on disk, so the comparisons below see what was
        // really stored.
        file.sync();
        if (stored)
            QCOMPARE(file.value(QStringLiteral("Database/Port")).toInt(), stored);
        // Compared as strings because numbers read back from an INI file arrive as text, while the
        // map holds the port as an integer.
        if (!written)
            for (auto it = before.cbegin(); it != before.cend(); ++it)
                QCOMPARE(file.value(it.key()).toString(), it.value().toString());
    }

    // Enciphered secrets are kept while the key file that reads them is gone: the user hears
    // of it before new keys are made, and may stop to restore the file. Reading makes no key
    // file. The database's secrets are under the database's key, which no new key of this
    // workstation would replace: the start goes on, and what needs them says which file to copy.
    void missingKeyFileIsReportedFirst_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("result");
        // Only the answer differs between the two INI rows: No ends the start with -1, Yes lets it
        // go on. In the database row nothing is asked and the prepared answer stays unused.
        QTest::newRow("INI password, stop") << "ini" << int(TB::Button::No) << -1;
        QTest::newRow("INI password, new keys") << "ini" << int(TB::Button::Yes) << 0;
        QTest::newRow("database secret") << "database" << int(TB::Button::No) << 0;
    }
    void missingKeyFileIsReportedFirst()
    {
        QFETCH(QString, secret);
        QFETCH(int, answer);
        QFETCH(int, result);
        const QString dbPath = settingsDir() + TB::sqliteTemplateName();
        {
            // The first run has its own recorder and answerer, which are gone before the second.
            // The second recorder thus holds the messages of the second start alone.
            MessageRecorder first;
            DialogAnswerer accept(true);
            QCOMPARE(startWith({}, ini), 0);
            if (secret == QLatin1String("ini")) {
                // Placed in the file after a completed start. The database is a SQLite file, so
                // the value serves as a secret that is kept and not as a password needed to
                // connect.
                ini->setValue(QStringLiteral("Database/Password"),
                              TB::encipherSecret(TB::CipherKey::ConnectionPassword, QStringLiteral("titok")));
            } else {
                TB::settings.setSmtpPassword(QStringLiteral("smtp-titok"));
                // The settings are saved to the database as a named user with the Admin role, so
                // that user is set up before the call to saveToDB().
                SharedDatabases::actAs(QStringLiteral("anna"), QStringLiteral("Admin"));
                QString error;
                QVERIFY2(TB::settings.saveToDB(TB::mainDatabase(), QStringLiteral("anna"), error), qPrintable(error));
            }
            // Imitates the end of the process: stop, forget the pointer, and set the globals back,
            // so that the second start begins as a new program run would.
            TB::stop(ini);
            ini = nullptr;
            resetGlobals();
        }
        // Neither the file nor its folder exists, which is how a lost key file looks to the
        // program. The real file from the first run is left alone.
        const QString lostKeys = environment->home() + QStringLiteral("/lost/cipherkeys.ini");
        TB::setCipherKeyFile(lostKeys);
        // Both starts share one process, so the database keys are dropped here to keep the second
        // from working with keys read by the first.
        TB::forgetDatabaseKeys();
        MessageRecorder messages;
        messages.answers << answer;
        QCOMPARE(startWith({}, ini), result);
        if (secret == QLatin1String("ini")) {
            QVERIFY2(messages.contains(lostKeys), qPrintable(messages.all()));
            // The question must come first, before any other message, and it names the path that
            // was searched so the user knows which file to restore.
            QCOMPARE(messages.messages.first().kind, TB::MessageKind::Question);
        } else {
            QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.all()));
            // The database still names the key it was enciphered with, by its fingerprint. The
            // password reads as empty, and the explanation includes the exact key file name to
            // copy from another place.
            const TB::DatabaseKeyRecord named = TB::settings.secretsKey();
            QVERIFY(named.named());
            QVERIFY(TB::settings.getSmtpPassword().isEmpty());
            const QString sentence = TB::settings.secretError(TB::SMTP_PASWORD);
            QVERIFY2(sentence.contains(QStringLiteral("databasekey-") + named.fingerprint + QStringLiteral(".key")),
                     qPrintable(sentence));
        }
        // Holds for the Yes answer too: agreeing to new keys does not write the file during the
        // start.
        QVERIFY(!QFileInfo::exists(lostKeys));
        // The folder may be absent or empty, but no partial or temporary file may be left in it.
        QVERIFY(!QFileInfo::exists(QFileInfo(lostKeys).path()) || QDir(QFileInfo(lostKeys).path()).isEmpty());
        QVERIFY(QFileInfo::exists(dbPath));
    }

    // A first workstation's first start against a server database, empty (set up by the start) or
    // already set up: the connection dialog's password is enciphered under keys made in that run,
    // which is no reason to ask about a lost key file. The database's secrets of another
    // workstation's key file still are.
    void firstStartOnServerAsksOnlyForOrphanedSecrets_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("foreignSecret");
        // mid(1) leaves out the first driver of the list; the remaining ones are treated as
        // servers, and without them there is nothing to run.
        const QStringList servers = TestDatabase::drivers().mid(1);
        if (servers.isEmpty())
            QSKIP("no test servers (run the tests through scripts/test.sh)");
        for (const QString& driver : servers) {
            // Three rows for each server driver, so two servers give six. A foreign secret is not
            // combined with an empty database, because the settings table it is inserted into
            // would not exist there.
            QTest::newRow(qPrintable(driver + QStringLiteral(": empty database, set up"))) << driver << true << false;
            QTest::newRow(qPrintable(driver + QStringLiteral(": fresh database"))) << driver << false << false;
            QTest::newRow(qPrintable(driver + QStringLiteral(": another workstation's secret"))) << driver << false << true;
        }
    }
    void firstStartOnServerAsksOnlyForOrphanedSecrets()
    {
        QFETCH(QString, driver);
        QFETCH(bool, empty);
        QFETCH(bool, foreignSecret);
        QString skipReason;
        QString failure;
        // A null result has two meanings. A non-empty failure makes the test fail, otherwise the
        // row is skipped for the reason given.
        const std::unique_ptr<TestDatabase> db =
            TestDatabase::make(driver, empty ? TestDatabase::State::Created : TestDatabase::State::Current, skipReason, failure);
        if (!db && !failure.isEmpty())
            QFAIL(qPrintable(failure));
        if (!db)
            QSKIP(qPrintable(skipReason));
        if (foreignSecret) {
            // Enciphered under a key made up on the spot, which is in none of this workstation's
            // key files. To the program it looks like a secret left by another machine.
            const QString stored = TB::SecretCipher::encipher(QByteArray(TB::SecretCipher::kKeyLength, 'w'), QStringLiteral("x"));
            QSqlQuery insert(*TB::mainDbConnection.database());
            QVERIFY(insert.prepare(QStringLiteral("INSERT INTO TRENDSZERTULAJDONSAGOK (FKOD, FNEV, FTIPUS, FSZOVEG, FSZAM) "
                                                  "VALUES (?, ?, 1, ?, 0)")));
            // The three bound values fill the question marks in order: the code, the name and the
            // stored text. The type and the number are constants in the statement.
            insert.addBindValue(TB::SMTP_PASWORD);
            insert.addBindValue(QStringLiteral("SMTP Password"));
            insert.addBindValue(stored);
            QVERIFY2(insert.exec(), qPrintable(insert.lastError().text()));
        }
        // The prepared connection is closed so that the start has to open the main one itself,
        // from what the dialog supplies.
        TB::mainDbConnection.close();
        MessageRecorder messages;
        // Yes to setting up the empty database; No to new keys.
        messages.answers << (empty ? TB::Button::Yes : TB::Button::No);
        DialogAnswerer answerer(true, [&](TB::ConnSettingsDlg* dialog) {
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("cboDBTypes"));
            // The kind is selected before the other fields are filled, because changing it puts
            // that kind's default values into them and would overwrite what had been entered.
            types->setCurrentIndex(types->findData(db->driver));
            dialog->findChild<QLineEdit*>(QStringLiteral("edHost"))->setText(db->host);
            dialog->findChild<QSpinBox*>(QStringLiteral("sbPort"))->setValue(db->port);
            dialog->findChild<QLineEdit*>(QStringLiteral("edDatabase"))->setText(db->name);
            dialog->findChild<QLineEdit*>(QStringLiteral("edUsername"))->setText(db->user);
            dialog->findChild<QLineEdit*>(QStringLiteral("edPassword"))->setText(db->password);
        });
        QCOMPARE(startWith({}, ini), foreignSecret ? -1 : 0);
        QCOMPARE(answerer.shown, 1);
        // The question about the key file is recognised by the path it names. This tells it apart
        // from the question about setting up an empty database.
        const bool asked = messages.contains(TB::cipherKeyFile());
        QVERIFY2(asked == foreignSecret, qPrintable(messages.all()));
        // The one question is the empty database's set-up or the lost key file's.
        const auto questions = std::count_if(messages.messages.cbegin(), messages.messages.cend(),
                                             [](const auto& m) { return m.kind == TB::MessageKind::Question; });
        QCOMPARE(int(questions), empty || foreignSecret ? 1 : 0);
        const QString stored = ini->value(QStringLiteral("Database/Password")).toString();
        // The dialog received a plain password. The prefix shows that it was enciphered on saving,
        // and the next line that the keys made in this run can read it back.
        QVERIFY(stored.startsWith(QStringLiteral("{AES-256-GCM}")));
        QCOMPARE(TB::decipherSecret(TB::CipherKey::ConnectionPassword, stored), db->password);
    }

    // A server database that does not exist: the question names it and its server and says what
    // to do, in a sentence of the program's instead of the driver's text; nothing is created.
    void missingServerDatabase_data()
    {
        QTest::addColumn<QString>("driver");
        const QStringList servers = TestDatabase::drivers().mid(1);
        if (servers.isEmpty())
            QSKIP("no test servers (run the tests through scripts/test.sh)");
        for (const QString& driver : servers)
            QTest::newRow(qPrintable(driver)) << driver;
    }
    void missingServerDatabase()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Created);
        // For QIBASE the database name is a file path on the server, for the other drivers a plain
        // name. This decides how the absent name is built, which sentence is expected and whether
        // the disk can be checked.
        const bool file = driver == QLatin1String("QIBASE");
        const QString missing = file ? QFileInfo(db->name).absolutePath() + QStringLiteral("/never_made.fdb")
                                     : db->name + QStringLiteral("_never_made");
        // The test database serves just for its host, port and login; the start has to open its
        // own connection from the file written next.
        TB::mainDbConnection.close();
        writeIni({{QStringLiteral("Database/Type"), driver},
                  {QStringLiteral("Database/Host"), db->host},
                  {QStringLiteral("Database/Port"), db->port},
                  {QStringLiteral("Database/Name"), missing},
                  {QStringLiteral("Database/Username"), db->user},
                  {QStringLiteral("Database/Password"), TB::encipherSecret(TB::CipherKey::ConnectionPassword, db->password)}});
        MessageRecorder messages;
        messages.answers << TB::Button::No; // do not change the connection settings
        DialogAnswerer cancel(false);
        QCOMPARE(startWith({}, ini), -1);
        // The settings are complete, so the dialog is not offered by itself. The user is asked
        // first, and No ends the start.
        QCOMPARE(cancel.shown, 0);
        QCOMPARE(messages.messages.size(), 1);
        const QString question = messages.messages.first().text;
        const QString server = db->host + QLatin1Char(':') + QString::number(db->port);
        // The values are passed to arg() together, which replaces the markers in one pass. A
        // percent sign inside a path could therefore not be taken for another marker.
        const QString expected =
            file ? QCoreApplication::translate("Main", "The database file \"%1\" cannot be opened on the Firebird server %2: it "
                                                       "does not exist, or the server may not open it.\nCreate it on the server "
                                                       "(an empty database, which the program sets up at its first start), or "
                                                       "choose an existing database file in the connection settings.")
                       .arg(missing, server)
                 : QCoreApplication::translate("Main", "The database \"%1\" does not exist on the %2 server %3.\nCreate it on "
                                                       "the server (an empty database, which the program sets up at its first "
                                                       "start), or choose an existing database in the connection settings.")
                       .arg(missing, TB::DatabaseKind::of(driver)->title, server);
        // The beginning and the end of the text are fixed, and whatever stands between them is
        // left open. The loop below makes sure that it holds none of the listed driver phrases.
        QVERIFY2(question.startsWith(expected), qPrintable(question));
        QVERIFY2(
            question.endsWith(QCoreApplication::translate("Main", "Do your want to modify your database connection settings?")),
            qPrintable(question));
        for (const char* raw : {"FATAL", "I/O error", "Unknown database", "Unable to connect", "Error opening database"})
            QVERIFY2(!question.contains(QLatin1String(raw)), qPrintable(question));
        QVERIFY(!TB::mainDbConnection.database());
        // Checked for the file kind alone, where a database created by mistake would appear at
        // this path.
        if (file)
            QVERIFY(!QFileInfo::exists(missing));
    }

    // With the catalogues start-up installs, the file dialog's list names a folder's type in
    // Hungarian, as its captions are (Qt's own catalogue lacks the word).
    void fileDialogInHungarian()
    {
        auto& app = *qobject_cast<QApplication*>(QCoreApplication::instance());
        // The translators present beforehand are noted, so that the clean-up can tell which ones
        // this test has added.
        const QList<QTranslator*> before = app.findChildren<QTranslator*>();
        // A scope guard because a failing check returns early. Without it the catalogues would
        // remain installed and change the texts that later tests see.
        const auto uninstall = qScopeGuard([&app, before]() {
            for (QTranslator* translator : app.findChildren<QTranslator*>())
                if (!before.contains(translator)) {
                    // findChildren() returned a list of its own, so deleting the translator here
                    // does not disturb the loop.
                    QCoreApplication::removeTranslator(translator);
                    delete translator;
                }
        });
        MessageRecorder messages;
        TB::loadTranslationFiles(app);
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.all()));
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Számlák")));
        QFileDialog dialog(nullptr, QString(), dir.path());
        // Qt's own dialog is needed, because a native one is drawn by the platform and would offer
        // no QFileSystemModel to look into.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* model = dialog.findChild<QFileSystemModel*>();
        QVERIFY(model);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Név"));
        // Column 2 of the file system model is the type, while column 0, checked above, is the
        // name.
        const QModelIndex folder = model->index(dir.filePath(QStringLiteral("Számlák")), 2);
        // The model reads folders in the background, so the entry's type may not be there at once.
        // The check is repeated until it matches or the time limit runs out.
        QTRY_COMPARE_WITH_TIMEOUT(model->data(folder).toString(), QStringLiteral("Mappa"), kWaitLimitMs);
    }

    // A key file that cannot be read is never replaced by new keys.
    void unreadableKeyFileStopsTheStart()
    {
        // A folder in place of the key file exists but cannot be read as one. Unlike withheld
        // permissions, this also works when the tests run as root.
        const QString keys = environment->home() + QStringLiteral("/keys-folder");
        QVERIFY(QDir().mkpath(keys));
        TB::setCipherKeyFile(keys);
        writeIni({{QStringLiteral("Database/Type"), QStringLiteral("QSQLITE")},
                  {QStringLiteral("Database/Name"), settingsDir() + TB::sqliteTemplateName()}});
        MessageRecorder messages;
        QCOMPARE(startWith({}, ini), -1);
        QVERIFY2(messages.contains(keys), qPrintable(messages.all()));
        // The start ends on a critical message that names the path. The checks below prove that
        // the folder is still there and that no database was opened.
        QCOMPARE(messages.messages.last().kind, TB::MessageKind::Critical);
        QVERIFY(QFileInfo(keys).isDir());
        QVERIFY(!TB::mainDbConnection.database());
    }

    // The settings folder cannot be made: said so at once, not as a failed database login.
    void settingsFolderThatCannotBeWritten()
    {
        // A plain file occupies the path of the settings folder, so the folder cannot be created.
        // Opening it for writing is enough; it can stay empty.
        QFile blocker(environment->home() + QStringLiteral("/.tallowbridge"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        MessageRecorder messages;
        DialogAnswerer cancel(false);
        QCOMPARE(startWith({}, ini), -1);
        // The failure is reported before the user is asked for connection data that could not be
        // saved anyway.
        QCOMPARE(cancel.shown, 0);
        QVERIFY2(messages.contains(environment->home() + QStringLiteral("/.tallowbridge")), qPrintable(messages.all()));
        QVERIFY2(!messages.contains(QStringLiteral("Driver not loaded")), qPrintable(messages.all()));
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Critical);
    }

    void missingTemplateIsReported()
    {
        MessageRecorder messages;
        // Points the search for installed files at a folder that does not exist. The value is
        // global and no start is made in this test.
        TB::applicationDir = environment->home() + QStringLiteral("/not-installed/");
        // A precondition on the machine: were the template installed in the fixed shared folder,
        // it would be found there and the failure could not be provoked.
        QVERIFY(!QFileInfo::exists(TB::sharedDataDir + QStringLiteral("data/") + TB::sqliteTemplateName()));
        // Failure is reported through an empty path together with a message. That message ends in
        // the relative name, as the search found no folder to put before it.
        QCOMPARE(TB::copySQLiteDb2UserHome(settingsDir()), QString());
        QVERIFY(messages.contains(QCoreApplication::translate("Main", "The template of SQLite database does not exist!") +
                                  QStringLiteral("\ndata/") + TB::sqliteTemplateName()));
        QVERIFY(!QFileInfo::exists(settingsDir() + TB::sqliteTemplateName()));
    }

    // The installed data files: beside the program first (the build tree), then in the data
    // folder of the prefix the program is installed to, then in the fixed shared folder; the
    // relative name unchanged when none has it. The mail templates' default follows them.
    void installedDataFiles_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QStringList>("present"); // folders below a scratch prefix
        QTest::addColumn<QString>("expected");    // below the scratch prefix; empty: not there
        const QString share = QStringLiteral("share/QtTallowbridge/");
        QTest::newRow("scripts installed to a prefix") << "sql/" << QStringList{share + "sql"} << share + "sql/";
        QTest::newRow("scripts beside the program first")
            << "sql/" << QStringList{"bin/sql", share + "sql"} << QStringLiteral("bin/sql/");
        QTest::newRow("mail templates installed to a prefix")
            << "templates/mail/" << QStringList{share + "templates/mail"} << share + "templates/mail/";
        QTest::newRow("mail templates nowhere") << "templates/mail/" << QStringList() << QString();
    }
    void installedDataFiles()
    {
        QFETCH(QString, relative);
        QFETCH(QStringList, present);
        QFETCH(QString, expected);
        QTemporaryDir prefix;
        const QDir root(prefix.path());
        // The program's own folder is made in every row, since the prefix is reached from it: bin
        // beside share.
        QVERIFY(root.mkpath(QStringLiteral("bin")));
        for (const QString& folder : present)
            QVERIFY(root.mkpath(folder));
        TB::applicationDir = prefix.path() + QStringLiteral("/bin/");
        // The machine running the tests may have the program installed. What should be found then
        // depends on it, so this is looked up instead of assumed.
        const bool shared = QFileInfo::exists(TB::sharedDataDir + relative);
        // Three outcomes in order of preference. For "sql/" with only the share folder present,
        // the result is the scratch prefix followed by "share/QtTallowbridge/sql/". With nothing
        // there it is the fixed shared folder if that has the item, and otherwise plain "sql/".
        const QString wanted = !expected.isEmpty() ? prefix.path() + QLatin1Char('/') + expected
                               : shared            ? TB::sharedDataDir + relative
                                                   : relative;

        bool found = false;
        QCOMPARE(TB::findResourcePath(relative, found), wanted);
        QCOMPARE(found, !expected.isEmpty() || shared);
        if (relative == QLatin1String("templates/mail/")) {
            QSettings file(environment->home() + QStringLiteral("/m.ini"), QSettings::IniFormat);
            TB::Settings settings(&file);
            // The settings file is empty, so the default applies. When nothing is found the
            // default is the path in the shared folder, not the bare relative name that
            // findResourcePath() returns.
            QCOMPARE(settings.getMailTemplateDir(), found ? wanted : TB::sharedDataDir + relative);
        }
    }

    void driverSettingsOfTheMainConnection_data() { addDriverRows(); }
    void driverSettingsOfTheMainConnection()
    {
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Opened);
        QString error;
        QSettings file(environment->home() + QStringLiteral("/d.ini"), QSettings::IniFormat);
        file.setValue(QStringLiteral("Database/Type"), driver);
        MessageRecorder messages;
        // Returns 0 when the kind's own connection settings were applied. The main connection has
        // to be open afterwards, even where applying them needed a new connection.
        QCOMPARE(TB::setSpecDbParams(&file), 0);
        QVERIFY(TB::mainDbConnection.database()->isOpen());
        if (driver == QLatin1String("QIBASE"))
            QCOMPARE(TB::mainDbConnection.database()->connectOptions(), QStringLiteral("ISC_DPB_LC_CTYPE=Latin2"));
        if (driver == QLatin1String("QSQLITE")) {
            // The statements come back after a reconnect.
            QVERIFY(TB::mainDbConnection.reopen(error));
            QSqlQuery query(*TB::mainDbConnection.database());
            QVERIFY(query.exec(QStringLiteral("PRAGMA foreign_keys")) && query.next());
            QCOMPARE(query.value(0).toInt(), 1);
        }
        QVERIFY(messages.messages.isEmpty());
    }

    // A connection file that names no database is no choice of the user's: the start names the
    // file and what is wrong with it, keeps it aside (renamed, or copied where its other settings
    // stay in use) and offers the connection window as at a first start. A second start after
    // a cancelled window keeps no second copy of the same file.
    void brokenConnectionFile_data()
    {
        QTest::addColumn<QString>("broken");
        QTest::addColumn<bool>("chosen"); // the connection window accepted
        // Four kinds of damage, each with the window accepted and cancelled, give eight rows.
        for (const char* broken : {"garbage", "no database kind", "unknown database kind", "folder"}) {
            QTest::newRow(qPrintable(QLatin1String(broken) + QStringLiteral(", database chosen")))
                << QString::fromLatin1(broken) << true;
            QTest::newRow(qPrintable(QLatin1String(broken) + QStringLiteral(", window cancelled")))
                << QString::fromLatin1(broken) << false;
        }
    }
    void brokenConnectionFile()
    {
        QFETCH(QString, broken);
        QFETCH(bool, chosen);
        const QString iniPath = settingsDir() + QStringLiteral("qttallow.ini");
        // A recognisable setting that has nothing to do with the database. It is looked up again
        // later to prove that the other settings of a copied file stay in use.
        const QString kept = environment->home() + QStringLiteral("/kept");
        QVERIFY(QDir().mkpath(kept));
        if (broken == QLatin1String("folder")) {
            // Creating a folder below the settings file's path turns that path itself into a
            // folder. Its content shows later whether everything was kept in the renaming.
            QVERIFY(QDir().mkpath(iniPath + QStringLiteral("/inside")));
        } else if (broken == QLatin1String("garbage")) {
            QDir().mkpath(settingsDir());
            QFile file(iniPath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The section header is never closed, the quoted value has no end, and the last bytes
            // are not valid text.
            file.write(QByteArray("[Database\nType=\"QSQLITE\x01\xff\xfe"));
        } else {
            writeIni({{QStringLiteral("Document/autosave_dir"), kept},
                      {QStringLiteral("Database/Name"), settingsDir() + TB::sqliteTemplateName()}});
            // Added to the values written just before, so this row has an unusable kind while the
            // other has none at all.
            if (broken == QLatin1String("unknown database kind"))
                writeIni({{QStringLiteral("Database/Type"), QStringLiteral("QODBC")}});
        }
        // Holds the bytes before the start, to be compared with the copy kept aside. For the
        // folder the open fails and this stays null, which is why that row is checked by its
        // content instead.
        QByteArray before;
        {
            QFile file(iniPath);
            if (file.open(QIODevice::ReadOnly))
                before = file.readAll();
        }

        // Lists the folder afresh on each call, so it can be used after both starts. AllEntries is
        // needed because the item kept aside may be a folder.
        const auto asideCopies = [this]() {
            return QDir(settingsDir()).entryInfoList({QStringLiteral("qttallow.ini.broken-*")}, QDir::AllEntries);
        };
        MessageRecorder messages;
        DialogAnswerer answerer(chosen);
        QCOMPARE(startWith({}, ini), chosen ? 0 : TB::startStopped);
        QCOMPARE(answerer.shown, 1);

        const QFileInfoList aside = asideCopies();
        // Checked before first() is used below, which needs at least one entry.
        QCOMPARE(aside.size(), 1);
        const QString file = QDir::toNativeSeparators(iniPath);
        const QString what =
            broken == QLatin1String("folder")
                ? QCoreApplication::translate("Main", "The connection file %1 is a folder, not a file.").arg(file)
            : broken == QLatin1String("garbage")
                ? QCoreApplication::translate("Main", "The connection file %1 is damaged: the program cannot read it as "
                                                      "settings.")
                      .arg(file)
                : QCoreApplication::translate("Main", "The connection file %1 names no database kind the program knows.")
                      .arg(file);
        // Both rows with a kind problem contain these words, the other two do not. The former can
        // still be read as settings and are copied; the latter are renamed out of the way.
        const bool copied = broken.contains(QLatin1String("database kind"));
        const QString where =
            copied ? QCoreApplication::translate("Main", "A copy of it is kept as %1; its other settings stay in use.")
                         .arg(QDir::toNativeSeparators(aside.first().filePath()))
                   : QCoreApplication::translate("Main", "It was renamed to %1.")
                         .arg(QDir::toNativeSeparators(aside.first().filePath()));
        QVERIFY2(!messages.messages.isEmpty(), "nothing was said");
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
        QCOMPARE(messages.messages.first().text,
                 what + QLatin1Char(' ') + where + QStringLiteral("\n\n") +
                     QCoreApplication::translate("Main", "Choose the database in the connection window, as at a first start."));
        // Nothing of the file is lost.
        if (broken == QLatin1String("folder")) {
            QVERIFY(QFileInfo(aside.first().filePath() + QStringLiteral("/inside")).isDir());
        } else {
            QFile copy(aside.first().filePath());
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QCOMPARE(copy.readAll(), before);
            // The kept file may hold a password just as the original could, so it has to be closed
            // to group and others as well.
            QCOMPARE(groupOrOther(copy.fileName()), QFile::Permissions());
        }
        if (copied)
            QCOMPARE(ini->value(QStringLiteral("Document/autosave_dir")).toString(), kept);

        if (chosen) {
            QCOMPARE(ini->value(QStringLiteral("Database/Type")).toString(), QStringLiteral("QSQLITE"));
            QVERIFY(TB::DBConnection::isSQLite());
            // Also covers the folder row: after the rename a regular file must stand at the path.
            QVERIFY(QFileInfo(iniPath).isFile());
            QVERIFY2(!messages.contains(QStringLiteral("Nem választott adatbázist")), qPrintable(messages.all()));
            return;
        }
        // Cancelled: the user chose nothing, and says so; the next start offers the window again.
        QVERIFY2(messages.contains(QStringLiteral("Nem választott adatbázist, ezért a program leáll.")),
                 qPrintable(messages.all()));
        // A second run in the same process, to see what is left for it. The answerer is still
        // alive, so its count goes from 1 to 2.
        TB::stop(ini);
        ini = nullptr;
        resetGlobals();
        QCOMPARE(startWith({}, ini), TB::startStopped);
        QCOMPARE(answerer.shown, 2);
        QCOMPARE(asideCopies().size(), 1);
    }

    // A port the connection file does not give as a number from 1 to 65535 (an empty one and 0
    // among them) is not taken as the usual one: the start names the file, the key and the value, keeps a copy of the file (its
    // other settings stay in use) and offers the connection window with the kind's usual port;
    // cancelled, the open refuses it in the same sentence. The partner system's port is refused
    // the same way, and the program starts without the partner system.
    void unreadablePortOfTheConnectionFile_data()
    {
        QTest::addColumn<bool>("partner");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("chosen"); // the connection window accepted
        QTest::newRow("letters, database chosen") << false << "abc" << true;
        QTest::newRow("letters, window cancelled") << false << "abc" << false;
        QTest::newRow("above 65535, database chosen") << false << "70000" << true;
        QTest::newRow("negative, window cancelled") << false << "-1" << false;
        QTest::newRow("zero, database chosen") << false << "0" << true;
        QTest::newRow("empty, window cancelled") << false << "" << false;
        QTest::newRow("partner system, zero") << true << "0" << true;
        QTest::newRow("partner system, letters") << true << "abc" << true;
    }
    void unreadablePortOfTheConnectionFile()
    {
        QFETCH(bool, partner);
        QFETCH(QString, port);
        QFETCH(bool, chosen);
        const QString iniPath = settingsDir() + QStringLiteral("qttallow.ini");
        const QString sqlite = settingsDir() + TB::sqliteTemplateName();
        // The prefix carries the different spelling of the two groups: the keys become
        // "Database/Port" for the main connection and "VEXO/DBPort" for the partner system.
        const QString group = partner ? QStringLiteral("VEXO/DB") : QStringLiteral("Database/");
        // The partner rows need a working main database, so that the partner's port is the only
        // thing wrong with the file.
        if (partner)
            writeIni({{QStringLiteral("Database/Type"), QStringLiteral("QSQLITE")}, {QStringLiteral("Database/Name"), sqlite}});
        // The port is written as a string, so the file contains exactly the characters of the row,
        // letters and the empty text included.
        writeIni({{group + QStringLiteral("Type"), QStringLiteral("QPSQL")},
                  {group + QStringLiteral("Host"), QStringLiteral("127.0.0.1")},
                  {group + QStringLiteral("Port"), port},
                  {group + QStringLiteral("Name"), QStringLiteral("x")}});
        MessageRecorder messages;
        messages.answers << TB::Button::No; // do not change the connection settings
        int shownPort = 0;
        DialogAnswerer answerer(chosen, [&](TB::ConnSettingsDlg* dialog) {
            // Read before the kind is changed, because that can replace the port shown.
            shownPort = dialog->getPort();
            // Switches to a file database, so an accepted window leads to a start that needs no
            // server. The kind goes first and the path second, since a change of kind fills in
            // defaults.
            dialog->cboDBTypes->setCurrentIndex(dialog->cboDBTypes->findData(QStringLiteral("QSQLITE")));
            dialog->edDatabase->setText(sqlite);
        });
        const int rc = startWith({}, ini);
        // For the row with 70000 the sentence quotes "70000" and names "Database/Port". The value
        // appears as it stands in the file, not as the number it might have been turned into.
        const QString sentence =
            QCoreApplication::translate("Main", "The connection file %1 gives \"%2\" as the port (%3), which is not a number "
                                                "from 1 to 65535.")
                .arg(QDir::toNativeSeparators(iniPath), port, group + QStringLiteral("Port"));
        QVERIFY2(messages.contains(sentence), qPrintable(messages.all()));
        // Nothing of the driver's, which would have been told of a server at the usual port.
        for (const char* raw : {"Connection refused", "Is the server running", "5432"})
            QVERIFY2(!messages.contains(QLatin1String(raw)), qPrintable(messages.all()));
        // A bad partner port costs the program that one connection and nothing more: no window is
        // offered, and the main database is open.
        if (partner) {
            QCOMPARE(rc, 0);
            QCOMPARE(answerer.shown, 0);
            QVERIFY(!TB::vexoAvailable);
            QVERIFY(TB::DBConnection::isSQLite());
            return;
        }
        QCOMPARE(answerer.shown, 1);
        // 5432 is the usual port of the kind in the file, offered in the field for the user to
        // confirm. It does not appear in the recorded messages.
        QCOMPARE(shownPort, 5432);
        const QFileInfoList aside =
            QDir(settingsDir()).entryInfoList({QStringLiteral("qttallow.ini.broken-*")}, QDir::AllEntries);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
        QCOMPARE(messages.messages.first().text,
                 sentence + QLatin1Char(' ') +
                     QCoreApplication::translate("Main", "A copy of it is kept as %1; its other settings stay in use.")
                         .arg(QDir::toNativeSeparators(aside.first().filePath())) +
                     QStringLiteral("\n\n") +
                     QCoreApplication::translate("Main", "Choose the database in the connection window, as at a first start."));
        if (chosen) {
            QCOMPARE(rc, 0);
            QVERIFY(TB::DBConnection::isSQLite());
            return;
        }
        // Cancelled: the open says the same, and the user may change the settings or stop.
        QCOMPARE(rc, -1);
        // The warning about the file and then the refused open, which begins with the same
        // sentence.
        QCOMPARE(messages.messages.size(), 2);
        QVERIFY2(messages.messages.at(1).text.startsWith(sentence), qPrintable(messages.all()));
        QVERIFY(!TB::mainDbConnection.database());
    }

    // The partner system's database that cannot be opened is told in a box with a title, in
    // words, with the reason the open gave; the program starts without the partner system.
    void partnerSystemNotOpened_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");   // of a file in the settings folder for SQLite
        QTest::addColumn<QString>("reason"); // %1 the name; empty: any sentence of the server's refusal
        QTest::newRow("server not reached") << "QPSQL"
                                            << "vexo" << QString();
        QTest::newRow("SQLite file missing") << "QSQLITE"
                                             << "nincs.sqlite"
                                             << "The SQLite database file \"%1\" does not exist.";
    }
    void partnerSystemNotOpened()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        // For SQLite the row gives just a file name. It becomes a full path here, and the same
        // path goes into the expected reason.
        if (type == QLatin1String("QSQLITE")) {
            name = settingsDir() + name;
            reason = QCoreApplication::translate("Main", qPrintable(reason)).arg(name);
        }
        const QString sqlite = settingsDir() + TB::sqliteTemplateName();
        writeIni({{QStringLiteral("Database/Type"), QStringLiteral("QSQLITE")}, {QStringLiteral("Database/Name"), sqlite}});
        // A port nothing listens on: refused at once.
        writeIni({{QStringLiteral("VEXO/DBType"), type},
                  {QStringLiteral("VEXO/DBHost"), QStringLiteral("127.0.0.1")},
                  {QStringLiteral("VEXO/DBPort"), QStringLiteral("1")},
                  {QStringLiteral("VEXO/DBName"), name}});
        MessageRecorder messages;
        QCOMPARE(startWith({}, ini), 0);
        QVERIFY(!TB::vexoAvailable);
        QVERIFY(TB::DBConnection::isSQLite());
        QCOMPARE(messages.messages.size(), 1);
        const MessageRecorder::Message& told = messages.messages.first();
        QCOMPARE(told.kind, TB::MessageKind::Critical);
        // In the language the start loaded.
        QCOMPARE(told.title, QCoreApplication::translate("Main", "Error"));
        // An empty argument removes the marker and leaves the fixed part of the message. Whatever
        // follows it in the recorded text is the reason given by the open.
        const QString sentence = QCoreApplication::translate("Main", "The partner system's database could not be opened; "
                                                                     "the program starts without its order import.\n\n%1")
                                     .arg(QString());
        // The text must be longer than the fixed part, so a message without a reason fails even in
        // the server row, where the wording of the reason is left open.
        QVERIFY2(told.text.startsWith(sentence) && told.text.size() > sentence.size(), qPrintable(told.text));
        if (!reason.isEmpty())
            QCOMPARE(told.text.mid(sentence.size()), reason);
    }

    void refusedStarts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("newer database") << QStringLiteral("newer") << QString();
        // The one row whose expected text is known in advance. The others are filled in after the
        // start, when the catalogue that their messages are in has been loaded.
        QTest::newRow("corrupt database file") << QStringLiteral("corrupt") << QStringLiteral("file is not a database");
        QTest::newRow("missing database file") << QStringLiteral("missing") << QString();
        QTest::newRow("port out of range") << QStringLiteral("port") << QString();
        QTest::newRow("unreachable server") << QStringLiteral("server") << QString();
        QTest::newRow("changed database password") << QStringLiteral("changed password") << QString();
    }
    void refusedStarts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const QString dbPath = settingsDir() + TB::sqliteTemplateName();
        QDir().mkpath(settingsDir());
        QByteArray before;
        // The file that the refused start must leave exactly as it was: the database by default,
        // or the settings file where the database is on a server.
        QString watched = dbPath;
        if (kind == QLatin1String("server") || kind == QLatin1String("changed password") || kind == QLatin1String("port")) {
            watched = settingsDir() + QStringLiteral("qttallow.ini");
            // Port 70000 is out of range and rejected as a value, whereas port 1 is valid and
            // fails when the connection is tried.
            writeIni({{QStringLiteral("Database/Type"), QStringLiteral("QPSQL")},
                      {QStringLiteral("Database/Host"), QStringLiteral("127.0.0.1")},
                      {QStringLiteral("Database/Port"), kind == QLatin1String("port") ? 70000 : 1},
                      {QStringLiteral("Database/Name"), QStringLiteral("x")}});
            if (kind == QLatin1String("changed password")) {
                // Refused by its tag before any server is asked, in a sentence instead of garbage.
                QString stored = TB::encipherSecret(TB::CipherKey::ConnectionPassword, QStringLiteral("titok"));
                // Replaces one character with a different one: an A becomes B, anything else
                // becomes A. Position 30 lies beyond the 13 characters of the "{AES-256-GCM}"
                // prefix, so the value is still recognised as enciphered but no longer passes its
                // check.
                stored[30] = stored.at(30) == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
                writeIni({{QStringLiteral("Database/Password"), stored}});
            }
        } else if (kind == QLatin1String("missing")) {
            // A configured file that is gone is reported, not replaced by a new database.
            watched = settingsDir() + QStringLiteral("gone.sqlite");
            writeIni({{QStringLiteral("Database/Type"), QStringLiteral("QSQLITE")}, {QStringLiteral("Database/Name"), watched}});
        } else {
            writeIni({{QStringLiteral("Database/Type"), QStringLiteral("QSQLITE")}, {QStringLiteral("Database/Name"), dbPath}});
            if (kind == QLatin1String("newer")) {
                QVERIFY(QFile::copy(TestPaths::runtimeDir() + QStringLiteral("/data/") + TB::sqliteTemplateName(), dbPath));
                // A copied file takes over the permissions of its source, and an installed
                // template may be read-only. The UPDATE below needs to write.
                QFile::setPermissions(dbPath, QFile::ReadOwner | QFile::WriteOwner);
                // A connection name of its own keeps this access apart from the program's main
                // connection.
                QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
                raw.setDatabaseName(dbPath);
                QVERIFY(raw.open());
                // One step above the schema this program knows, the smallest difference that has
                // to be refused.
                QSqlQuery(raw).exec(QStringLiteral("UPDATE TVERSION SET FMINOR = %1").arg(TB::schemaMinor + 1));
                raw.close();
                // The handle is let go before the connection is removed, because Qt complains when
                // a connection is removed while an object still refers to it.
                raw = QSqlDatabase();
                QSqlDatabase::removeDatabase(QStringLiteral("raw"));
            } else if (kind == QLatin1String("corrupt")) {
                QFile file(dbPath);
                QVERIFY(file.open(QIODevice::WriteOnly));
                // One byte repeated 4096 times has no SQLite header, so the driver rejects the
                // file on first use.
                file.write(QByteArray(4096, '\x5a'));
            }
        }
        {
            QFile file(watched);
            // Stays null for the database file that does not exist, which the last checks use as
            // the sign that it must still be absent.
            if (file.open(QIODevice::ReadOnly))
                before = file.readAll();
        }
        MessageRecorder messages;
        messages.answers << TB::Button::No; // do not change the connection settings
        DialogAnswerer cancel(false);
        QCOMPARE(startWith({}, ini), -1);
        // The messages are in the language start-up has installed.
        if (kind == QLatin1String("newer"))
            message =
                QCoreApplication::translate("Main", "The version of the program (binary: %1.%2.%3 - database: %4.%5) is too old "
                                                    "for the current version of the database (%6.%7)!")
                    .arg(1)
                    .arg(7)
                    .arg(0)
                    .arg(1)
                    .arg(int(TB::schemaMinor))
                    .arg(1)
                    .arg(TB::schemaMinor + 1);
        else if (kind == QLatin1String("server"))
            message = QCoreApplication::translate("Main", "The %1 server cannot be reached at %2: nothing answered there, or "
                                                          "the connection was refused. Check that the server runs, and the host "
                                                          "and the port in the connection settings.")
                          .arg(QStringLiteral("PostgreSQL"), QStringLiteral("127.0.0.1:1"));
        else if (kind == QLatin1String("missing"))
            message = QCoreApplication::translate("Main", "The SQLite database file \"%1\" does not exist.").arg(watched);
        else if (kind == QLatin1String("port"))
            message = QCoreApplication::translate("Main", "The connection file %1 gives \"%2\" as the port (%3), which is not "
                                                          "a number from 1 to 65535.")
                          .arg(QDir::toNativeSeparators(watched), QStringLiteral("70000"), QStringLiteral("Database/Port"));
        else if (kind == QLatin1String("changed password"))
            message = QCoreApplication::translate("TB::CipherKeys", "%1: the stored value was changed after it was saved, so "
                                                                    "it is not used. Enter the value again.")
                          .arg(QCoreApplication::translate("Main", "Database password"));
        // In the row with the newer database each arg() fills the lowest marker left. The program
        // is thus expected as 1.7.0 with database 1 and its own minor, and the current database as
        // 1 with that minor plus one. The program's version is written out there, so it has to
        // follow when the version changes.
        QVERIFY2(messages.contains(message), qPrintable(messages.all()));
        // No sentence of the driver's or in English.
        for (const char* raw : {"does not exist!", "invalid port number", "Connection refused", "Is the server running"})
            QVERIFY2(!messages.contains(QLatin1String(raw)), qPrintable(messages.all()));
        QVERIFY(!TB::mainDbConnection.database());
        QFile file(watched);
        // For the configured file that was gone, the right side is false and the file must still
        // not exist. In every other row it is true and the file must be there.
        QCOMPARE(file.exists(), !before.isNull() || kind != QLatin1String("missing"));
        // Byte for byte the same as before: a refused start neither upgrades, repairs nor rewrites
        // the file.
        if (file.open(QIODevice::ReadOnly))
            QCOMPARE(file.readAll(), before);
    }
};

// The class is declared in a source file, so its generated meta-object code is included below.
// That include has to stay after the class definition it refers to.
TB_REGISTER_TEST(StartupTest)

#include "tst_Startup.moc"
