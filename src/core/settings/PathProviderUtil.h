// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// The host's path separator and its Downloads-folder lookup. No state.
class PathProviderUtil
{
public:
    // Finds the user's Downloads folder: a path, none, or it throws when the host fails to
    // answer.
    using DownloadsLookup = std::function<QCoro::Task<std::optional<QString>>()>;

    // "\\" on Windows, "/" everywhere else. Paths built from pieces are joined with it.
    static QString platformDirectoryLine();

    // The Downloads lookup of the host system.
    static DownloadsLookup provider();

    // The lookups behind provider(), one per kind of host.
    static QCoro::Task<std::optional<QString>> standardDownloadsDirectory();
#ifdef Q_OS_WIN
    static QCoro::Task<std::optional<QString>> windowsDownloadsDirectory();
#endif
};
