// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>

// The system calls that opening an input makes, one by one. The system's are the default;
// a test passes its own to change the file between the check and the open.
class FileSystemCalls
{
public:
    virtual ~FileSystemCalls() = default;

    // As stat(2) and open(2): 0 or a descriptor, else -1 with errno set.
    virtual int stat(const char *path, struct stat *info) const;
    virtual int open(const char *path, int flags) const;

    static const FileSystemCalls &system();
};
