// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InputFile.h"
#include "Sha256.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <sys/stat.h>

// A picked file sent as it is read, never held whole: opened with InputFile's guards (regular
// files only after following links, the size limit, and a path swapped for a FIFO cannot hang
// the open), read in order while the SHA-256 of the bytes handed out is computed (by the
// stream, or by the caller, who sees every byte too). The size is taken at open; a file that
// grows or shrinks while it is read, or is written meanwhile, fails instead of giving out a
// cut or mixed body. Blocking; one thread at a time.
class InputFileStream
{
public:
    enum class Hashing {
        InLine,   // sha256() once complete
        ByCaller, // sha256() stays empty: the caller hashes what read() gives, from each rewind()
    };

    struct Opened
    {
        std::unique_ptr<InputFileStream> stream;
        QString error; // plain words for the row, when stream is null
    };

    static Opened open(const QString &path, qint64 limit = InputFile::DefaultLimit,
                       Hashing hashing = Hashing::InLine);
    ~InputFileStream();
    InputFileStream(const InputFileStream &) = delete;
    InputFileStream &operator=(const InputFileStream &) = delete;

    // The size at open: the whole body.
    qint64 size() const { return m_size; }
    qint64 position() const { return m_position; }
    // Up to max bytes into data; 0 once all size() bytes were given; -1 on failure (error()).
    // The call that gives the last bytes first checks that the file is still as it was opened,
    // so a changed file never ends in a body that looks whole.
    qint64 read(char *data, qint64 max);
    // Back to the first byte (a resend after a redirect or on a new connection).
    bool rewind();
    QString error() const { return m_error; }
    // Whether all size() bytes were given out, the file unchanged then (an empty file, which
    // read() may never be asked for, is checked now).
    bool complete();
    // Of all size() bytes, once complete() (Hashing::InLine); empty before.
    QByteArray sha256() const { return m_sha256; }

    // The reason given when the file changed while it was read.
    static QString changedReason();

private:
    InputFileStream(int fd, const struct stat &opened, Hashing hashing);
    qint64 fail(const QString &error);
    // Whether anything shows the file changed since open: bytes past the size, another size
    // or another modification time.
    bool changedSinceOpen();

    int m_fd;
    qint64 m_size;
    struct timespec m_modified;
    qint64 m_position = 0;
    std::unique_ptr<Sha256> m_hash; // null when the caller hashes
    QByteArray m_sha256;
    QString m_error;
};
