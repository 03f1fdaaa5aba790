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

} // namespace EditorFixture
