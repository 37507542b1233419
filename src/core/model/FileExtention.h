// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Names derived from a picked file's path.
namespace FileExtention {
// The last component of the path, split at the host's path separator. Writes
// "my file path is <path>" each time it is computed.
QString fileName(const QString &filePath);
}
