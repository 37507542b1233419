#pragma once

#include <QByteArray>
#include <QString>

class QThreadPool;

// Reading a picked file for upload: only regular files (after following links), never more
// than a limit, and never on the UI thread.
class InputFile
{
public:
    // The most one upload may carry.
    static constexpr qint64 DefaultLimit = qint64(500) * 1024 * 1024;

    struct Read
    {
        QByteArray bytes;
        QString error; // null when the read succeeded; otherwise plain words for the row
    };

    // Blocking. A FIFO, device, socket, folder, dangling or looping link is refused without
    // being opened for reading; a file larger than the limit (or growing past it while read)
    // is refused.
    static Read read(const QString &path, qint64 limit = DefaultLimit);

    // Threads for blocking file work only, apart from Qt's global pool, and never waited
    // for at exit: one stuck read cannot hold up other work or quitting.
    static QThreadPool &pool();
};
