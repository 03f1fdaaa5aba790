/*
 * Checks the form of bank account numbers, postal codes and community VAT numbers with regular
 * expressions that are compiled once and kept. isValidCommunityVatNumber builds on
 * splitCommunityVatNumber and then looks the prefix up in communityCountryCodes. No check digit is
 * computed.
 */
#include "nav/common/Validators.h"

#include <QRegularExpression>

namespace NAVCOMMON {

bool isValidBankAccountNumber(const QString& text)
{
    // Three or two groups of eight digits, or an IBAN-like form of 2 + 2 + 11 to 30 = 15 to 34
    // characters.
    static const QRegularExpression pattern(
        QStringLiteral("^(?:[0-9]{8}-[0-9]{8}-[0-9]{8}|[0-9]{8}-[0-9]{8}|[A-Z]{2}[0-9]{2}[0-9A-Za-z]{11,30})$"));
    return pattern.match(text).hasMatch();
}

bool isValidPostalCode(const QString& text)
{
    if (text.size() < 3 || text.size() > 10)
        return false;
    // Blanks and hyphens may stand inside but not at either end; small letters fail.
    static const QRegularExpression pattern(QStringLiteral("^[A-Z0-9][A-Z0-9\\s\\-]{1,8}[A-Z0-9]$"));
    return pattern.match(text).hasMatch();
}

bool splitCommunityVatNumber(const QString& text, QStringList& parts)
{
    static const QRegularExpression pattern(QStringLiteral("^([A-Z]{2})([0-9A-Z]{2,13})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    // Cleared only after a match, so a failed call leaves the caller's list as it was.
    parts.clear();
    parts << match.captured(1) << match.captured(2);
    return true;
}

bool isValidCommunityVatNumber(const QString& text, QString& countryCode)
{
    QStringList parts;
    // "hu12345678" is split into "HU" and "12345678"; countryCode is written only once the prefix
    // is found in the list.
    if (!splitCommunityVatNumber(text.toUpper(), parts))
        return false;
    if (!communityCountryCodes().contains(parts.at(0)))
        return false;
    countryCode = parts.at(0);
    return true;
}

const QStringList& communityCountryCodes()
{
    static const QStringList codes = {
        QStringLiteral("AT"), QStringLiteral("BE"), QStringLiteral("BG"), QStringLiteral("CY"), QStringLiteral("CZ"),
        QStringLiteral("DE"), QStringLiteral("DK"), QStringLiteral("EE"), QStringLiteral("EL"), QStringLiteral("ES"),
        QStringLiteral("FI"), QStringLiteral("FR"), QStringLiteral("GB"), QStringLiteral("HR"), QStringLiteral("HU"),
        QStringLiteral("IE"), QStringLiteral("IT"), QStringLiteral("LT"), QStringLiteral("LU"), QStringLiteral("LV"),
        QStringLiteral("MT"), QStringLiteral("NL"), QStringLiteral("PL"), QStringLiteral("PT"), QStringLiteral("RO"),
        QStringLiteral("SE"), QStringLiteral("SI"), QStringLiteral("SK"),
    };
    return codes;
}

} // namespace NAVCOMMON
