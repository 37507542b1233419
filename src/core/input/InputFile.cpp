#include "InputFile.h"

#include <QFile>
#include <QThreadPool>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString tooLarge(qint64 limit)
{
    return QStringLiteral("File too large (over %1 MiB)").arg(limit / (1024 * 1024));
}

} // namespace

InputFile::Read InputFile::read(const QString &path, qint64 limit)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // stat follows links: a dangling or looping link fails here, before any open.
    if (::stat(native.constData(), &info) != 0)
        return {{}, errno == ENOENT ? QStringLiteral("File not found") : errnoText(errno)};
    if (!S_ISREG(info.st_mode))
        return {{}, QStringLiteral("Not a regular file")};
    if (info.st_size > limit)
        return {{}, tooLarge(limit)};

    // Non-blocking: if the path was swapped for a FIFO since the check, open does not hang.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {{}, errnoText(errno)};
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return {{}, QStringLiteral("Not a regular file")};
    }

    QByteArray bytes;
    bytes.reserve(qsizetype(qMin<qint64>(opened.st_size, limit)) + 1);
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return {{}, errnoText(error)};
        }
        if (got == 0)
            break;
        if (bytes.size() + got > limit) {
            ::close(fd);
            return {{}, tooLarge(limit)};
        }
        bytes.append(buffer, qsizetype(got));
    }
    ::close(fd);
    return {bytes, QString()};
}

QThreadPool &InputFile::pool()
{
    // Deliberately never destroyed: destroying a pool waits for its threads.
    static QThreadPool *threads = [] {
        auto *created = new QThreadPool;
        created->setMaxThreadCount(4);
        created->setExpiryTimeout(5000);
        return created;
    }();
    return *threads;
}
