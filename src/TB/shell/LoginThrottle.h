#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

namespace TB {

// Wrong passwords slow further attempts for the name they were typed for, on every workstation
// of the database, whether the name exists or not (the answer must not tell which names do).
// Each attempt is counted as a wrong one before the password is checked, by one guarded
// statement, so that workstations trying one name at once get one attempt between them per
// wait; a right password clears the count.
class LoginThrottle
{
public:
    struct State
    {
        bool stored = false; // a row of the name exists
        int failures = 0;
        QDateTime waitUntil;
    };
    enum class Claim { Granted, Waiting, Failed };

    // The wait after the given number of wrong passwords in a row: 1, 2, 4, ... seconds, at
    // most five minutes.
    static int delaySeconds(int failures);
    // Seconds left of the wait at the time given; 0 when an attempt may be made, never more than
    // the longest step. The time is the database server's (databaseNow), the one clock that
    // every workstation of the database reads alike.
    static int secondsLeft(const State& state, const QDateTime& now);

    // The name's row as stored; false with the database's sentence.
    static bool read(const QSqlDatabase& db, const QString& name, State& state, QString& error);
    // Counts the attempt about to be made as wrong, guarded by the count read in state: Granted
    // when the attempt may check its password; Waiting (state read again) when the wait of the
    // name has not ended or another workstation counted an attempt since the read; Failed with
    // the sentence of a database error. A stored wait that ends later than the longest step
    // from now is shortened to end then.
    static Claim claim(const QSqlDatabase& db, const QString& name, State& state, const QDateTime& now, QString& error);
    // After a right password: the name's wrong passwords are forgotten.
    static bool clear(const QSqlDatabase& db, const QString& name, QString& error);

    // The name as it is keyed: no longer than a user name can be.
    static QString key(const QString& name);
};

} // namespace TB
