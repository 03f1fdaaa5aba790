#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace TB {

// What the item code and name cells of the line grid offer while the user types: articles of
// the item master whose storage code starts with the text ("CODE - Name", in code order, at
// most 50) or whose name contains it (names in name order, at most 20), ignoring case. The
// user's % and _ are literal. Each entry carries its article's storage code, so that a chosen
// name fills the line from that very article. False with the database's text.
namespace ItemCompletion {

constexpr int maxCodes = 50;
constexpr int maxNames = 20;

struct Entry
{
    QString text;
    QString storageCode;
};
using Entries = QList<Entry>;

bool codes(const QSqlDatabase& db, const QString& typed, Entries& entries, QString& error);
bool names(const QSqlDatabase& db, const QString& typed, Entries& entries, QString& error);

} // namespace ItemCompletion
} // namespace TB
