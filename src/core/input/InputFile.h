// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include "FileSystemCalls.h"

#include <sys/stat.h>

class QThreadPool;

// Reading a picked file for upload: only regular files (after following links), never more
// than a limit, and never on the UI thread.
class InputFile
{
public:
    // The most one upload may carry.
    static constexpr qint64 DefaultLimit = qint64(500) * 1024 * 1024;

    struct Digest
    {
        QByteArray sha256;
        qint64 size = 0;
        QString error; // null when the file was read whole
    };
    // The SHA-256 and length of the file, read in bounded pieces (never held whole). Blocking.
    // A FIFO, device, socket, folder, dangling or looping link is refused without being opened
    // for reading; a file larger than the limit is refused; error holds plain words for the row.
    static Digest digest(const QString &path, qint64 limit = DefaultLimit);

    // The guards of digest() without the reading: on success a null text, *fd open for reading
    // (the caller closes it) and *opened what fstat said of it; otherwise the plain words.
    // The path is checked, then opened: what is opened is checked again, since the path may
    // name something else by then.
    static QString openRegular(const QString &path, qint64 limit, int *fd, struct stat *opened,
                               const FileSystemCalls &calls = FileSystemCalls::system());

    // Threads for blocking file work only, apart from Qt's global pool, and never waited
    // for at exit: one stuck read cannot hold up other work or quitting.
    static QThreadPool &pool();
};
