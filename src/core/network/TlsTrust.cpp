// SPDX-License-Identifier: GPL-3.0-or-later
#include "TlsTrust.h"

#include "Console.h"
#include "CurlLibrary.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSslCertificate>


namespace {

// Where this libcurl finds the system's roots by default.
QString systemBundlePath()
{
    const CurlLibrary *curl = CurlLibrary::get();
    CURL *probe = curl ? curl->easyInit() : nullptr;
    char *path = nullptr;
    if (probe)
        curl->easyGetinfo(probe, CURLINFO_CAINFO, &path);
    // path stays null when the library is missing, no handle could be made or libcurl names no
    // bundle; the fixed path then applies. The text is copied here, before the handle that
    // supplied it is cleaned up.
    const QString result = path ? QString::fromLocal8Bit(path)
                                : QStringLiteral("/etc/ssl/certs/ca-certificates.crt");
    if (probe)
        curl->easyCleanup(probe);
    return result;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened looks the same to the caller as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

std::shared_ptr<const QByteArray> TlsTrust::caBundle(const QString &extraCaCertsPath)
{
    if (extraCaCertsPath.isEmpty())
        return nullptr;

    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const QByteArray>> bundles;
    // Held while the files are read too, so simultaneous first calls for one path load and report
    // it once.
    QMutexLocker lock(&mutex);
    const auto known = bundles.constFind(extraCaCertsPath);
    if (known != bundles.cend())
        return *known;

    std::shared_ptr<const QByteArray> bundle;
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(extraCaCertsPath, QSsl::Pem);
    if (extra.isEmpty()) {
        Console::line(QStringLiteral("no extra CA certificates read from %1, using the system roots only")
                          .arg(extraCaCertsPath));
    } else {
        // A bundle given to the TLS library replaces its default roots, so the system's
        // are listed first, then the extra ones.
        QByteArray pem = readFile(systemBundlePath());
        // Without the line break, the last END line and the next BEGIN line would run together.
        if (!pem.isEmpty() && !pem.endsWith('\n'))
            pem += '\n';
        for (const QSslCertificate &certificate : extra)
            pem += certificate.toPem();
        bundle = std::make_shared<const QByteArray>(std::move(pem));
    }
    // A null result is stored as well, so a path that gave no certificates is neither read nor
    // reported again; later changes to the file go unnoticed until a restart.
    bundles.insert(extraCaCertsPath, bundle);
    return bundle;
}
