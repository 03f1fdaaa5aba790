/*
 * Binds storages and cost centres to the one table that holds both, giving SqlTable the accessors
 * to read and fill a record.
 */
#include "TB/masterdata/Storage.h"

#include "TB/foundation/AppGlobals.h"

namespace TB {

// A reference, not a copy: entries put into storageKindNames at start-up show up under this name
// too.
QMap<int, QString>& storageTypeNames = storageKindNames;

const SqlTable<Storage>& Storage::table()
{
    static const auto table = SqlTable<Storage>(QStringLiteral("TKOLTSEGHELYEK"))
                                  .generatedKey(QStringLiteral("FAZONOSITO"), &Storage::getId, &Storage::setId)
                                  .column(QStringLiteral("FNEV"), &Storage::getName, &Storage::setName)
                                  .column(QStringLiteral("FTIPUS"), &Storage::type, &Storage::setType)
                                  .widths({{"FNEV", 100, QT_TRANSLATE_NOOP("Basic", "Name")}})
                                  .versioned()
                                  .orderedBy(QStringLiteral("FNEV"));
    return table;
}

} // namespace TB
