#pragma once

#include <QString>
#include <stdexcept>

namespace TB {

// The text of an encoder's error in the user's language.
QString passwordErrorText(const std::invalid_argument& error);

// Base of the password encoders. Encoders throw std::invalid_argument objects by pointer
// (allocated with new); whoever catches one deletes it.
class AbstractPasswordEncoder
{
public:
    // The longest raw password accepted: bounds the work of an iterated digest.
    static constexpr int MAX_PASSWORD_LENGTH = 4096;

    virtual QString encodePassword(const QString& rawPassword, const QString& salt) const = 0;
    virtual bool isPasswordValid(const QString& encodedPassword, const QString& rawPassword, const QString& salt) const = 0;
    virtual ~AbstractPasswordEncoder() = default;

    // "password{salt}"; an empty salt gives the raw password. Throws for a salt with a brace.
    static QString mergeWithSalt(const QString& rawPassword, const QString& salt);
    static void splitMerged(const QString& merged, QString& password, QString& salt);
    // 0 when equal. Takes the same time for every pair of the same length, so that a
    // comparison with a stored hash tells an attacker nothing about where they differ.
    static int compareEncoded(const QString& encoded1, const QString& encoded2);
    // 32 lower-case hexadecimal characters from the system's random source.
    static QString createSalt();
};

// Salted, iterated message digest: the first digest is over the merged text, every further one
// over the previous digest followed by the merged text.
class MessageDigestPasswordEncoder : public AbstractPasswordEncoder
{
public:
    // algorithm: a QCryptographicHash::Algorithm number.
    MessageDigestPasswordEncoder(int algorithm, bool encodeHashAsBase64, int iterations);

    QString encodePassword(const QString& rawPassword, const QString& salt) const override;
    bool isPasswordValid(const QString& encodedPassword, const QString& rawPassword, const QString& salt) const override;

private:
    int algorithm;
    bool encodeHashAsBase64;
    int iterations;
};

} // namespace TB
