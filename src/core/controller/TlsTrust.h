#pragma once

#include <QSslConfiguration>
#include <QString>

// Which roots a request trusts: the system's, plus the roots of an extra PEM file when one
// is configured. Verification itself is never relaxed.
class TlsTrust
{
public:
    // The TLS configuration for one request. An unreadable or empty file adds nothing and
    // is reported on the console once per process.
    static QSslConfiguration configuration(const QString &extraCaCertsPath);
};
