/*
 * Loads the OpenSSL crypto library at run time and gathers its cipher functions in one table for
 * the whole process. A failed load or a lacking function is logged and the table is still
 * returned, so callers must ask usable() first.
 */
#include "TB/secrets/OpenSslCrypto.h"

#include <QLibrary>
#include <QtDebug>

namespace TB {

namespace {
template <typename Function>
void resolveCrypto(QLibrary& library, const char* name, Function& function)
{
    // A name the library lacks gives a null pointer.
    function = reinterpret_cast<Function>(library.resolve(name));
}
}

const OpenSslCrypto& OpenSslCrypto::functions()
{
    // Filled once, at the first call; a failure is not tried again.
    static const OpenSslCrypto loaded = [] {
        OpenSslCrypto found;
        // Destroying a QLibrary does not unload the library, so the pointers outlive it.
        QLibrary library(QStringLiteral("crypto"), QString::number(OPENSSL_VERSION_MAJOR));
        if (!library.load()) {
            qWarning() << "The OpenSSL library could not be loaded:" << library.errorString();
            return found;
        }
        resolveCrypto(library, "EVP_CIPHER_CTX_new", found.contextNew);
        resolveCrypto(library, "EVP_CIPHER_CTX_free", found.contextFree);
        resolveCrypto(library, "EVP_CIPHER_CTX_ctrl", found.control);
        resolveCrypto(library, "EVP_aes_128_ecb", found.aes128Ecb);
        resolveCrypto(library, "EVP_aes_256_gcm", found.aes256Gcm);
        resolveCrypto(library, "EVP_CipherInit_ex", found.init);
        resolveCrypto(library, "EVP_CIPHER_CTX_set_padding", found.setPadding);
        resolveCrypto(library, "EVP_CipherUpdate", found.update);
        resolveCrypto(library, "EVP_CipherFinal_ex", found.finish);
        if (!found.usable())
            qWarning() << "The OpenSSL library lacks a cipher function:" << library.fileName();
        return found;
    }();
    return loaded;
}

} // namespace TB
