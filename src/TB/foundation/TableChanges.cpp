#include "TB/foundation/TableChanges.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Statement.h"

#include <QtDebug>

namespace TB {

QString databaseIdentity(const QSqlDatabase& db)
{
    return db.driverName() + QLatin1Char('\n') + db.hostName() + QLatin1Char('\n') + QString::number(db.port()) +
           QLatin1Char('\n') + db.databaseName() + QLatin1Char('\n') + db.userName();
}

TableChanges& TableChanges::instance()
{
    static TableChanges changes;
    return changes;
}

const QStringList& TableChanges::tables()
{
    static const QStringList counted{
        QStringLiteral("TPARTNEREK"),     QStringLiteral("TAFATIPUSOK"),    QStringLiteral("TCSOPORTOK"),
        QStringLiteral("TTIPUSOK"),       QStringLiteral("TKOLTSEGHELYEK"), QStringLiteral("TFIZMOD"),
        QStringLiteral("TORSZAGOK"),      QStringLiteral("TVALUTAK"),       QStringLiteral("TTORZS"),
        QStringLiteral("TTULAJDONSAGOK"), QStringLiteral("TUSERS"),         QStringLiteral("TAUTOBIZONYLAT")};
    return counted;
}

bool TableChanges::read(const QSqlDatabase& db, QHash<QString, qint64>& counters, QString& error)
{
    error.clear();
    counters.clear();
    Statement select(db, QStringLiteral("SELECT FTABLA, FSORSZAM FROM TVALTOZASOK"));
    select.sqlQuery().setForwardOnly(true);
    if (!select.exec(error))
        return false;
    while (select.next())
        counters.insert(select.value(0).toString().trimmed(), select.value(1).toLongLong());
    return true;
}

bool TableChanges::check(const QSqlDatabase& db, QString& error)
{
    QHash<QString, qint64> read;
    if (!TableChanges::read(db, read, error))
        return false;
    // A failed statement would spoil a caller's transaction; a later check adds the rows then.
    if (!DBConnection::holdsTransaction(db)) {
        for (const QString& table : tables()) {
            if (read.contains(table))
                continue;
            // Another workstation may add it at the same moment: its key refuses the second row.
            Statement add(db, QStringLiteral("INSERT INTO TVALTOZASOK (FTABLA, FSORSZAM) VALUES (:TABLA, 0)"));
            add.bind(QStringLiteral(":TABLA"), table);
            QString ignored;
            if (add.exec(ignored))
                read.insert(table, 0);
        }
    }
    const QString identity = databaseIdentity(db);
    const bool known = identity == checkedDatabase;
    const QHash<QString, qint64> previous = counters;
    checkedDatabase = identity;
    counters = read;
    if (!known)
        return true;
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        if (previous.value(it.key(), -1) != it.value())
            emit changed(it.key());
    return true;
}

void TableChanges::check()
{
    if (!mainDbConnection.database() || !mainDatabase().isOpen())
        return;
    QString error;
    if (!check(mainDatabase(), error))
        qDebug().noquote() << "TableChanges::check:" << error;
}

void TableChanges::forget()
{
    checkedDatabase.clear();
    counters.clear();
}

} // namespace TB
