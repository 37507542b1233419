// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <memory>

struct evp_md_ctx_st;
class CryptoLibrary;
class QCryptographicHash;

// SHA-256 through OpenSSL, which uses the processor's SHA instructions where there are any:
// several times QCryptographicHash's speed, and it runs in line with transfers. When libcrypto
// cannot be loaded, Qt's own hash makes the same digest.
class Sha256
{
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void reset();
    void addData(const char *data, qsizetype size);
    void addData(const QByteArray &data) { addData(data.constData(), data.size()); }
    // The digest of everything added since the last reset; the hash starts over after it.
    QByteArray result();

private:
    const CryptoLibrary *m_crypto;
    evp_md_ctx_st *m_context = nullptr;
    std::unique_ptr<QCryptographicHash> m_qt; // without libcrypto only
};
