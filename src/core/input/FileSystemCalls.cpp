// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSystemCalls.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

// Passes each call straight to the system and leaves errno for the caller; only create tries again
// when interrupted.
int FileSystemCalls::stat(const char *path, struct stat *info) const
{
    return ::stat(path, info);
}

int FileSystemCalls::open(const char *path, int flags) const
{
    return ::open(path, flags);
}

int FileSystemCalls::create(const char *path, mode_t mode) const
{
    int fd;
    do {
        // O_EXCL makes a taken name fail with EEXIST, which ends the loop; only EINTR repeats it.
        fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

int FileSystemCalls::rename(const char *from, const char *to, unsigned flags) const
{
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, flags);
}

int FileSystemCalls::link(const char *from, const char *to) const
{
    // Without AT_SYMLINK_FOLLOW the link itself would be linked, not the file it points to.
    return ::linkat(AT_FDCWD, from, AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

int FileSystemCalls::unlink(const char *path) const
{
    return ::unlink(path);
}

int FileSystemCalls::sync(int fd) const
{
    return ::fsync(fd);
}

const FileSystemCalls &FileSystemCalls::system()
{
    // Made at the first call and shared afterwards.
    static const FileSystemCalls calls;
    return calls;
}
