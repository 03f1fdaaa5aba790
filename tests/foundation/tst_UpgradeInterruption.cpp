#include "TestPaths.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "TB/document/DocumentMigration.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DbVersion.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

using TB::DbVersion;

namespace {

bool execSql(const QString& sql)
{
    QSqlQuery query(TB::mainDatabase());
    if (query.exec(sql))
        return true;
    qWarning().noquote() << sql << query.lastError().text();
    return false;
}

// The schema as the database's catalogue describes it: tables, columns with their types in
// their order, indexes and keys, and the version row. Names the database makes up itself (Firebird's
// RDB$ index and constraint names) are left out, their structure is kept.
QStringList schemaOf(const QString& driver)
{
    QStringList statements;
    if (driver == QLatin1String("QSQLITE")) {
        statements << QStringLiteral(
                          "SELECT m.name, p.cid, p.name, p.type, p.\"notnull\", p.dflt_value, p.pk FROM sqlite_master m "
                          "JOIN pragma_table_info(m.name) p WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite_%' "
                          "ORDER BY m.name, p.cid")
                   << QStringLiteral("SELECT m.name, f.id, f.seq, f.\"table\", f.\"from\", f.\"to\", f.on_update, f.on_delete "
                                     "FROM sqlite_master m JOIN pragma_foreign_key_list(m.name) f WHERE m.type = 'table' "
                                     "ORDER BY 1, 2, 3")
                   << QStringLiteral("SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index' ORDER BY name")
                   << QStringLiteral("SELECT name, tbl_name FROM sqlite_master WHERE type = 'trigger' ORDER BY name");
    } else if (driver == QLatin1String("QPSQL")) {
        statements << QStringLiteral("SELECT table_name, column_name, data_type, character_maximum_length, "
                                     "numeric_precision, numeric_scale, is_nullable, column_default, is_identity, "
                                     "is_generated, generation_expression FROM information_schema.columns "
                                     "WHERE table_schema = current_schema() ORDER BY table_name, ordinal_position")
                   << QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE schemaname = current_schema() "
                                     "ORDER BY indexname")
                   << QStringLiteral("SELECT trigger_name, event_manipulation, event_object_table, action_timing, "
                                     "action_orientation FROM information_schema.triggers "
                                     "WHERE trigger_schema = current_schema() ORDER BY 1, 2")
                   << QStringLiteral("SELECT proname FROM pg_proc WHERE pronamespace = current_schema()::regnamespace "
                                     "ORDER BY 1")
                   << QStringLiteral("SELECT conrelid::regclass::text, conname, pg_get_constraintdef(oid) FROM pg_constraint "
                                     "WHERE connamespace = current_schema()::regnamespace ORDER BY 1, 2");
    } else if (driver == QLatin1String("QMYSQL")) {
        statements << QStringLiteral("SELECT TABLE_NAME, ENGINE, TABLE_COLLATION FROM information_schema.TABLES "
                                     "WHERE TABLE_SCHEMA = database() ORDER BY TABLE_NAME")
                   << QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, ORDINAL_POSITION, COLUMN_TYPE, IS_NULLABLE, "
                                     "COLUMN_DEFAULT, EXTRA, COLLATION_NAME, GENERATION_EXPRESSION "
                                     "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = database() "
                                     "ORDER BY TABLE_NAME, ORDINAL_POSITION")
                   << QStringLiteral("SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE, SEQ_IN_INDEX, COLUMN_NAME "
                                     "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = database() "
                                     "ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX")
                   << QStringLiteral("SELECT CONSTRAINT_NAME, TABLE_NAME, REFERENCED_TABLE_NAME, UPDATE_RULE, DELETE_RULE "
                                     "FROM information_schema.REFERENTIAL_CONSTRAINTS WHERE CONSTRAINT_SCHEMA = database() "
                                     "ORDER BY CONSTRAINT_NAME")
                   << QStringLiteral("SELECT TRIGGER_NAME, EVENT_MANIPULATION, EVENT_OBJECT_TABLE, ACTION_TIMING "
                                     "FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = database() ORDER BY 1");
    } else {
        statements << QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), "
                                     "F.RDB$FIELD_TYPE, F.RDB$FIELD_SUB_TYPE, F.RDB$FIELD_LENGTH, F.RDB$CHARACTER_LENGTH, "
                                     "F.RDB$FIELD_SCALE, F.RDB$CHARACTER_SET_ID, RF.RDB$NULL_FLAG, RF.RDB$IDENTITY_TYPE "
                                     "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                     "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                                     "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1, RF.RDB$FIELD_POSITION")
                   << QStringLiteral("SELECT TRIM(I.RDB$RELATION_NAME), CASE WHEN I.RDB$INDEX_NAME STARTING WITH 'RDB$' "
                                     "THEN '' ELSE TRIM(I.RDB$INDEX_NAME) END, I.RDB$UNIQUE_FLAG, I.RDB$INDEX_TYPE, "
                                     "I.RDB$EXPRESSION_SOURCE, TRIM(S.RDB$FIELD_NAME), S.RDB$FIELD_POSITION, "
                                     "TRIM(C.RDB$CONSTRAINT_TYPE) FROM RDB$INDICES I "
                                     "LEFT JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                                     "LEFT JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                                     "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1, 2, 6, 7, 8")
                   << QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME), TRIM(RDB$RELATION_NAME), RDB$TRIGGER_TYPE, "
                                     "RDB$TRIGGER_INACTIVE FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    }
    statements << QStringLiteral("SELECT FMAJOR, FMINOR FROM TVERSION");
    QStringList rows;
    for (const QString& sql : std::as_const(statements)) {
        QSqlQuery query(TB::mainDatabase());
        if (!query.exec(sql)) {
            rows << QStringLiteral("failed: ") + query.lastError().text();
            continue;
        }
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString().trimmed();
            rows << values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

// The statements of an installed upgrade script.
QStringList scriptStatements(const TB::UpgradeStep& step, const QString& driver)
{
    DbVersion reader(TB::documentDataSteps());
    QStringList statements;
    reader.readStatements(TestPaths::sourceDir() + QStringLiteral("/sql/") + QLatin1String(step.script) +
                              DbVersion::driverSuffix(driver) + QStringLiteral(".sql"),
                          statements, QStringLiteral(";"));
    return statements;
}

// The statement of the last step up to the version `upTo` that made the index, trigger or
// function (as `made` finds its name), on the kind; empty when none did.
QString creationOf(const QRegularExpression& made, const QString& name, const QString& driver, int upTo)
{
    QString creation;
    for (const TB::UpgradeStep& step : DbVersion::steps())
        if (step.toMinor <= upTo)
            for (const QString& statement : scriptStatements(step, driver))
                if (const auto match = made.match(statement);
                    match.hasMatch() && match.captured(1).compare(name, Qt::CaseInsensitive) == 0)
                    creation = statement;
    return creation;
}

const QRegularExpression& createdIndex()
{
    static const QRegularExpression made(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?INDEX\\s+(\\w+)\\s+ON\\s"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    return made;
}

const QRegularExpression& createdTrigger()
{
    static const QRegularExpression made(QStringLiteral("^\\s*CREATE\\s+(?:OR\\s+ALTER\\s+)?TRIGGER\\s+(\\w+)\\s"),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    return made;
}

const QRegularExpression& createdTable()
{
    static const QRegularExpression made(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    return made;
}

// A table as the steps up to `upTo` made it: its creation and the columns added to it since.
QStringList tableAsMade(const QString& name, const QString& driver, int upTo)
{
    static const QRegularExpression added(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s"),
                                          QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    const QString creation = creationOf(createdTable(), name, driver, upTo);
    if (creation.isEmpty())
        return {};
    QStringList statements{creation};
    bool made = false;
    for (const TB::UpgradeStep& step : DbVersion::steps())
        if (step.toMinor <= upTo)
            for (const QString& statement : scriptStatements(step, driver)) {
                made = made || statement == creation;
                if (const auto match = added.match(statement);
                    made && match.hasMatch() && match.captured(1).compare(name, Qt::CaseInsensitive) == 0)
                    statements << statement;
            }
    return statements;
}

const QRegularExpression& createdFunction()
{
    static const QRegularExpression made(QStringLiteral("^\\s*CREATE\\s+(?:OR\\s+REPLACE\\s+)?FUNCTION\\s+(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    return made;
}

// The length and place a text column had, as the schema rows of schemaOf show it: "" and 0 when
// the rows do not hold it.
QPair<QString, int> columnBefore(const QStringList& schema, const QString& driver, const QString& table, const QString& column)
{
    int position = 0;
    for (const QString& row : schema) {
        const QStringList values = row.split(QLatin1Char('|'));
        if (values.value(0).compare(table, Qt::CaseInsensitive) != 0)
            continue;
        ++position;
        if (values.value(1).compare(column, Qt::CaseInsensitive) != 0)
            continue;
        if (driver == QLatin1String("QPSQL"))
            return {values.value(3), position};
        if (driver == QLatin1String("QMYSQL"))
            return {values.value(3).section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0), position};
        return {values.value(5), position};
    }
    return {QString(), 0};
}

// What takes a step's structure out again, the last change first: its triggers, functions,
// tables, columns and indexes are dropped (the columns of one table together where the database can),
// an index, trigger or function it drops or makes anew is made again as the last step before it
// (up to the version `before`) made it, a widened text column gets its
// length back (Firebird, which never narrows one, gets the column anew in its place), and a
// property row it adds goes. Rows it changes otherwise stay: the schema does not hold them.
QStringList undoOf(const QStringList& statements, const QString& driver, int before,
                   const QStringList& schemaBefore = QStringList())
{
    static const QRegularExpression widen(
        QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+(?:ALTER\\s+COLUMN\\s+(\\w+)\\s+TYPE|MODIFY\\s+(\\w+))\\s+VARCHAR"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression insertProperty(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+TRENDSZERTULAJDONSAGOK\\s*\\([^)]*\\)\\s*SELECT\\s+'(\\w+)'"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression createTable(QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression addColumn(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(?:COLUMN\\s+)?(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression createIndex(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:(?:ASC|ASCENDING|DESC|DESCENDING)\\s+)?INDEX\\s+(\\w+)\\s+ON\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression createTrigger(
        QStringLiteral("^\\s*CREATE\\s+(?:CONSTRAINT\\s+)?TRIGGER\\s+(\\w+)\\s.*?\\sON\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption |
            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression createFirebirdTrigger(
        QStringLiteral("^\\s*CREATE\\s+(OR\\s+ALTER\\s+)?TRIGGER\\s+(\\w+)\\s+FOR\\s"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression createFunction(QStringLiteral("^\\s*CREATE\\s+(?:OR\\s+REPLACE\\s+)?FUNCTION\\s+(\\w+)"),
                                                   QRegularExpression::CaseInsensitiveOption |
                                                       QRegularExpression::MultilineOption);
    static const QRegularExpression insertInto(QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\\w+)"),
                                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression changeRows(QStringLiteral("^\\s*(?:UPDATE|DELETE\\s+FROM)\\s+\\w+\\s"),
                                               QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression dropIndex(QStringLiteral("^\\s*DROP\\s+INDEX\\s+(?:IF\\s+EXISTS\\s+)?(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression dropTrigger(QStringLiteral("^\\s*DROP\\s+TRIGGER\\s+(?:IF\\s+EXISTS\\s+)?(\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression dropTable(QStringLiteral("^\\s*DROP\\s+TABLE\\s+(\\w+)"),
                                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression renameTable(QStringLiteral("^\\s*ALTER\\s+TABLE\\s+(\\w+)\\s+RENAME\\s+TO\\s+(\\w+)"),
                                                QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    static const QRegularExpression dropFunction(QStringLiteral("^\\s*DROP\\s+FUNCTION\\s+(?:IF\\s+EXISTS\\s+)?(\\w+)"),
                                                 QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    const bool oneColumnAtATime = driver == QLatin1String("QSQLITE");
    // An index of a table that the step makes goes with the table (MySQL keeps the index of a
    // foreign key until then).
    QStringList created;
    for (const QString& statement : statements)
        if (const auto match = createTable.match(statement); match.hasMatch())
            created << match.captured(1);
    QStringList undo;
    QString table;
    QStringList columns;
    const auto dropColumns = [&]() {
        if (columns.isEmpty())
            return;
        if (oneColumnAtATime) {
            for (const QString& column : std::as_const(columns))
                undo << QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column);
        } else {
            // MariaDB drops a column instantly but keeps its room in the row: a rebuild frees it.
            undo << QStringLiteral("ALTER TABLE %1 DROP %2%3")
                        .arg(table, columns.join(QStringLiteral(", DROP ")),
                             driver == QLatin1String("QMYSQL") ? QStringLiteral(", ALGORITHM=COPY") : QString());
        }
        columns.clear();
    };
    for (auto it = statements.crbegin(); it != statements.crend(); ++it) {
        // A table made anew under another name and renamed: the old one back as it was made.
        if (const auto match = renameTable.match(*it); match.hasMatch()) {
            dropColumns();
            undo << QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(match.captured(2), match.captured(1));
            continue;
        }
        if (const auto match = dropTable.match(*it); match.hasMatch()) {
            dropColumns();
            const QStringList made = tableAsMade(match.captured(1), driver, before);
            undo << (made.isEmpty() ? QStringList{QStringLiteral("cannot undo: ") + *it} : made);
            continue;
        }
        if (const auto match = addColumn.match(*it); match.hasMatch()) {
            if (match.captured(1) != table)
                dropColumns();
            table = match.captured(1);
            columns << match.captured(2);
            continue;
        }
        dropColumns();
        if (const auto match = createIndex.match(*it); match.hasMatch() && created.contains(match.captured(2)))
            continue;
        if (const auto match = createFirebirdTrigger.match(*it); match.hasMatch()) {
            // A trigger altered in place gets its former body back.
            QString former =
                match.captured(1).isEmpty() ? QString() : creationOf(createdTrigger(), match.captured(2), driver, before);
            former.replace(QRegularExpression(QStringLiteral("^(\\s*CREATE)\\s+TRIGGER"),
                                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption),
                           QStringLiteral("\\1 OR ALTER TRIGGER"));
            undo << (former.isEmpty() ? QStringLiteral("DROP TRIGGER %1").arg(match.captured(2)) : former);
            continue;
        }
        if (const auto match = createTrigger.match(*it); match.hasMatch()) {
            undo << (driver == QLatin1String("QPSQL")
                         ? QStringLiteral("DROP TRIGGER %1 ON %2").arg(match.captured(1), match.captured(2))
                         : QStringLiteral("DROP TRIGGER %1").arg(match.captured(1)));
            continue;
        }
        if (const auto match = createFunction.match(*it); match.hasMatch()) {
            // A function made anew gets its former body back.
            const QString former = creationOf(createdFunction(), match.captured(1), driver, before);
            undo << (former.isEmpty() ? QStringLiteral("DROP FUNCTION %1()").arg(match.captured(1)) : former);
            continue;
        }
        const std::pair<const QRegularExpression*, const QRegularExpression*> drops[] = {
            {&dropIndex, &createdIndex()}, {&dropTrigger, &createdTrigger()}, {&dropFunction, &createdFunction()}};
        bool remade = false;
        for (const auto& [drop, made] : drops)
            if (const auto match = drop->match(*it); match.hasMatch()) {
                const QString creation = creationOf(*made, match.captured(1), driver, before);
                undo << (creation.isEmpty() ? QStringLiteral("cannot undo: ") + *it : creation);
                remade = true;
                break;
            }
        if (remade)
            continue;
        // The rows of a table that the step makes go with the table.
        if (const auto match = insertInto.match(*it); match.hasMatch() && created.contains(match.captured(1)))
            continue;
        if (changeRows.match(*it).hasMatch())
            continue;
        if (const auto match = insertProperty.match(*it); match.hasMatch()) {
            undo << QStringLiteral("DELETE FROM TRENDSZERTULAJDONSAGOK WHERE FKOD = '%1'").arg(match.captured(1));
            continue;
        }
        if (const auto match = widen.match(*it); match.hasMatch()) {
            const QString table = match.captured(1);
            const QString column = match.captured(2).isEmpty() ? match.captured(3) : match.captured(2);
            const auto [length, position] = columnBefore(schemaBefore, driver, table, column);
            if (length.isEmpty()) {
                undo << QStringLiteral("cannot undo: ") + *it;
            } else if (driver == QLatin1String("QIBASE")) {
                const QString former = column + QStringLiteral("_WAS");
                undo << QStringLiteral("ALTER TABLE %1 ADD %2 VARCHAR(%3) CHARACTER SET UTF8").arg(table, former, length)
                     << QStringLiteral("ALTER TABLE %1 DROP %2").arg(table, column)
                     << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TO %3").arg(table, former, column)
                     << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 POSITION %3").arg(table, column).arg(position);
            } else if (driver == QLatin1String("QMYSQL")) {
                undo << QStringLiteral("ALTER TABLE %1 MODIFY %2 VARCHAR(%3)").arg(table, column, length);
            } else {
                undo << QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE VARCHAR(%3)").arg(table, column, length);
            }
            continue;
        }
        if (const auto match = createIndex.match(*it); match.hasMatch())
            undo << (driver == QLatin1String("QMYSQL")
                         ? QStringLiteral("DROP INDEX %1 ON %2").arg(match.captured(1), match.captured(2))
                         : QStringLiteral("DROP INDEX %1").arg(match.captured(1)));
        else if (const auto match = createTable.match(*it); match.hasMatch())
            undo << QStringLiteral("DROP TABLE %1").arg(match.captured(1));
        else
            undo << QStringLiteral("cannot undo: ") + *it;
    }
    dropColumns();
    return undo;
}

} // namespace

// An upgrade that is killed part way, at any of its statements, and started again ends with the
// schema of an upgrade that ran through. Killing every statement of every step takes minutes on
// the servers: the class runs as a test of its own (upgrade_interruption) and skips itself in the
// plain foundation run.
class UpgradeInterruptionTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> environment;

private Q_SLOTS:
    void init() { environment = std::make_unique<TestEnvironment>(); }
    void cleanup() { environment.reset(); }

    // An upgrade killed after any one of its statements leaves a database that the next start
    // brings to the same schema as an upgrade that was never interrupted, whatever the database
    // committed by itself (MySQL commits every structure change at once, Firebird the structure
    // of 1.8, 1.21, 1.23 and 1.29 before the documents move). Each step is killed at each of its statements in turn
    // on one database, which is then taken back to the step's start. A kill in a run of several
    // steps leaves what it leaves in the step it hits, after steps that are complete.
    void killedAtEachStatementIsResumed_data() { addDriverRows(); }
    void killedAtEachStatementIsResumed()
    {
        if (qEnvironmentVariableIsEmpty("TB_UPGRADE_INTERRUPTION"))
            QSKIP("run by the upgrade_interruption test");
        QFETCH(QString, driver);
        TB_TEST_DATABASE(db, driver, Opened);
        MessageRecorder messages;
        QString error;
        const auto upgradeTo = [&messages](const TB::UpgradeStep& step, int stopAfter) {
            messages.messages.clear();
            messages.answers = {TB::Button::Yes};
            DbVersion version(TB::documentDataSteps());
            version.major = step.toMajor;
            version.minor = step.toMinor;
            version.stopAfterStatements = stopAfter;
            const bool upgraded = version.checkDbVersion();
            return qMakePair(upgraded, version.statementsRun);
        };

        // The schema at each version of an upgrade that nobody interrupts.
        QMap<int, QStringList> clean;
        {
            DbVersion first(TB::documentDataSteps());
            first.minor = 6;
            QVERIFY2(first.checkDbVersion(), qPrintable(messages.all()));
        }
        clean[6] = schemaOf(driver);
        for (const TB::UpgradeStep& step : DbVersion::steps()) {
            QVERIFY2(upgradeTo(step, -1).first, qPrintable(messages.all()));
            clean[step.toMinor] = schemaOf(driver);
        }

        const auto compare = [&driver](const QStringList& expected, const QString& when) {
            const QStringList found = schemaOf(driver);
            QStringList differences;
            for (const QString& row : found)
                if (!expected.contains(row))
                    differences << QStringLiteral("+ ") + row;
            for (const QString& row : expected)
                if (!found.contains(row))
                    differences << QStringLiteral("- ") + row;
            if (found != expected && differences.isEmpty())
                differences << QStringLiteral("(the order differs)");
            return differences.isEmpty() ? QString() : when + QStringLiteral(":\n") + differences.join(QLatin1Char('\n'));
        };
        int resumed = 0;
        const QList<TB::UpgradeStep>& steps = DbVersion::steps();
        for (auto step = steps.crbegin(); step != steps.crend(); ++step) {
            const QStringList undo = undoOf(scriptStatements(*step, driver), driver, step->fromMinor, clean[step->fromMinor]);
            const auto backToStart = [&]() {
                QVERIFY2(TB::mainDbConnection.reopen(error), qPrintable(error));
                for (const QString& sql : undo)
                    QVERIFY(execSql(sql));
                QVERIFY(execSql(
                    QStringLiteral("UPDATE TVERSION SET FMAJOR = %1, FMINOR = %2").arg(step->fromMajor).arg(step->fromMinor)));
                const QString differs = compare(clean[step->fromMinor], QStringLiteral("taken back to %1").arg(step->script));
                QVERIFY2(differs.isEmpty(), qPrintable(differs));
            };
            backToStart();
            if (QTest::currentTestFailed())
                return;
            // Each statement of the script, then the version that the step writes.
            const int statements = scriptStatements(*step, driver).size() + 1;
            for (int killedAfter = 1; killedAfter <= statements; ++killedAfter) {
                const QString when = QStringLiteral("%1 killed after statement %2").arg(step->script).arg(killedAfter);
                const auto killed = upgradeTo(*step, killedAfter);
                QVERIFY2(!killed.first && killed.second == killedAfter,
                         qPrintable(when + QStringLiteral(": ran %1, ").arg(killed.second) + messages.all()));
                QVERIFY2(messages.messages.size() == 1, qPrintable(when + messages.all())); // a killed program shows nothing

                // The next start, on a new connection. Where the database took back everything
                // of the step (its structure changes are part of the transaction), that start is
                // the step as it ran uninterrupted above.
                QVERIFY2(TB::mainDbConnection.reopen(error), qPrintable(error));
                if (compare(clean[step->fromMinor], when).isEmpty())
                    continue;
                ++resumed;
                QVERIFY2(upgradeTo(*step, -1).first, qPrintable(when + QStringLiteral(": ") + messages.all()));
                const QString differs = compare(clean[step->toMinor], when);
                QVERIFY2(differs.isEmpty(), qPrintable(differs));
                backToStart();
                if (QTest::currentTestFailed())
                    return;
            }
        }
        // MySQL keeps every structure change made before the kill; Firebird the structure of the
        // steps that move data (1.8, 1.21, 1.23 and 1.29).
        if (driver == QLatin1String("QMYSQL"))
            QVERIFY(resumed > 70);
        else if (driver == QLatin1String("QIBASE"))
            QCOMPARE(resumed, 4);
        else
            QCOMPARE(resumed, 0);
    }
};

TB_REGISTER_TEST(UpgradeInterruptionTest)

#include "tst_UpgradeInterruption.moc"
