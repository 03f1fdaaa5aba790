#pragma once

#include <QString>
#include <QStringList>

namespace NAVCOMMON {

// Form checks that the partner, settings, document and reporting code make before storing or
// sending a value. None of them trims its argument.

bool isValidBankAccountNumber(const QString& text);
bool isValidPostalCode(const QString& text);
// On a match, parts receives the country prefix and the number (in this order).
bool splitCommunityVatNumber(const QString& text, QStringList& parts);
// Matched upper-cased; on success countryCode receives the two-letter prefix.
bool isValidCommunityVatNumber(const QString& text, QString& countryCode);

// The country prefixes of community VAT numbers.
const QStringList& communityCountryCodes();

} // namespace NAVCOMMON
