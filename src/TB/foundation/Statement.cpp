/*
 * Runs one SQL text on one connection and turns database errors into sentences for the user.
 * Values gathered by bind() wait in a list until exec() checks them, prepares the text once and
 * hands them to the query; fetchAll() then passes the rows on. Preparing, executing and each fetch
 * in fetchAll() sit inside a BoundedWait, which is ended before failure() asks describe() for the
 * wording. databaseNow() takes the same path to read the server's clock.
 */
#include "TB/foundation/Statement.h"

#include "TB/foundation/DBConnection.h"
#include "TB/foundation/DatabaseKind.h"
#include "TB/foundation/MessageService.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QtDebug>

namespace TB {

Statement::Statement(const QSqlDatabase& database, const QString& text) : database(database), query(database), text(text)
{
    const DatabaseKind* kind = DatabaseKind::of(database.driverName());
    // A driver without a known kind leaves the flag false, so its date values go to the driver as
    // they are.
    dateTimesAsText = kind && kind->id == DatabaseKind::Id::SQLite;
}

Statement::~Statement()
{
    // Only a prepared query is handed on; one whose text ran directly ends with this object.
    if (prepared)
        DBConnection::keepUntilTransactionEnds(database, query);
}

// Callers end their BoundedWait first, because describe() reads lastWaitEnd() to tell a time limit
// from other errors.
QString Statement::failure()
{
    DBConnection::noteFailedStatement(database);
    const QSqlError error = query.lastError();
    const QString sentence = describe(error, database);
    // The driver's own words stay in the log when the user reads a sentence.
    if (sentence != error.text().trimmed())
        qWarning().noquote() << "Statement failed:" << error.text();
    return sentence;
}

Statement& Statement::bind(const QString& placeholder, const QVariant& value)
{
    // A placeholder bound again replaces its value, so one prepared statement can run for many
    // rows: after binding ":id" to 1 and later to 2, the list still has one entry, now 2. Values
    // not bound again keep their last value for the next exec().
    for (auto& bound : values) {
        if (bound.first == placeholder) {
            bound.second = value;
            return *this;
        }
    }
    values.append({placeholder, value});
    return *this;
}

namespace {
// Fills the digits from the right and moves out past them: 7 in 2 digits gives "07". The value
// must not be negative, and digits beyond the width are dropped from the left.
void putDigits(QChar*& out, int value, int digits)
{
    for (int i = digits - 1; i >= 0; --i, value /= 10)
        out[i] = QChar(u'0' + value % 10);
    out += digits;
}

// The text SQLite's driver stores for a local date and time, "yyyy-MM-ddTHH:mm:ss.zzz" (its ISO
// form with milliseconds), made without the driver's general formatting: a save stamps every row
// it writes. Any other date and time is left to the driver.
QVariant sqliteDateTime(const QVariant& value)
{
    const QDateTime dateTime = value.toDateTime();
    const QDate date = dateTime.date();
    // The fixed text has no room for a UTC mark or an offset, and its year has exactly four
    // digits.
    if (dateTime.timeSpec() != Qt::LocalTime || !date.isValid() || date.year() < 1 || date.year() > 9999)
        return value;
    const QTime time = dateTime.time();
    // 17 digits and 6 separators make 23 characters. The buffer starts uninitialized, so the
    // writes below must fill every position, as in "0987-03-05T07:08:09.045".
    QString text(23, Qt::Uninitialized);
    QChar* out = text.data();
    putDigits(out, date.year(), 4);
    *out++ = u'-';
    putDigits(out, date.month(), 2);
    *out++ = u'-';
    putDigits(out, date.day(), 2);
    *out++ = u'T';
    putDigits(out, time.hour(), 2);
    *out++ = u':';
    putDigits(out, time.minute(), 2);
    *out++ = u':';
    putDigits(out, time.second(), 2);
    *out++ = u'.';
    putDigits(out, time.msec(), 3);
    return text;
}

QString nulText()
{
    return QCoreApplication::translate("Main", "A text contains a NUL character, which the database can neither store nor "
                                               "search for. Remove it and try again.");
}
}

bool Statement::exec(QString& errorText)
{
    // PostgreSQL ends a text at a NUL and then fails on the statement; every database refuses it
    // the same way, before it is sent.
    for (const auto& [placeholder, value] : std::as_const(values)) {
        // This return comes before the wait and bypasses failure(), so the connection is not noted
        // as having a failed statement.
        if (value.typeId() == QMetaType::QString && value.toString().contains(QChar(0))) {
            errorText = nulText();
            return false;
        }
    }
    DBConnection::BoundedWait wait(database);
    // Without values the text runs as it is: PostgreSQL cannot prepare a structure change.
    if (values.isEmpty()) {
        if (!query.exec(text)) {
            wait.end();
            errorText = failure();
            return false;
        }
        return true;
    }
    if (!prepared) {
        if (!query.prepare(text)) {
            wait.end();
            errorText = failure();
            return false;
        }
        // Set only after success, so a failed prepare is tried again by the next call.
        prepared = true;
    }
    // The conversion happens here and not in bind(), so the list keeps the original QDateTime.
    for (const auto& [placeholder, value] : std::as_const(values))
        query.bindValue(placeholder, dateTimesAsText && value.typeId() == QMetaType::QDateTime ? sqliteDateTime(value) : value);
    if (!query.exec()) {
        wait.end();
        errorText = failure();
        return false;
    }
    return true;
}

bool Statement::fetchAll(const std::function<void(const QSqlQuery& row)>& take, QString& errorText)
{
    for (;;) {
        // Each row gets a wait of its own, so a long result is not measured as one statement.
        DBConnection::BoundedWait wait(database);
        if (!query.next()) {
            wait.end();
            // next() is false both after the last row and on a failed fetch; only the error tells
            // them apart.
            if (!query.lastError().isValid())
                return true;
            errorText = failure();
            return false;
        }
        // Ended before the callback, whose own work must not count as waiting for the database.
        wait.end();
        take(query);
    }
}

bool Statement::execChanging(QString& errorText, int minimumRows)
{
    if (!exec(errorText))
        return false;
    if (query.numRowsAffected() >= minimumRows)
        return true;
    // An empty text tells the caller that the statement ran but changed too few rows, as when an
    // UPDATE matches none and 0 is below the minimum of 1. Qt's -1 for an unknown count ends here
    // too.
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

namespace {
QString notAnsweredText(const QSqlDatabase& database)
{
    // Rounds up to whole seconds: 2500 ms gives 3499 / 1000 = 3. A limit of 0 would give 0, which
    // qMax raises to 1.
    const int seconds = qMax(1, (DBConnection::statementTimeoutOf(database) + 999) / 1000);
    return QCoreApplication::translate("Main", "The database server did not answer within %1 seconds, so the work was "
                                               "stopped and nothing of it was saved. The program reconnects by itself "
                                               "when the server answers again; then try again.")
        .arg(seconds);
}

QString lostText()
{
    return QCoreApplication::translate("Main", "The connection to the database is lost; the program reconnects by itself. "
                                               "Try again in a few seconds.");
}
} // namespace

QString Statement::describe(const QSqlError& error, const QSqlDatabase& database)
{
    const DBConnection::WaitEnd waitEnd = DBConnection::lastWaitEnd(database);
    const DatabaseKind* kind = DatabaseKind::of(database.driverName());
    // Asked before the lost connection: StatementWatch may shut the socket of a statement that
    // outlasted its limit, and the user should then read about the time-out.
    if (waitEnd == DBConnection::WaitEnd::StatementLimit || (kind && kind->isStatementTimeout(error)))
        return notAnsweredText(database);
    // Qt fails a statement on a closed connection without any error text.
    if (!database.isOpen() || (kind && kind->isConnectionLost(error)))
        return lostText();
    // The questions below need a kind, so an unknown driver gets the plain description.
    if (!kind)
        return describe(error);
    if (kind->isBusy(error) || waitEnd == DBConnection::WaitEnd::LockLimit)
        return QCoreApplication::translate("Main", "The database is busy: another workstation or program is writing to it "
                                                   "and did not finish within a few seconds. Nothing was changed; try again.");
    if (kind->isTextCutAtNul(error))
        return nulText();
    // Filled in by isValueTooLong(); when it stays 0 the sentence names no length.
    int limit = 0;
    if (kind->isValueTooLong(error, limit))
        return limit > 0 ? QCoreApplication::translate("Main", "A text is longer than the %1 characters that its field in the "
                                                               "database holds, so nothing was changed. Shorten it and try "
                                                               "again.")
                               .arg(limit)
                         : QCoreApplication::translate("Main", "A text is longer than its field in the database holds, so "
                                                               "nothing was changed. Shorten it and try again.");
    return describe(error);
}

bool databaseNow(const QSqlDatabase& db, QDateTime& now, QString& error)
{
    error.clear();
    const DatabaseKind* kind = DatabaseKind::of(db.driverName());
    const QString statement = kind ? kind->currentTimeStatement() : QString();
    // With no kind or no statement for the time, this workstation's clock answers and no query is
    // sent.
    if (statement.isEmpty()) {
        now = currentDateTime();
        return true;
    }
    Statement select(db, statement);
    if (!select.exec(error))
        return false;
    // A missing row or a value that is no date is an error, and now is left untouched.
    if (!select.next() || !select.value(0).toDateTime().isValid()) {
        error = QCoreApplication::translate("Main", "The database did not tell its time.");
        return false;
    }
    now = select.value(0).toDateTime();
    return true;
}

} // namespace TB
