// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileDescriptor.h"

#include "Posix.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

// Owns one descriptor and closes it on destruction; holders share it through the pointer from
// duplicate().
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
    // Close-on-exec keeps started programs from inheriting the copy. It shares its offset with fd,
    // so writing moves both.
    const int copy = fd < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) {
        *error = fd < 0 ? QStringLiteral("no file to write to") : Posix::errnoText(errno);
        return nullptr;
    }
    return std::shared_ptr<const FileDescriptor>(new FileDescriptor(copy));
}

bool FileDescriptor::truncate(QString *error) const
{
    int result;
    do {
        result = ::ftruncate(m_fd, 0);
    } while (result != 0 && errno == EINTR);
    // ftruncate leaves the offset alone; without the seek, the next write would leave a gap of
    // zeros before it.
    if (result != 0 || ::lseek(m_fd, 0, SEEK_SET) != 0) {
        *error = Posix::errnoText(errno);
        return false;
    }
    return true;
}

bool FileDescriptor::write(const char *data, qint64 size, QString *error) const
{
    if (const int failure = Posix::writeAll(m_fd, data, size)) {
        *error = Posix::errnoText(failure);
        return false;
    }
    return true;
}
