/*
 * Turns a password and a salt into digest text and checks a typed password against a stored text.
 * The base class merges, splits and compares texts and makes salts; the digest class hashes the
 * merged text. A check encodes the raw password again, so salt, algorithm, iterations and text
 * form must equal those behind the stored value.
 */
#include "TB/foundation/PasswordEncoder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QMetaEnum>
#include <QRandomGenerator>
#include <stdexcept>

namespace TB {

// The exception carries the untranslated source text, so the context here must match the one in
// QT_TRANSLATE_NOOP.
QString passwordErrorText(const std::invalid_argument& error)
{
    return QCoreApplication::translate("TB::PasswordEncoder", error.what());
}

QString AbstractPasswordEncoder::mergeWithSalt(const QString& rawPassword, const QString& salt)
{
    if (salt.isEmpty())
        return rawPassword;
    if (salt.contains(QLatin1Char('{')) || salt.contains(QLatin1Char('}')))
        throw new std::invalid_argument(QT_TRANSLATE_NOOP("TB::PasswordEncoder", "Cannot use { or } in salt."));
    return rawPassword + QLatin1Char('{') + salt + QLatin1Char('}');
}

// Splits at the first opening brace: "pw{ab}" leaves 6 - 2 - 2 = 2 characters of salt, "ab", while
// "pw{}" leaves 0 and stays whole as the password.
void AbstractPasswordEncoder::splitMerged(const QString& merged, QString& password, QString& salt)
{
    password.clear();
    salt.clear();
    if (merged.isEmpty())
        return;
    password = merged;
    const qsizetype brace = merged.indexOf(QLatin1Char('{'));
    if (brace >= 0 && merged.size() - 2 - brace >= 1) {
        // The closing character is dropped without being looked at.
        salt = merged.mid(brace + 1, merged.size() - brace - 2);
        password = merged.left(brace);
    }
}

// Gathers differences over the longer length instead of returning at the first one, so the number
// of rounds does not show where the texts differ. Unequal lengths start at 1, since a missing
// character counts as 0 and would equal a null character.
int AbstractPasswordEncoder::compareEncoded(const QString& encoded1, const QString& encoded2)
{
    const qsizetype length = qMax(encoded1.size(), encoded2.size());
    char16_t difference = encoded1.size() == encoded2.size() ? 0 : 1;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t a = i < encoded1.size() ? encoded1.at(i).unicode() : 0;
        const char16_t b = i < encoded2.size() ? encoded2.at(i).unicode() : 0;
        difference |= char16_t(a ^ b);
    }
    return difference == 0 ? 0 : 1;
}

// 16 random bytes become 32 hex digits, which hold no brace and so pass mergeWithSalt().
QString AbstractPasswordEncoder::createSalt()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(words), sizeof words).toHex());
}

MessageDigestPasswordEncoder::MessageDigestPasswordEncoder(int algorithm, bool encodeHashAsBase64, int iterations)
    : algorithm(algorithm), encodeHashAsBase64(encodeHashAsBase64), iterations(iterations)
{
}

QString MessageDigestPasswordEncoder::encodePassword(const QString& rawPassword, const QString& salt) const
{
    if (rawPassword.size() > MAX_PASSWORD_LENGTH)
        throw new std::invalid_argument(QT_TRANSLATE_NOOP("TB::PasswordEncoder", "Invalid 'raw' password."));
    const QByteArray merged = mergeWithSalt(rawPassword, salt).toUtf8();
    // A damaged algorithm number in the database must not reach QCryptographicHash.
    if (!QMetaEnum::fromType<QCryptographicHash::Algorithm>().valueToKey(algorithm))
        throw new std::invalid_argument(QT_TRANSLATE_NOOP("TB::PasswordEncoder", "Invalid password algorithm."));

    QCryptographicHash hash{QCryptographicHash::Algorithm(algorithm)};
    hash.addData(merged);
    QByteArray digest = hash.result();
    // The first digest is already made, so 3 iterations run this twice, and 1 or less not at all.
    // The order of digest and merged text is part of the stored format.
    for (int i = 1; i < iterations; ++i) {
        hash.reset();
        hash.addData(digest);
        hash.addData(merged);
        digest = hash.result();
    }
    return QString::fromLatin1(encodeHashAsBase64 ? digest.toBase64() : digest.toHex());
}

bool MessageDigestPasswordEncoder::isPasswordValid(const QString& encodedPassword, const QString& rawPassword,
                                                   const QString& salt) const
{
    // Tested here first because encodePassword() throws on such a length; for a check it is just a
    // wrong password.
    if (rawPassword.size() > MAX_PASSWORD_LENGTH)
        return false;
    return compareEncoded(encodedPassword, encodePassword(rawPassword, salt)) == 0;
}

} // namespace TB
