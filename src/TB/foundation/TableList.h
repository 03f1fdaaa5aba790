#pragma once

#include "TB/foundation/AbstractList.h"
#include "TB/foundation/Collation.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/TableChanges.h"

#include <QCoreApplication>
#include <QHash>
#include <QLatin1String>
#include <QMutex>
#include <QMutexLocker>
#include <QSqlDatabase>
#include <QString>
#include <utility>

namespace TB {

// A list of every record of one table (the record's static table() describes it). Lists kept in
// name order are sorted the Hungarian way after the read, so that all four databases agree.
template <typename Record>
class TableList : public AbstractList<Record>
{
public:
    // Replaces the contents with every stored record; false with the database's text, the list
    // then empty.
    bool load(const QSqlDatabase& db, QString& error)
    {
        if (!Record::table().loadAll(db, *this, error))
            return false;
        if (namesInOrder)
            sortByName(*this);
        return true;
    }
    // The same, and a failure is shown to the user as "<list>.loadFromDB:" and the database's text.
    virtual bool loadFromDB(const QSqlDatabase& db)
    {
        QString error;
        if (load(db, error))
            return true;
        critical(QCoreApplication::translate("Basic", "Critical error"),
                 QLatin1String(listName) + QStringLiteral(".loadFromDB:\n") + error);
        return false;
    }
    bool loadFromDB(QSqlDatabase* db) { return loadFromDB(db ? *db : QSqlDatabase()); }
    // The same as last read by any window of the program while the table's change counter
    // (counters: TableChanges::read, read before) stays the same, its token too; read otherwise. A
    // list read inside a transaction, which may hold rows never committed, or without a counter,
    // is not shared. False with the database's text.
    template <typename List>
    static bool loadShared(const QSqlDatabase& db, const ChangeCounters& counters, List& list, QString& error)
    {
        static QMutex lock;
        static QHash<QString, std::pair<ChangeCounter, List>> shared;
        const auto counter = counters.constFind(Record::table().name());
        const QString key = databaseIdentity(db);
        if (counter != counters.cend()) {
            QMutexLocker locked(&lock);
            const auto found = shared.constFind(key);
            if (found != shared.cend() && found->first == *counter) {
                list = found->second;
                return true;
            }
        }
        if (!list.load(db, error))
            return false;
        if (counter == counters.cend() || DBConnection::holdsTransaction(db))
            return true;
        QMutexLocker locked(&lock);
        shared.insert(key, {*counter, list});
        return true;
    }

protected:
    TableList(const char* listName, bool namesInOrder) : listName(listName), namesInOrder(namesInOrder) {}

private:
    const char* listName;
    bool namesInOrder;
};

} // namespace TB
