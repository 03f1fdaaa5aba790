/*
 * Looks up articles in the item master for a text being typed, by code or by name. Both public
 * functions turn the text into a LIKE pattern and hand it to matching(), which builds the query
 * for the connected database and fills the entries.
 */
#include "TB/editor/ItemCompletion.h"

#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/Statement.h"

#include <QCoreApplication>

namespace TB {
namespace ItemCompletion {

namespace {
const QString separator = QStringLiteral(" - ");

// The articles whose column matches the pattern, in the order of that column (articles of one
// name in code order). The code and the name are joined here: || means OR on MariaDB.
bool matching(const QSqlDatabase& db, const QString& column, const QString& pattern, int rows, Entries& entries, QString& error)
{
    // Cleared before anything can fail, so a false return never leaves the entries of an earlier
    // lookup.
    entries.clear();
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    if (!kind) {
        error = QCoreApplication::translate("TB::DocumentItemListTableModel", "Unknown database driver: %1").arg(db.driverName());
        return false;
    }
    const bool byCode = column == QLatin1String("FRAKTKOD");
    // The column name goes into the SQL as it is, so callers must pass fixed names; what the user
    // typed is bound as a parameter.
    Statement query(db, kind->limitRows(QStringLiteral("SELECT FRAKTKOD, FNEV FROM TTORZS WHERE ") +
                                            kind->caseInsensitiveLike(column, QStringLiteral(":PATTERN")) +
                                            QStringLiteral(" ORDER BY ") + column +
                                            (byCode ? QString() : QStringLiteral(", FRAKTKOD")),
                                        rows));
    query.bind(QStringLiteral(":PATTERN"), pattern);
    if (!query.exec(error))
        return false;
    while (query.next()) {
        const QString code = query.value(0).toString();
        const QString name = query.value(1).toString();
        // For code A1 named Bolt, a code lookup offers "A1 - Bolt" and a name lookup "Bolt"; both
        // carry A1, which tells articles of one name apart.
        entries.append({byCode ? code + separator + name : name, code});
    }
    return true;
}
}

bool codes(const QSqlDatabase& db, const QString& typed, Entries& entries, QString& error)
{
    return matching(db, QStringLiteral("FRAKTKOD"), DatabaseKind::likePattern(typed, DatabaseKind::Match::Prefix), maxCodes,
                    entries, error);
}

bool names(const QSqlDatabase& db, const QString& typed, Entries& entries, QString& error)
{
    return matching(db, QStringLiteral("FNEV"), DatabaseKind::likePattern(typed, DatabaseKind::Match::Contains), maxNames,
                    entries, error);
}

} // namespace ItemCompletion
} // namespace TB
