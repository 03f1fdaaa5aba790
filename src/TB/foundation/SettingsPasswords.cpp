#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/PasswordEncoder.h"
#include "TB/foundation/Settings.h"

#include <memory>
#include <stdexcept>

namespace TB {

namespace {
// Marks databases whose stored passwords are still the raw texts; the system never writes it.
constexpr int PLAIN_TEXT_ALGORITHM = -9999;
constexpr int DEFAULT_ALGORITHM = 6; // SHA-512
constexpr int ITERATIONS = 5000;
}

QString Settings::encodePassword(const QString& rawPassword, const QString& salt) const
{
    int algorithm = getPasswordAlgorithm();
    if (algorithm == PLAIN_TEXT_ALGORITHM)
        algorithm = DEFAULT_ALGORITHM;
    const bool base64 = getPasswordHashEncoder() == QLatin1String(PasswordHashEncoder::BASE64);
    return MessageDigestPasswordEncoder(algorithm, base64, ITERATIONS).encodePassword(rawPassword, salt);
}

QString Settings::encodeNewPassword(const QString& rawPassword, QString& salt) const
{
    salt = getPasswordUseSalt() != 0 ? AbstractPasswordEncoder::createSalt() : QString();
    return encodePassword(rawPassword, salt);
}

bool Settings::isPasswordValid(const QString& storedPassword, const QString& typedPassword, const QString& storedSalt) const
{
    if (typedPassword.size() > AbstractPasswordEncoder::MAX_PASSWORD_LENGTH)
        return false;
    try {
        if (AbstractPasswordEncoder::compareEncoded(storedPassword, encodePassword(typedPassword, storedSalt)) == 0)
            return true;
    } catch (std::invalid_argument* e) {
        // A stored salt with a brace or a damaged algorithm: no candidate, so no match.
        std::unique_ptr<std::invalid_argument> owned(e);
    }
    const bool olderPlainData = getPasswordAlgorithm() == PLAIN_TEXT_ALGORITHM ||
                                getPasswordMergeFunction() != QLatin1String(PasswordSaltMergeFunction::MSG_DIGEST);
    return olderPlainData && AbstractPasswordEncoder::compareEncoded(storedPassword, typedPassword) == 0;
}

} // namespace TB
