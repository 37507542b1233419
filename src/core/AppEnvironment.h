// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Configuration that comes from the process environment rather than from the user.
class AppEnvironment
{
public:
    static constexpr const char *DefaultApiHost = "api.tinify.com";

    // Reads QUILLBY_API_HOST and QUILLBY_EXTRA_CA_CERTS from the environment now.
    static AppEnvironment fromProcessEnvironment();
    // Built from explicit values; an empty host falls back to the default.
    static AppEnvironment fromValues(const QString &apiHost, const QString &extraCaCertsPath);
    // The configuration read once, the first time it is asked for.
    static const AppEnvironment &current();

    // "host" or "host:port".
    QString apiHost() const { return m_apiHost; }
    // A PEM file of extra trusted roots, or empty.
    QString extraCaCertsPath() const { return m_extraCaCertsPath; }

private:
    QString m_apiHost = QString::fromLatin1(DefaultApiHost);
    QString m_extraCaCertsPath;
};
