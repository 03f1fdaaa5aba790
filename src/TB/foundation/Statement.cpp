#include "TB/foundation/Statement.h"

#include <QCoreApplication>
#include <QSqlError>

namespace TB {

Statement::Statement(const QSqlDatabase& database, const QString& text) : database(database), query(database), text(text) {}

QString Statement::failure() const
{
    // Qt fails a statement on a closed connection without any error text.
    if (!database.isOpen())
        return QCoreApplication::translate("Main", "The connection to the database is lost; the program reconnects by itself. "
                                                   "Try again in a few seconds.");
    return describe(query.lastError());
}

Statement& Statement::bind(const QString& placeholder, const QVariant& value)
{
    for (auto& bound : values) {
        if (bound.first == placeholder) {
            bound.second = value;
            return *this;
        }
    }
    values.append({placeholder, value});
    return *this;
}

bool Statement::exec(QString& errorText)
{
    // Without values the text runs as it is: PostgreSQL cannot prepare a structure change.
    if (values.isEmpty()) {
        if (!query.exec(text)) {
            errorText = failure();
            return false;
        }
        return true;
    }
    if (!prepared) {
        if (!query.prepare(text)) {
            errorText = failure();
            return false;
        }
        prepared = true;
    }
    for (const auto& [placeholder, value] : std::as_const(values))
        query.bindValue(placeholder, value);
    if (!query.exec()) {
        errorText = failure();
        return false;
    }
    return true;
}

bool Statement::execChanging(QString& errorText, int minimumRows)
{
    if (!exec(errorText))
        return false;
    if (query.numRowsAffected() >= minimumRows)
        return true;
    errorText.clear();
    return false;
}

QString Statement::describe(const QSqlError& error)
{
    const QString given = error.text().trimmed();
    if (!given.isEmpty())
        return given;
    if (!error.nativeErrorCode().isEmpty())
        return QCoreApplication::translate("Main", "The database reported error %1 without a message.")
            .arg(error.nativeErrorCode());
    return QCoreApplication::translate("Main", "The database reported an error without a message.");
}

} // namespace TB
