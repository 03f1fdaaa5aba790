#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/PasswordEncoder.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Settings.h"

#include <QByteArray>
#include <QRegularExpression>
#include <memory>
#include <stdexcept>

namespace TB {

namespace {
// Marks databases whose stored passwords are still the raw texts; the system never writes it.
constexpr int PLAIN_TEXT_ALGORITHM = -9999;
constexpr int DEFAULT_ALGORITHM = 6; // SHA-512
constexpr int ITERATIONS = 5000;

// Whether the text has the form of a digest that some configuration encodes: the hexadecimal or
// Base64 text of a digest's length. Such a stored text is never compared with a typed one, so
// that a hash read from the database is no password, whatever the configuration says.
bool looksLikeDigest(const QString& stored)
{
    static const QList<int> digestLengths{16, 20, 28, 32, 48, 64};
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]+$"));
    static const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/]+={0,2}$"));
    if (hex.match(stored).hasMatch() && stored.size() % 2 == 0 && digestLengths.contains(int(stored.size() / 2)))
        return true;
    if (!base64.match(stored).hasMatch() || stored.size() % 4 != 0)
        return false;
    const QByteArray bytes = QByteArray::fromBase64(stored.toLatin1());
    return digestLengths.contains(int(bytes.size())) && QString::fromLatin1(bytes.toBase64()) == stored;
}
}

QString Settings::encodePassword(const QString& rawPassword, const QString& salt) const
{
    int algorithm = getPasswordAlgorithm();
    if (algorithm == PLAIN_TEXT_ALGORITHM)
        algorithm = DEFAULT_ALGORITHM;
    const bool base64 = getPasswordHashEncoder() == QLatin1String(PasswordHashEncoder::BASE64);
    if (const auto digested = seam(&Seams::passwordDigested))
        digested();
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
    return olderPlainData && !looksLikeDigest(storedPassword) &&
           AbstractPasswordEncoder::compareEncoded(storedPassword, typedPassword) == 0;
}

} // namespace TB
