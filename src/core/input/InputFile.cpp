// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputFile.h"

#include "InputFileStream.h"
#include "Posix.h"

#include <QCoreApplication>
#include <QFile>
#include <QThreadPool>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString tooLarge(qint64 limit)
{
    // Whole MiB, rounded down: the default limit reads as 500, and a limit below 1 MiB would read
    // as 0.
    return QCoreApplication::translate("InputFile", "File too large (over %1 MiB)").arg(limit / (1024 * 1024));
}

} // namespace

QString InputFile::openRegular(const QString &path, qint64 limit, int *fd, struct stat *opened,
                               const FileSystemCalls &calls)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info {};
    // stat follows links: a dangling or looping link fails here, before any open.
    if (calls.stat(native.constData(), &info) != 0)
        return errno == ENOENT ? QCoreApplication::translate("InputFile", "File not found") : Posix::errnoText(errno);
    if (!S_ISREG(info.st_mode))
        return QCoreApplication::translate("InputFile", "Not a regular file");
    if (info.st_size > limit)
        return tooLarge(limit);

    // Non-blocking: if the path was swapped for a FIFO since the check, open does not hang.
    const int opening = calls.open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (opening < 0)
        return Posix::errnoText(errno);
    if (::fstat(opening, opened) != 0 || !S_ISREG(opened->st_mode)) {
        ::close(opening);
        return QCoreApplication::translate("InputFile", "Not a regular file");
    }
    // Swapped for a larger file since the check.
    if (opened->st_size > limit) {
        ::close(opening);
        return tooLarge(limit);
    }
    *fd = opening;
    return QString();
}

InputFile::Digest InputFile::digest(const QString &path, qint64 limit)
{
    InputFileStream::Opened opened = InputFileStream::open(path, limit);
    if (!opened.stream)
        return {{}, 0, opened.error};
    InputFileStream &stream = *opened.stream;
    QByteArray piece(256 * 1024, Qt::Uninitialized);
    // The body is empty because read() hashes each piece itself. A 600 KiB file comes as 256, 256
    // and 88 KiB, then 0 ends the loop; a failure ends it too, with -1, and complete() tells the
    // two apart.
    while (stream.read(piece.data(), piece.size()) > 0) {
    }
    if (!stream.complete()) {
        // The stream words this failure for sending, but nothing is sent here, so it is recognised
        // by its text and reworded.
        const bool changed = stream.error() == InputFileStream::changedReason();
        if (changed)
            return {{}, 0, QCoreApplication::translate("InputFile", "The file changed while it was being read")};
        return {{}, 0, stream.error()};
    }
    return {stream.sha256(), stream.size(), QString()};
}

QThreadPool &InputFile::pool()
{
    // Deliberately never destroyed: destroying a pool waits for its threads.
    static QThreadPool *threads = [] {
        auto *created = new QThreadPool;
        // A fifth task queues until one of the four threads is free.
        created->setMaxThreadCount(4);
        created->setExpiryTimeout(5000);
        return created;
    }();
    return *threads;
}
