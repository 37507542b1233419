// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppEnvironment.h"

#include <QtGlobal>

// Builds the configuration from two environment variables, trimming both values and keeping the
// default host when none is given.
AppEnvironment AppEnvironment::fromProcessEnvironment()
{
    return fromValues(qEnvironmentVariable("QUILLBY_API_HOST"),
                      qEnvironmentVariable("QUILLBY_EXTRA_CA_CERTS"));
}

AppEnvironment AppEnvironment::fromValues(const QString &apiHost, const QString &extraCaCertsPath)
{
    AppEnvironment env;
    const QString host = apiHost.trimmed();
    if (!host.isEmpty())
        env.m_apiHost = host;
    env.m_extraCaCertsPath = extraCaCertsPath.trimmed();
    return env;
}

const AppEnvironment &AppEnvironment::current()
{
    // Initialised once, even with several threads calling; later changes to the environment have
    // no effect here.
    static const AppEnvironment env = fromProcessEnvironment();
    return env;
}
