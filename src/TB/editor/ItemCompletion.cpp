#include "TB/editor/ItemCompletion.h"

#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/Statement.h"

#include <QCoreApplication>

namespace TB {
namespace ItemCompletion {

namespace {
const QString separator = QStringLiteral(" - ");

bool run(const QSqlDatabase& db, const QString& select, const QString& pattern, int columns, QStringList& entries,
         QString& error)
{
    entries.clear();
    Statement query(db, select);
    query.bind(QStringLiteral(":PATTERN"), pattern);
    if (!query.exec(error))
        return false;
    while (query.next())
        entries << (columns == 2 ? query.value(0).toString() + separator + query.value(1).toString()
                                 : query.value(0).toString());
    return true;
}
}

// The articles whose column matches the pattern, in the order of that column; with the name
// joined to the code when withName. The parts are joined here: || means OR on MariaDB.
bool matching(const QSqlDatabase& db, const QString& column, bool withName, const QString& pattern, int rows,
              QStringList& entries, QString& error)
{
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    if (!kind) {
        entries.clear();
        error = QCoreApplication::translate("TB::DocumentItemListTableModel", "Unknown database driver: %1").arg(db.driverName());
        return false;
    }
    const QString select = kind->limitRows(QStringLiteral("SELECT ") + column + (withName ? QStringLiteral(", FNEV") : QString())
                                               + QStringLiteral(" FROM TTORZS WHERE ")
                                               + kind->caseInsensitiveLike(column, QStringLiteral(":PATTERN"))
                                               + QStringLiteral(" ORDER BY ") + column,
                                           rows);
    return run(db, select, pattern, withName ? 2 : 1, entries, error);
}

bool codes(const QSqlDatabase& db, const QString& typed, QStringList& entries, QString& error)
{
    return matching(db, QStringLiteral("FRAKTKOD"), true, DatabaseKind::likePattern(typed, DatabaseKind::Match::Prefix),
                    maxCodes, entries, error);
}

bool names(const QSqlDatabase& db, const QString& typed, QStringList& entries, QString& error)
{
    return matching(db, QStringLiteral("FNEV"), false, DatabaseKind::likePattern(typed, DatabaseKind::Match::Contains),
                    maxNames, entries, error);
}

QString codeOf(const QString& entry)
{
    const int at = entry.indexOf(separator);
    return at < 0 ? entry : entry.left(at);
}

} // namespace ItemCompletion
} // namespace TB
