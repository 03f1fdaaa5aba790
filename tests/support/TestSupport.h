#pragma once

#include "TB/foundation/MessageService.h"
#include "TB/foundation/Seams.h"
#include "TB/partners/TaxNumberCheck.h"
#include "WaitLimit.h"

#include <QFile>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace TB {
class Settings;
}

// Records every message box and answers the questions from a queue (the default button when
// the queue is empty).
class MessageRecorder
{
public:
    struct Message
    {
        TB::MessageKind kind;
        QString title;
        QString text;
    };
    MessageRecorder();
    ~MessageRecorder();
    QList<Message> messages;
    QList<int> answers;
    bool contains(const QString& fragment) const;
    QString all() const;
};

// Replaces one member of the registry of seams for the lifetime of the object.
template <typename T>
class ScopedSeam
{
public:
    template <typename V>
    ScopedSeam(T TB::Seams::*member, V&& value) : member(member), previous(TB::seam(member))
    {
        TB::setSeam(member, T(std::forward<V>(value)));
    }
    ~ScopedSeam() { TB::setSeam(member, std::move(previous)); }
    ScopedSeam(const ScopedSeam&) = delete;
    ScopedSeam& operator=(const ScopedSeam&) = delete;

private:
    T TB::Seams::*member;
    T previous;
};

// Connection data of one database made for a test; dropped again by the destructor.
class TestDatabase
{
public:
    // What a test wants: a fresh empty database, the same opened as the main connection, or
    // opened and brought to the program's schema.
    enum class State { Created, Opened, Current };

    ~TestDatabase();
    QString driver;
    QString host;
    int port = 0;
    QString name;
    QString user;
    QString password;

    // Opens the program's main connection on it.
    bool openMain(QString& error) const;
    QSqlDatabase adminConnection() const;

    // A database of the driver in the state asked for. Null with skipReason when the driver's
    // test server is not running; null with failure when it runs but the database could not be
    // made (a fault the test must report). See TB_TEST_DATABASE.
    static std::unique_ptr<TestDatabase> make(const QString& driver, State state, QString& skipReason, QString& failure);
    // QSQLITE first, then the servers the environment names.
    static QStringList drivers();

private:
    static std::unique_ptr<TestDatabase> create(const QString& driver, QString& failure);

    QTemporaryDir dir;
    QString adminName;
};

// Declares variable as a test database of the driver in the state (Created, Opened, Current);
// skips the test when the driver's server is not running and fails it when the database cannot
// be made. Use it in a test function (it returns from it).
#define TB_TEST_DATABASE(variable, driver, state)                                                                                \
    QString variable##SkipReason, variable##Failure;                                                                             \
    const std::unique_ptr<TestDatabase> variable =                                                                               \
        TestDatabase::make(driver, TestDatabase::State::state, variable##SkipReason, variable##Failure);                         \
    if (!variable && !variable##Failure.isEmpty())                                                                               \
        QFAIL(qPrintable(variable##Failure));                                                                                    \
    if (!variable)                                                                                                               \
    QSKIP(qPrintable(variable##SkipReason))

// Points HOME and the cipher key file at a fresh folder for the lifetime of the object.
class ScratchHome
{
public:
    ScratchHome();
    ~ScratchHome();
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
    QByteArray oldHome;
};

// The globals every test resets, for the lifetime of the object: a scratch home folder and
// key file, the connections, the settings object with the property catalogue, the global lists,
// the rights' names, nobody logged in, the seams (system clock, no replaced dialogs).
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();
    QString home() const { return scratch.path(); }

private:
    ScratchHome scratch;
};

// Adds a "driver" column with one row per database kind the tests can reach (skips the test
// when serversOnly is set and no server runs).
void addDriverRows(bool serversOnly = false);

// Resets the process-wide state that start-up and the tests change.
void resetGlobals();

// Reporting on (invoices are queued) or in test mode, as the company's setting makes it. The
// production root is pointed at the test root, so nothing a test sends can reach the service.
void setReportingLive(bool live);

// A check at which the tax authority confirms every tax number asked, without the network; the
// tests pass it in the requests and to the windows that save.
std::function<QList<TB::TaxNumberCheck>(const QStringList& taxNumbers)> acceptingTaxpayerCheck();

// The company's Hungarian address and tax number, as an invoice's seller needs them.
void setCompanyAddress();

// Stores the company record and every property of the settings object on the database (the
// main connection's when none is given), as a Settings save leaves them: a document is issued
// with the company's settings as stored, not with a workstation's copy. False with a warning.
bool storeSettings(const TB::Settings& company);
bool storeSettings(const TB::Settings& company, const QSqlDatabase& db);

// Other workstations: runs each action in a process of its own (tests/support/actor) on the
// database, all acting at the same instant; their answers in order ("ok", "refused: ..." or
// "setup: ...").
QStringList actAtOnce(const TestDatabase& db, const QList<QStringList>& actions);

// Brings the main connection's database to the given version by running the upgrade's scripts.
bool runChainTo(int major, int minor, QString& error);

// The mode bits of a file's permissions, as "ls -l" shows them (QFile's bits of the user left out).
constexpr QFile::Permissions kModeBits{0x7077};

// The permissions of an octal file mode.
inline QFile::Permissions modeBits(int mode)
{
    return QFile::Permissions::fromInt(((mode >> 6 & 7) << 12) | ((mode >> 3 & 7) << 4) | (mode & 7));
}
