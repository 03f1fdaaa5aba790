#pragma once

#include <QSqlDatabase>
#include <QString>

namespace TB {

class Settings;

// The master data a new SQLite database starts with, so that the first invoice needs no
// reference table filled in by hand: the forint, Hungary, the Hungarian VAT rates (27, 18 and
// 5 percent and a 0 percent rate per exemption case and case outside the scope of the act),
// and payment by transfer, in cash and by card. The company record names the forint, Hungary
// and the transfer as its defaults. Meant for an empty database: rows are added, never
// replaced. One transaction; false with the reason when anything was not written.
bool addStarterMasterData(const QSqlDatabase& db, Settings& company, QString& error);

} // namespace TB
