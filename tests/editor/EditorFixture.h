#pragma once

#include "DocumentFixture.h"

#include <QString>

// The editor tests work on the document model's databases (Docs) and add articles to them.
namespace EditorFixture {

// Opens the database of the driver for the editor tests: documents and VAT rates as Docs has
// them, the item master emptied.
bool useDatabase(const QString& driver);
// Stores an article of the item master at the standard 27 % rate.
bool article(const QString& code, const QString& name, double price, const QString& unit = QStringLiteral("db"),
             const QString& customsCode = QString(), bool intermediated = false);

// Master data of a window test: partners (buyers, with separated addresses), payment
// methods, the forint as the company's currency and the euro; ids returned.
int partner(const QString& name, int deadlineDays = 0, int copies = 0);
int paymentMethod(const QString& name, int days, int formatId);
int currency(const QString& symbol, const QString& code);
// Partners, payment methods and currencies emptied, the forint and the euro stored.
bool useMasterData();

// The company of the window tests as a valid seller, anna acting with every right, tax numbers
// taken as verified and the formats registered.
void setUpWindowCompany();

} // namespace EditorFixture
