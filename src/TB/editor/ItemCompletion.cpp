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

bool codes(const QSqlDatabase& db, const QString& typed, QStringList& entries, QString& error)
{
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    if (!kind) {
        entries.clear();
        error = QCoreApplication::translate("TB::DocumentItemListTableModel", "Unknown database driver: %1").arg(db.driverName());
        return false;
    }
    // The parts are joined here: || means OR on MariaDB.
    const QString select = kind->limitRows(
        QStringLiteral("SELECT FRAKTKOD, FNEV FROM TTORZS WHERE ")
            + kind->caseInsensitiveLike(QStringLiteral("FRAKTKOD"), QStringLiteral(":PATTERN"))
            + QStringLiteral(" ORDER BY FRAKTKOD"),
        maxCodes);
    return run(db, select, DatabaseKind::likePattern(typed, DatabaseKind::Match::Prefix), 2, entries, error);
}

bool names(const QSqlDatabase& db, const QString& typed, QStringList& entries, QString& error)
{
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    if (!kind) {
        entries.clear();
        error = QCoreApplication::translate("TB::DocumentItemListTableModel", "Unknown database driver: %1").arg(db.driverName());
        return false;
    }
    const QString select = kind->limitRows(
        QStringLiteral("SELECT FNEV FROM TTORZS WHERE ")
            + kind->caseInsensitiveLike(QStringLiteral("FNEV"), QStringLiteral(":PATTERN"))
            + QStringLiteral(" ORDER BY FNEV"),
        maxNames);
    return run(db, select, DatabaseKind::likePattern(typed, DatabaseKind::Match::Contains), 1, entries, error);
}

QString codeOf(const QString& entry)
{
    const int at = entry.indexOf(separator);
    return at < 0 ? entry : entry.left(at);
}

} // namespace ItemCompletion
} // namespace TB
