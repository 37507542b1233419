// SPDX-License-Identifier: GPL-3.0-or-later
#include "PathProviderUtil.h"

#include <QStandardPaths>

#include <stdexcept>

#ifdef Q_OS_WIN
#include <shlobj.h>
#include <knownfolders.h>
#include <objbase.h>
#ifdef _MSC_VER
#pragma comment(lib, "shell32.lib")
#pragma comment(lib, "ole32.lib")
#endif
#endif

// Answers two host questions at compile time: which separator joins path pieces, and which
// coroutine finds the Downloads folder. The provider hands back the lookup without running it, so
// the caller decides when to await it.
QString PathProviderUtil::platformDirectoryLine()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\\");
#else
    return QStringLiteral("/");
#endif
}

PathProviderUtil::DownloadsLookup PathProviderUtil::provider()
{
#ifdef Q_OS_WIN
    return &PathProviderUtil::windowsDownloadsDirectory;
#else
    // macOS, Linux (the XDG user directory, else ~/Downloads) and other Unix desktops.
    return &PathProviderUtil::standardDownloadsDirectory;
#endif
}

QCoro::Task<std::optional<QString>> PathProviderUtil::standardDownloadsDirectory()
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // Qt gives an empty string when it cannot determine the location; that becomes none.
    if (path.isEmpty())
        co_return std::nullopt;
    co_return path;
}

#ifdef Q_OS_WIN
QCoro::Task<std::optional<QString>> PathProviderUtil::windowsDownloadsDirectory()
{
    PWSTR raw = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_Downloads, KF_FLAG_DEFAULT, nullptr, &raw);
    QString path;
    if (SUCCEEDED(result))
        path = QString::fromWCharArray(raw);
    // The shell allocates this buffer, so it is freed before the throw and the returns below;
    // freeing null does nothing.
    CoTaskMemFree(raw);
    // These two codes throw; another failure code or an empty path means no folder.
    if (result == E_INVALIDARG || result == E_FAIL)
        throw std::runtime_error("The shell could not look up the Downloads folder.");
    if (FAILED(result) || path.isEmpty())
        co_return std::nullopt;
    co_return path;
}
#endif
