// SPDX-License-Identifier: GPL-3.0-or-later
#include "TlsTrust.h"

#include "Console.h"
#include "CurlLibrary.h"
#include "Posix.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSslCertificate>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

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

// The bytes in an anonymous file that lives as long as the process, named by its /proc link:
// nothing is left on disk, and once sealed nobody can change what it holds.
QByteArray memoryFileWith(const QByteArray &bytes)
{
    const int fd = ::memfd_create("quillby-ca-bundle", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0)
        return {};
    if (Posix::writeAll(fd, bytes.constData(), bytes.size()) != 0) {
        ::close(fd);
        return {};
    }
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
    if (::fcntl(fd, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0
        || ::access(path.constData(), R_OK) != 0) {
        ::close(fd);
        return {};
    }
    return path;
}

} // namespace

std::shared_ptr<const TlsTrust::Bundle> TlsTrust::caBundle(const QString &extraCaCertsPath)
{
    if (extraCaCertsPath.isEmpty())
        return nullptr;

    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const Bundle>> bundles;
    QMutexLocker lock(&mutex);
    const auto known = bundles.constFind(extraCaCertsPath);
    if (known != bundles.cend())
        return *known;

    std::shared_ptr<const Bundle> bundle;
    const QList<QSslCertificate> extra = QSslCertificate::fromPath(extraCaCertsPath, QSsl::Pem);
    if (extra.isEmpty()) {
        Console::line(QStringLiteral("no extra CA certificates read from %1, using the system roots only")
                          .arg(extraCaCertsPath));
    } else {
        // A bundle given to the TLS library replaces its default roots, so the system's
        // are listed first, then the extra ones.
        QByteArray pem = readFile(systemBundlePath());
        if (!pem.isEmpty() && !pem.endsWith('\n'))
            pem += '\n';
        for (const QSslCertificate &certificate : extra)
            pem += certificate.toPem();
        QByteArray path = memoryFileWith(pem);
        bundle = std::make_shared<const Bundle>(Bundle{std::move(pem), std::move(path)});
    }
    bundles.insert(extraCaCertsPath, bundle);
    return bundle;
}
