// SPDX-License-Identifier: GPL-3.0-or-later
#include "CryptoLibrary.h"

// Names the libcrypto library and looks up the EVP digest functions: context, SHA-256, init,
// update and final. One missing symbol makes resolve return false, leaving later pointers null.
const char *CryptoLibrary::soname()
{
    return QUILLBY_CRYPTO_SONAME;
}

bool CryptoLibrary::resolve(QLibrary &library)
{
    return resolveFunction(library, "EVP_MD_CTX_new", &mdCtxNew)
        && resolveFunction(library, "EVP_MD_CTX_free", &mdCtxFree)
        && resolveFunction(library, "EVP_sha256", &sha256)
        && resolveFunction(library, "EVP_DigestInit_ex", &digestInit)
        && resolveFunction(library, "EVP_DigestUpdate", &digestUpdate)
        && resolveFunction(library, "EVP_DigestFinal_ex", &digestFinal);
}
