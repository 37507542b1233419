// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <QCoro/QCoroTask>

#include "PathProviderUtil.h"
#include "WatchedFolder.h"

#include <memory>
#include <optional>
#include <stdexcept>

class CredentialStore;
class PreferenceStore;

// Raised inside the core when the preference store cannot be loaded. Callers at the core's
// edge (the controller's public checks, the QML bridges) turn it into a result.
class SettingsError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The only way the application reads or writes its settings: the API key (credential store,
// with a legacy fallback in the preference store), the output folder and the number of
// parallel transfers (preference store). Operations take effect in call order; writes change
// memory at once and persist in the background.
class SettingStore : public QObject
{
    Q_OBJECT
public:
    // Real platform stores, located from the environment when first needed.
    explicit SettingStore(QObject *parent = nullptr);
    // Explicit stores and Downloads lookup, for tests and tools.
    SettingStore(std::shared_ptr<PreferenceStore> preferences, CredentialStore credentials,
                 PathProviderUtil::DownloadsLookup downloadsLookup, QObject *parent = nullptr);
    ~SettingStore() override;

    // The process-wide store.
    static SettingStore &instance();

    // Text or none. Throws SettingsError when the preference store cannot be loaded.
    QCoro::Task<std::optional<QString>> getApiKey();
    void setApiKey(const QString &key);
    // A key for this process only (the terminal program's QUILLBY_API_KEY): from now on
    // getApiKey answers it without reading either store, and it is never written to one.
    // setApiKey still stores the key it is given.
    void setApiKeyOverride(const QString &key);
    QCoro::Task<std::optional<QString>> getSavePath();
    void setSavePath(const QString &path);
    // Stores Downloads + separator + "quillbyOutput" when no non-empty folder is stored.
    // Never throws; callers need not wait for it.
    QCoro::Task<> initDefaultSavePath();
    // A count as ParallelTransfers reads it (a number in its range, or Automatic), or none
    // (nothing stored, or a stored text that is neither). Throws SettingsError like the others.
    QCoro::Task<std::optional<int>> getParallelTransfers();
    // Clamps it (ParallelTransfers::clamp), then stores it as text; announces the stored
    // count at once.
    void setParallelTransfers(int count);
    // Where outputs go ("outputFolder", "nextToOriginal", "keepSubfolders") and the suffix of
    // the next-to-original mode; none when not stored.
    QCoro::Task<std::optional<QString>> getOutputMode();
    void setOutputMode(const QString &mode);
    QCoro::Task<std::optional<QString>> getOutputSuffix();
    void setOutputSuffix(const QString &suffix);
    // The month's compression count the service last reported.
    QCoro::Task<std::optional<qint64>> getCompressionCount();
    void setCompressionCount(qint64 count);
    // The window's last position and size, kept as the text "x,y,w,h"; none when nothing is
    // stored or the text is not four whole numbers with a positive width and height.
    QCoro::Task<std::optional<QRect>> getWindowGeometry();
    void setWindowGeometry(const QRect &geometry);

    // The folders whose new pictures are compressed as they arrive, in the order kept; an
    // empty list when none is stored or the stored text is not a list.
    QCoro::Task<QList<WatchedFolder>> getWatchedFolders();
    void setWatchedFolders(const QList<WatchedFolder> &folders);

    // A plain text setting under its own preference key ("K...Key"), for settings that need
    // no parsing of their own here.
    QCoro::Task<std::optional<QString>> getPreference(const QString &key);
    void setPreference(const QString &key, const QString &value);

signals:
    // A new parallel transfers count was written (already clamped).
    void parallelTransfersChanged(int count);
    // A write did not reach its store (the preference file, the credential store): why, in
    // plain words. Memory keeps the new value for this session.
    void writeFailed(const QString &why);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
