// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileDescriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Must be given errno before another call can overwrite it.
QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

FileDescriptor::FileDescriptor(int fd)
    : m_fd(fd)
{
}

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::shared_ptr<const FileDescriptor> FileDescriptor::duplicate(int fd, QString *error)
{
    // The copy is close-on-exec, so programs started later do not inherit it. Like every
    // duplicate, it shares its file offset with fd.
    const int copy = fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        *error = fd < 0 ? QStringLiteral("no file to write to") : errnoText(errno);
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not reach it.
    return std::shared_ptr<const FileDescriptor>(new FileDescriptor(copy));
}

bool FileDescriptor::truncate(QString *error) const
{
    int result;
    do {
        result = ::ftruncate(m_fd, 0);
    } while (result != 0 && errno == EINTR);
    // ftruncate() leaves the offset where it was; without the seek the next write would leave a
    // gap of zeros at the front.
    if (result != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0) {
        *error = errnoText(errno);
        return false;
    }
    return true;
}

bool FileDescriptor::write(const char *data, qint64 size, QString *error) const
{
    while (size > 0) {
        // write() may take fewer bytes than asked, so the loop goes on with the rest: 100 of 250
        // leaves 150.
        const ssize_t written = ::write(m_fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            *error = errnoText(errno);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}
