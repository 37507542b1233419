// SPDX-License-Identifier: GPL-3.0-or-later
#include "Posix.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

// Turns errno values into text and loops over write(2) until a whole buffer is out.
QString Posix::errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int Posix::writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ENOSPC;
        // A short write is normal: if 60 of 100 bytes are taken, the next round offers 40.
        data += n;
        size -= n;
    }
    return 0;
}
