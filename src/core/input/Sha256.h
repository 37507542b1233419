// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

struct evp_md_ctx_st;

// SHA-256 through OpenSSL, which uses the processor's SHA instructions where there are any:
// several times QCryptographicHash's speed, and it runs in line with transfers.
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
    evp_md_ctx_st *m_context;
};
