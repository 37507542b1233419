// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SharedLibrary.h"

#include <openssl/evp.h>

// libcrypto, loaded at the first hash (Sha256): neither the window's first frame nor a start
// that hashes nothing needs it. Thread-safe.
class CryptoLibrary : public LoadedWhenNeeded<CryptoLibrary>
{
public:
    decltype(&::EVP_MD_CTX_new) mdCtxNew = nullptr;
    decltype(&::EVP_MD_CTX_free) mdCtxFree = nullptr;
    decltype(&::EVP_sha256) sha256 = nullptr;
    decltype(&::EVP_DigestInit_ex) digestInit = nullptr;
    decltype(&::EVP_DigestUpdate) digestUpdate = nullptr;
    decltype(&::EVP_DigestFinal_ex) digestFinal = nullptr;

private:
    template<typename Library>
    friend const LoadedLibrary<Library> &loadOnce();
    CryptoLibrary() = default;
    static const char *soname();
    bool resolve(QLibrary &library);
};
