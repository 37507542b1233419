/*
 * Keeps one finished TLS configuration per extra CA path for the whole process, so later requests
 * with that path neither read the file nor report it again.
 */
#include "TlsTrust.h"

#include "Console.h"

#include <QHash>
#include <QMutex>
#include <QSslCertificate>

QSslConfiguration TlsTrust::configuration(const QString &extraCaCertsPath)
{
    if (extraCaCertsPath.isEmpty())
        return QSslConfiguration::defaultConfiguration();

    static QMutex mutex;
    static QHash<QString, QSslConfiguration> configurations;
    // Held through the read and the insert, so two threads asking for a new path at once cannot
    // both load it.
    QMutexLocker lock(&mutex);
    const auto known = configurations.constFind(extraCaCertsPath);
    if (known != configurations.cend())
        return *known;

    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(extraCaCertsPath, QSsl::Pem);
    if (extra.isEmpty()) {
        Console::line(QStringLiteral("no extra CA certificates read from %1, using the system roots only")
                          .arg(extraCaCertsPath));
    } else {
        // Setting the list turns off on-demand loading of the system roots, so they are
        // listed explicitly next to the extra ones.
        config.setCaCertificates(QSslConfiguration::systemCaCertificates() + extra);
    }
    // A failed read is stored too, so a file mended later is not picked up until restart.
    configurations.insert(extraCaCertsPath, config);
    return config;
}
