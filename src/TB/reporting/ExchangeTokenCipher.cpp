#include "TB/reporting/ExchangeTokenCipher.h"

#include <memory>
#include <openssl/evp.h>

namespace TB::ExchangeTokenCipher {

namespace {
constexpr int kKeyLength = 16;

bool run(bool encrypting, const QByteArray& input, const QByteArray& key, QByteArray& output)
{
    output.clear();
    if (key.size() < kKeyLength)
        return false;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context || EVP_CipherInit_ex(context.get(), EVP_aes_128_ecb(), nullptr,
                                      reinterpret_cast<const unsigned char*>(key.constData()), nullptr, encrypting ? 1 : 0) != 1)
        return false;
    QByteArray buffer(input.size() + 2 * kKeyLength, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    if (EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(buffer.data()), &written,
                         reinterpret_cast<const unsigned char*>(input.constData()), int(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), reinterpret_cast<unsigned char*>(buffer.data()) + written, &finalWritten) != 1)
        return false;
    buffer.truncate(written + finalWritten);
    output = buffer;
    return true;
}
}

bool decrypt(const QByteArray& cipherText, const QByteArray& key, QByteArray& plainText)
{
    return run(false, cipherText, key, plainText);
}

bool encrypt(const QByteArray& plainText, const QByteArray& key, QByteArray& cipherText)
{
    return run(true, plainText, key, cipherText);
}

} // namespace TB::ExchangeTokenCipher
