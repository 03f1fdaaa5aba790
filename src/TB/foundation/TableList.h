#pragma once

#include "TB/foundation/AbstractList.h"
#include "TB/foundation/Collation.h"
#include "TB/foundation/MessageService.h"

#include <QCoreApplication>
#include <QLatin1String>
#include <QSqlDatabase>
#include <QString>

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

protected:
    TableList(const char* listName, bool namesInOrder) : listName(listName), namesInOrder(namesInOrder) {}

private:
    const char* listName;
    bool namesInOrder;
};

} // namespace TB
