// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

// The system calls that opening an input makes, and those that give an output its name (and
// replace an original), one by one. The system's are the default; a test passes its own to
// change a file between the check and the open, or to stop a run dead at any step.
class FileSystemCalls
{
public:
    virtual ~FileSystemCalls() = default;

    // As stat(2) and open(2): 0 or a descriptor, else -1 with errno set.
    virtual int stat(const char *path, struct stat *info) const;
    virtual int open(const char *path, int flags) const;

    // As open(2) with O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC.
    virtual int create(const char *path, mode_t mode) const;
    // As renameat2(2) in the working folder, with its flags (RENAME_NOREPLACE, RENAME_EXCHANGE).
    virtual int rename(const char *from, const char *to, unsigned flags) const;
    // As linkat(2) following a link in from (an open file's /proc/self/fd entry).
    virtual int link(const char *from, const char *to) const;
    virtual int unlink(const char *path) const;
    // As fsync(2).
    virtual int sync(int fd) const;

    static const FileSystemCalls &system();
};
