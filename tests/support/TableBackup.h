#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// The rows of some tables as a backup holds them, and their restore into the same database, as a
// restore tool puts a backup back under the same name while workstations keep running: each table
// emptied and given the backup's rows. The tables that hold data go first, in one transaction (the
// database's triggers fire as for any write); then the change counters and the partners' log, which
// the backup also holds, go back to what they were.
class TableBackup
{
public:
    // Reads every row of the tables; false with a warning.
    bool take(const QSqlDatabase& db, const QStringList& tables);
    // Puts the rows read back; false with a warning.
    bool restore(const QSqlDatabase& db) const;

private:
    struct Table
    {
        QString name;
        QStringList columns;
        QList<QVariantList> rows;
    };
    QList<Table> tables;
};
