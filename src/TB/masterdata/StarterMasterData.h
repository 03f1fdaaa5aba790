#pragma once

#include <QSqlDatabase>
#include <QString>

namespace TB {

class Settings;

// The master data a new database starts with, so that the first item and the first invoice
// need no reference table filled in by hand: the forint and the currencies most invoiced in
// besides it, Hungary, the Hungarian VAT rates (27, 18 and 5 percent and a 0 percent rate per
// exemption case and case outside the scope of the act), payment by transfer, in cash and by
// card, and a general item group with a general group type. The company record names the
// forint, Hungary and the transfer as its defaults. Meant for an empty database: rows are
// added, never replaced. One transaction; false with the reason when anything was not written.
bool addStarterMasterData(const QSqlDatabase& db, Settings& company, QString& error);

// The same for a database that the schema upgrade has just made from nothing: the company
// record is read from it first. The upgrade's set-up step.
bool setUpNewDatabase(QSqlDatabase& db, QString& error);

} // namespace TB
