#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace TB {

// What a record knows of its stored row: the row's change number when it was read (-1: not read
// from the database, such as a new record), the user and time of that change, and the key it was
// read under. A save names the number it read and changes the row only while the row still has it.
struct RowStamp
{
    qint64 revision = -1;
    QString user;
    QDateTime time;
    QVariant key;

    bool isRead() const { return revision >= 0; }
};

// The base of the records whose table keeps a change number: the stamp travels with every copy.
class StampedRow
{
public:
    const RowStamp& rowStamp() const { return stamp; }
    void setRowStamp(const RowStamp& read) { stamp = read; }
    // The record counts as not read: its next save is that of a new record.
    void forgetRowStamp() { stamp = RowStamp(); }

private:
    RowStamp stamp;
};

// How a stored row stands against what a record read of it.
struct RowState
{
    enum Kind { Unchanged, Changed, Missing };
    Kind kind = Unchanged;
    // Who changed the row last and when (Changed only).
    QString user;
    QDateTime time;
};

} // namespace TB
