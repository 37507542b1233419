// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sha256.h"

#include "CryptoLibrary.h"

#include <QCryptographicHash>

// Feeds one of two engines, picked once at construction: m_crypto with m_context, or m_qt when
// CryptoLibrary::get() gives null. The other methods branch on which is set, and both paths leave
// the hash ready for new data after result().
Sha256::Sha256()
    : m_crypto(CryptoLibrary::get())
{
    if (m_crypto)
        m_context = m_crypto->mdCtxNew();
    else
        m_qt = std::make_unique<QCryptographicHash>(QCryptographicHash::Sha256);
    // A new context has no algorithm until digestInit sets it.
    reset();
}

Sha256::~Sha256()
{
    if (m_crypto)
        m_crypto->mdCtxFree(m_context);
}

void Sha256::reset()
{
    if (m_qt)
        m_qt->reset();
    else
        m_crypto->digestInit(m_context, m_crypto->sha256(), nullptr);
}

void Sha256::addData(const char *data, qsizetype size)
{
    if (m_qt)
        m_qt->addData(QByteArrayView(data, size));
    else
        m_crypto->digestUpdate(m_context, data, size_t(size));
}

QByteArray Sha256::result()
{
    if (m_qt) {
        const QByteArray digest = m_qt->result();
        reset();
        return digest;
    }
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    m_crypto->digestFinal(m_context, bytes, &length);
    // A finalized context takes no more data until it is initialized again.
    reset();
    return QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(length));
}
