#pragma once

#include <openssl/evp.h>
#include <openssl/opensslv.h>

#if !defined(OPENSSL_VERSION_MAJOR) || OPENSSL_VERSION_MAJOR < 3
#error "OpenSSL 3 is needed: its library is loaded by the major version"
#endif

namespace TB {

// OpenSSL's cipher functions, looked up at their first use: linked to the program, the library
// would be loaded and relocated at every start, before the first window. Qt's TLS loads the same
// library when it is first needed too.
struct OpenSslCrypto
{
    decltype(&EVP_CIPHER_CTX_new) contextNew = nullptr;
    decltype(&EVP_CIPHER_CTX_free) contextFree = nullptr;
    decltype(&EVP_CIPHER_CTX_ctrl) control = nullptr;
    decltype(&EVP_aes_128_ecb) aes128Ecb = nullptr;
    decltype(&EVP_aes_256_gcm) aes256Gcm = nullptr;
    decltype(&EVP_CipherInit_ex) init = nullptr;
    decltype(&EVP_CIPHER_CTX_set_padding) setPadding = nullptr;
    decltype(&EVP_CipherUpdate) update = nullptr;
    decltype(&EVP_CipherFinal_ex) finish = nullptr;

    bool usable() const
    {
        return contextNew && contextFree && control && aes128Ecb && aes256Gcm && init && setPadding && update && finish;
    }

    // Looked up once, whichever thread asks first; the library stays loaded. Not usable when the
    // library or one of the functions is missing (said in the log).
    static const OpenSslCrypto& functions();
};

} // namespace TB
