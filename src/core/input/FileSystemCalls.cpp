// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileSystemCalls.h"

#include <fcntl.h>

// The virtual calls forward to the global functions of the same name, and system() shares one
// default instance.
int FileSystemCalls::stat(const char *path, struct stat *info) const
{
    return ::stat(path, info);
}

int FileSystemCalls::open(const char *path, int flags) const
{
    return ::open(path, flags);
}

const FileSystemCalls &FileSystemCalls::system()
{
    static const FileSystemCalls calls;
    return calls;
}
