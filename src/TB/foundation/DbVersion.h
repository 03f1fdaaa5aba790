#pragma once

#include "TB/foundation/MessageService.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace TB {

class UpgradeLock;

// One step of the schema upgrade: the script that takes the database from one version to the
// next, and whether the step also moves data into its new structure.
struct UpgradeStep
{
    quint16 fromMajor;
    quint16 fromMinor;
    const char* script; // "db_16_17_" + the kind's suffix + ".sql"
    quint16 toMajor;
    quint16 toMinor;
    bool migratesData;
};

// Verifies the schema version of the main database and brings an older one up to date with
// the installed upgrade scripts, one transaction for the whole run.
class DbVersion
{
public:
    // The version the upgrade brings the database to: the program's schema.
    quint16 major;
    quint16 minor;
    quint16 dbMajor = 0;
    quint16 dbMinor = 0;
    QString scriptFolder;

    // The steps in order, from 1.6 to the program's schema.
    static const QList<UpgradeStep>& steps();

    // The data a step's new structure needs is moved by the subsystem that owns the data; the
    // caller hands its migrations in (by the version the step reaches). The database is the main
    // one, inside the upgrade's transaction.
    using DataMigration = std::function<bool(QSqlDatabase& db, QString& errorText)>;
    using DataMigrations = QMap<QPair<quint16, quint16>, DataMigration>;
    struct DataSteps
    {
        DataMigrations migrations;
        // What a step's new constraint needs of the data, checked before the step changes
        // anything: false with a text for the user that names the rows that do not fit.
        DataMigrations checks;
        // What a database that held no table at all is given once its schema is made (the
        // starting master data), after the upgrade's commit, in a transaction of its own.
        DataMigration setUp;
    };
    explicit DbVersion(DataSteps dataSteps = DataSteps());

    // Tests only: the run stops as a killed program would, right after this many of its
    // statements (script statements and version writes) have run: what the database committed
    // stays, the open transaction is rolled back and nothing is shown. Negative: never.
    int stopAfterStatements = -1;
    // The statements that the last run executed.
    int statementsRun = 0;

    bool checkDbVersion();
    bool writeVersion(quint16 newMajor, quint16 newMinor);
    bool runScript(const QString& baseName);
    bool readStatements(const QString& fileName, QStringList& statements, const QString& separator);
    bool executeStatements(const QStringList& statements);
    static QString driverSuffix(const QString& driverName);

private:
    enum class Stored { Found, NoTable, NoRecord, Failed };
    // Reads dbMajor and dbMinor; errorText says why when they are not found.
    Stored readVersion(QString& errorText);
    bool createVersionTable(QString& errorText);
    bool isNewer() const;
    void refuseNewer();
    // The upgrade under the lock that keeps every other workstation's upgrade out.
    bool upgradeAlone();
    struct PendingMessage
    {
        int kind;
        QString title;
        QString text;
    };
    bool upgrade(UpgradeLock& lock);
    bool migrateData(const UpgradeStep& step);
    bool checkData(const UpgradeStep& step);
    bool runHook(const DataMigration& hook, MessageKind failure);
    // What a failed run leaves, for its message: the version the database stays at when steps
    // before the failed one were committed, or that nothing changed when a data check refused the
    // first step; empty when neither is known.
    QString reachedVersionText(quint16 startMajor, quint16 startMinor, bool refusedByCheck);
    DataSteps dataSteps;
    // True when a structure change of a script is in the database already (an earlier run
    // that failed after it, or a MySQL change that committed at once); problem is set when
    // what is there does not match it.
    bool alreadyApplied(const QString& statement, QString& problem);
    void report(int kind, const QString& text);
    void flushMessages();
    // Counts a statement that ran; false when the run is to stop here (stopAfterStatements).
    bool countStatement();
    QList<PendingMessage> pending;
    bool deferMessages = false;
    bool interrupted = false;
    // The database held no table before this run made its schema.
    bool emptyDatabase = false;
};

} // namespace TB
