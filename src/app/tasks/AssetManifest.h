// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFuture>
#include <QHash>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <optional>

// The bundle's asset manifest: a JSON object whose keys are the bundled asset paths.
// Each manifest file is read once per process and its text kept in memory; every later
// request decodes its keys from that copy. UI thread only.
class AssetManifest
{
public:
    static AssetManifest &instance();

    // The manifest that the build bundles with the application.
    static QString bundledPath();

    // Keys of `manifestText` that start with `prefix` and do not contain ".DS_Store", in the
    // order the manifest lists them. None when the text is not a JSON object; `decoded` then
    // stays untouched, else it receives the decoded manifest as compact JSON.
    static std::optional<QStringList> keysUnder(const QString &manifestText, const QString &prefix,
                                                QString *decoded = nullptr);

    // The manifest text at `path` (a file or ":/" resource), none when it cannot be read.
    // Concurrent first requests for one path share a single read.
    QCoro::Task<std::optional<QString>> text(const QString &path);

    // The frame paths under `prefix` from the manifest at `path`, or from `manifestText` when
    // one is given. Writes "all images files " with the decoded manifest. Empty on any failure.
    QCoro::Task<QStringList> imageList(QString prefix, QString path, std::optional<QString> manifestText);

private:
    AssetManifest() = default;

    QHash<QString, QFuture<std::optional<QString>>> m_reads;
};
