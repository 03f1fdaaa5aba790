#pragma once

#include "TB/foundation/TableChanges.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace TB {

// One partner as a choosing box offers it.
struct PartnerChoice
{
    int id = 0;
    QString name;
    int type = 0;

    int getId() const { return id; }
    QString getName() const { return name; }
};

// The partners of some types as the choosing boxes show them: id and name in the Hungarian order
// of the names, namesakes by id. Read in one query and shared by every box of the program while
// the partners' change counter stays the same, so that opening a window costs one small query
// whatever the number of partners. A partner added, changed or deleted here or on another
// workstation moves the counter, and the database logs the partner under the counter's new
// number: the next open reads only the partners logged since the list was read and puts them in
// their places, or reads every partner again when the log no longer holds all of those changes
// (too many, or pruned) or is not the log the list was read from (a database restored from a
// backup: the counter's token differs).
class PartnerChoices
{
public:
    struct List
    {
        QList<PartnerChoice> rows;
        QHash<int, qsizetype> rowById;
    };

    // The choices of the partner types (every partner when none is given), as last read when the
    // marker is unchanged; false with the database's text.
    static bool current(const QSqlDatabase& db, const QList<int>& types, List& choices, QString& error);
    // The same under the partners' counter as read among the others (TableChanges::read).
    static bool current(const QSqlDatabase& db, const QList<int>& types, const ChangeCounters& counters, List& choices,
                        QString& error);

private:
    // marker: the partners' counter as read; none while its row is missing (nothing is shared then).
    static bool currentUnder(const QSqlDatabase& db, const QList<int>& types, const std::optional<ChangeCounter>& marker,
                             List& choices, QString& error);
};

class Partner;

// Partners read in full as their records are stored, shared by the editors while the partners'
// change counter stays the same: a customer chosen again costs the counter's small query. A
// partner changed here or on another workstation moves the counter and is read again; the others
// stay shared when the log of the changes holds every change since (otherwise all are read again).
class PartnerRecords
{
public:
    // The partner of the id; false with the database's text, or with an empty text when there
    // is no such partner.
    static bool read(const QSqlDatabase& db, int id, Partner& partner, QString& error);
    // The same under the partners' counter as read among the others (TableChanges::read) just
    // before.
    static bool read(const QSqlDatabase& db, int id, const ChangeCounters& counters, Partner& partner, QString& error);

private:
    static bool readUnder(const QSqlDatabase& db, int id, const std::optional<ChangeCounter>& marker, Partner& partner,
                          QString& error);
};

} // namespace TB
