/*
 * Turns names in capitals into mixed case and shortens Hungarian company forms.
 * normalizeCompanyName runs both steps: capitalizeWords splits, lower-cases and rejoins the words,
 * passing those not kept in lower case to capitalizeFirstLetter, and abbreviateCompanyForms then
 * replaces the long forms. The order matters, because the forms are matched case-sensitively, in
 * mixed case and with single blanks: "BETÉTI  TÁRSASÁG" first becomes "Betéti Társaság" and only
 * then "Bt.".
 */
#include "nav/common/NameCapitalization.h"

#include <QStringList>
#include <utility>

namespace NAVCOMMON {

namespace {

bool isLetter(char32_t c)
{
    // ASCII is decided by range; other code points, such as É or Ő, need Qt's Unicode tables.
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    return QChar::isLetter(c);
}

bool isNameDigit(char32_t c)
{
    if (c < 0x80)
        return c >= '0' && c <= '9';
    return QChar::category(c) == QChar::Number_DecimalDigit;
}

// Characters that continue a word: a company form glued to them is part of a longer word.
bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c.isMark() || c.isSurrogate(); }

const QStringList& lowerCaseWords()
{
    static const QStringList words = {QStringLiteral("ÉS"), QStringLiteral("A")};
    return words;
}

const QList<std::pair<QString, QString>>& companyForms()
{
    // Order matters: the public company form ends in the share company form.
    static const QList<std::pair<QString, QString>> forms = {
        {QStringLiteral("Korlátolt Felelősségű Társaság"), QStringLiteral("Kft.")},
        {QStringLiteral("Nyilvánosan Működő Részvénytársaság"), QStringLiteral("Nyrt.")},
        {QStringLiteral("Betéti Társaság"), QStringLiteral("Bt.")},
        {QStringLiteral("Részvénytársaság"), QStringLiteral("Rt.")},
    };
    return forms;
}

QString replaceWholeWords(const QString& text, const QString& from, const QString& to)
{
    QString result;
    qsizetype start = 0;
    qsizetype at = text.indexOf(from);
    if (at < 0)
        return text;
    while (at >= 0) {
        const qsizetype end = at + from.size();
        // A letter, digit, mark or surrogate on either side rejects the hit, so
        // "Részvénytársaságok" is kept whole.
        const bool startsWord = at == 0 || !isWordCharacter(text.at(at - 1));
        const bool endsWord = end == text.size() || !isWordCharacter(text.at(end));
        if (startsWord && endsWord) {
            result.append(QStringView(text).mid(start, at - start));
            result.append(to);
            start = end;
            at = text.indexOf(from, end);
        } else {
            // start stays where it was, so the text of a rejected hit is copied with the next
            // piece.
            at = text.indexOf(from, at + 1);
        }
    }
    result.append(QStringView(text).mid(start));
    return result;
}

} // namespace

QString capitalizeFirstLetter(const QString& text)
{
    if (text.isEmpty())
        return text;
    // Code points instead of UTF-16 units, so that a letter stored as a surrogate pair is
    // upper-cased whole.
    const QList<uint> codePoints = text.toUcs4();
    const char32_t first = codePoints.first();
    if (isNameDigit(first))
        return text;
    // Leading marks are skipped: "(budapest" gives "(Budapest".
    for (qsizetype i = 0; i < codePoints.size(); ++i) {
        const char32_t c = codePoints.at(i);
        if (isLetter(c)) {
            QList<uint> result = codePoints;
            result[i] = QChar::toUpper(c);
            return QString::fromUcs4(reinterpret_cast<const char32_t*>(result.constData()), result.size());
        }
    }
    return text;
}

QString capitalizeWords(const QString& text)
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString result;
    for (const QString& word : words) {
        if (!result.isEmpty())
            result.append(QLatin1Char(' '));
        // Compared before lower-casing, because the list holds capitals.
        if (lowerCaseWords().contains(word))
            result.append(word.toLower());
        else
            result.append(capitalizeFirstLetter(word.toLower()));
    }
    return result;
}

QString abbreviateCompanyForms(const QString& text)
{
    QString result = text;
    // Each form works on the previous result; with "Rt." replaced first, the public form would no
    // longer match.
    for (const auto& [longForm, abbreviation] : companyForms())
        result = replaceWholeWords(result, longForm, abbreviation);
    return result;
}

QString normalizeCompanyName(const QString& text) { return abbreviateCompanyForms(capitalizeWords(text)); }

} // namespace NAVCOMMON
