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
    struct Bundle
    {
        QByteArray pem; // the system's bundle followed by the extra roots
        // The same bytes as a file the TLS library opens by name, so it builds the store once
        // and keeps it for later connections; empty when no such file could be made.
        QByteArray path;
    };

    // The bundle to trust; null when nothing is added, so the TLS library's own system roots
    // apply. An unreadable or empty file adds nothing and is reported on the console once per
    // process. The bundle lives for the rest of the process.
    static std::shared_ptr<const Bundle> caBundle(const QString &extraCaCertsPath);
};
