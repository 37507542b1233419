// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The system calls' own idioms, written once.
namespace Posix {

// The system's words for an errno value.
QString errnoText(int error);

// Writes all size bytes at fd's offset, again after an interruption: 0, or the errno of the
// failure (ENOSPC when the file takes no more bytes).
int writeAll(int fd, const char *data, qint64 size);

} // namespace Posix
