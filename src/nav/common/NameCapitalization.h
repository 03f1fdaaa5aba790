#pragma once

#include <QString>

namespace NAVCOMMON {

// Mixed case for names and address parts that the tax authority answers in capitals.

// The first letter upper-cased; a text that starts with a digit is returned unchanged.
QString capitalizeFirstLetter(const QString& text);
// Split at blanks, each word lower-cased and capitalised ("ÉS" and "A" stay lower case).
QString capitalizeWords(const QString& text);
// The long Hungarian company forms shortened ("Korlátolt Felelősségű Társaság" -> "Kft."),
// as whole words only.
QString abbreviateCompanyForms(const QString& text);
// capitalizeWords, then abbreviateCompanyForms.
QString normalizeCompanyName(const QString& text);

} // namespace NAVCOMMON
