// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Which roots a transfer trusts: the system's, plus the roots of an extra PEM file when one
// is configured. Verification itself is never relaxed.
class TlsTrust
{
public:
    // The PEM bundle to trust: the system's bundle followed by the extra roots; null when
    // nothing is added, so the TLS library's own system roots apply. An unreadable or empty
    // file adds nothing and is reported on the console once per process. The bundle lives
    // for the rest of the process.
    static std::shared_ptr<const QByteArray> caBundle(const QString &extraCaCertsPath);
};
