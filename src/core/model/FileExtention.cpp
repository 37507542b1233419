// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileExtention.h"

#include "Console.h"
#include "PathProviderUtil.h"

namespace FileExtention {

// With "/" as separator, "/a/b.png" gives "b.png", "b.png" comes back whole, and a path ending in
// "/" gives an empty name.
QString fileName(const QString &filePath)
{
    Console::line(QStringLiteral("my file path is ") + filePath);
    const QString separator = PathProviderUtil::platformDirectoryLine();
    const qsizetype last = filePath.lastIndexOf(separator);
    return last < 0 ? filePath : filePath.mid(last + separator.size());
}

} // namespace FileExtention
