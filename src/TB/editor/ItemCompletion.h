#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace TB {

// What the item code and name cells of the line grid offer while the user types: articles of
// the item master whose storage code starts with the text ("CODE - Name", in code order, at
// most 50) or whose name contains it (at most 20), ignoring case. The user's % and _ are
// literal. False with the database's text.
namespace ItemCompletion {

constexpr int maxCodes = 50;
constexpr int maxNames = 20;

bool codes(const QSqlDatabase& db, const QString& typed, QStringList& entries, QString& error);
bool names(const QSqlDatabase& db, const QString& typed, QStringList& entries, QString& error);
// The storage code of an entry of codes().
QString codeOf(const QString& entry);

} // namespace ItemCompletion
} // namespace TB
