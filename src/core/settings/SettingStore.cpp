// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingStore.h"

#include "AsyncMutex.h"
#include "Console.h"
#include "CredentialStore.h"
#include "ParallelTransfers.h"
#include "PreferenceStore.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace {

const QString apiKeyKey = QStringLiteral("KApiKey");
const QString savePathKey = QStringLiteral("KSavePathKey");
const QString defaultFolderName = QStringLiteral("quillbyOutput");
const QString parallelTransfersKey = QStringLiteral("KParallelTransfersKey");
const QString outputModeKey = QStringLiteral("KOutputModeKey");
const QString outputSuffixKey = QStringLiteral("KOutputSuffixKey");
const QString compressionCountKey = QStringLiteral("KCompressionCountKey");
const QString windowGeometryKey = QStringLiteral("KWindowGeometryKey");
const QString watchedFoldersKey = QStringLiteral("KWatchedFoldersKey");

// Four whole numbers in plain decimal ("-" allowed: screens left of the first), a positive
// width and height; anything else reads as none.
std::optional<QRect> parseWindowGeometry(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QStringList parts = text->split(QLatin1Char(','));
    if (parts.size() != 4)
        return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        const QStringView digits = QStringView(parts[i]).mid(parts[i].startsWith(QLatin1Char('-')) ? 1 : 0);
        if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (numbers[2] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

} // namespace

// Everything the operations share. Each operation holds a reference while it runs, so one
// that outlives its SettingStore still finishes safely.
struct SettingState
{
    std::shared_ptr<PreferenceStore> preferences;
    CredentialStore credentials;
    PathProviderUtil::DownloadsLookup downloadsLookup;

    // Operations take effect one at a time, in the order they were called. Saving the API
    // key runs outside it (the credential store keeps its own order), so a slow credential
    // store does not hold up the output folder.
    AsyncMutex operations;

    // The API key once read or written in this process.
    std::optional<QString> apiKey;
    // Answered instead of any stored key; kept in memory only.
    std::optional<QString> apiKeyOverride;
    // Told when a write does not reach its store.
    std::function<void(const QString &)> writeFailed;
};

struct SettingStore::Private
{
    std::shared_ptr<SettingState> state;
};

namespace {

using State = std::shared_ptr<SettingState>;

QCoro::Task<std::optional<QString>> getApiKeyOp(State s)
{
    if (s->apiKeyOverride)
        co_return std::optional<QString>(s->apiKeyOverride);
    co_await s->operations.lock();
    AsyncMutexHolder holder(s->operations);
    // Copies: QCoro 0.8 moves from an lvalue given to co_return, which would empty the cache.
    if (s->apiKey)
        co_return std::optional<QString>(s->apiKey);

    const auto stored = co_await s->credentials.read(QString::fromLatin1(CredentialStore::ApiKeyEntry));
    if (stored.outcome == CredentialStore::Outcome::done) {
        s->apiKey = stored.text;
        co_return std::optional<QString>(s->apiKey);
    }
    // Not in the credential store, or the store cannot be reached: an earlier version may
    // have left one among the preferences.
    co_await s->preferences->load();
    s->apiKey = s->preferences->value(apiKeyKey);
    co_return std::optional<QString>(s->apiKey);
}

QCoro::Task<> storeApiKey(State s, QString key)
{
    const auto written = co_await s->credentials.write(QString::fromLatin1(CredentialStore::ApiKeyEntry), key);
    if (written.outcome != CredentialStore::Outcome::done) {
        // Kept in memory only: never written to the preference file in its place. The old
        // key stays where it is, so a failed save loses nothing.
        Console::line(QStringLiteral("The credential store is unavailable, so the API key is kept "
                                     "for this session only: ")
                      + written.error);
        if (s->writeFailed)
            s->writeFailed(QCoreApplication::translate("SettingStore", "The API key could not be saved: %1").arg(written.error));
        co_return;
    }
    try {
        co_await s->preferences->load();
        s->preferences->remove(apiKeyKey);
    } catch (const SettingsError &e) {
        Console::line(QStringLiteral("Error loading preferences: ") + QString::fromStdString(e.what()));
    }
}

QCoro::Task<> setApiKeyOp(State s, QString key)
{
    {
        co_await s->operations.lock();
        AsyncMutexHolder holder(s->operations);
        s->apiKey = key;
    }
    co_await storeApiKey(s, key);
}

// A preference text read and written in the store's order, like every other operation.
QCoro::Task<std::optional<QString>> getPreferenceOp(State s, QString key)
{
    co_await s->operations.lock();
    AsyncMutexHolder holder(s->operations);
    co_await s->preferences->load();
    co_return s->preferences->value(key);
}

QCoro::Task<> setPreferenceOp(State s, QString key, QString value)
{
    co_await s->operations.lock();
    AsyncMutexHolder holder(s->operations);
    try {
        co_await s->preferences->load();
        s->preferences->setValue(key, value);
    } catch (const SettingsError &e) {
        Console::line(QStringLiteral("Error loading preferences: ") + QString::fromStdString(e.what()));
        if (s->writeFailed)
            s->writeFailed(QString::fromStdString(e.what()));
    }
}

QCoro::Task<> initDefaultSavePathOp(State s)
{
    co_await s->operations.lock();
    AsyncMutexHolder holder(s->operations);
    // Any failure leaves the setting as it was, silently; the next start tries again.
    try {
        co_await s->preferences->load();
        const auto current = s->preferences->value(savePathKey);
        if (current && !current->isEmpty())
            co_return;
        if (!s->downloadsLookup)
            co_return;
        // Inside the queue: a folder the user picks meanwhile takes effect after this one.
        const auto downloads = co_await s->downloadsLookup();
        if (!downloads)
            co_return;
        s->preferences->setValue(savePathKey,
                                 *downloads + PathProviderUtil::platformDirectoryLine() + defaultFolderName);
    } catch (...) {
    }
}

QCoro::Task<std::optional<int>> getParallelTransfersOp(State s)
{
    const std::optional<QString> text = co_await getPreferenceOp(s, parallelTransfersKey);
    co_return text ? ParallelTransfers::parse(*text) : std::nullopt;
}

} // namespace

SettingStore::SettingStore(QObject *parent)
    : SettingStore(PreferenceStore::create(), CredentialStore(), PathProviderUtil::provider(), parent)
{
}

SettingStore::SettingStore(std::shared_ptr<PreferenceStore> preferences, CredentialStore credentials,
                           PathProviderUtil::DownloadsLookup downloadsLookup, QObject *parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->state = std::make_shared<SettingState>();
    d->state->preferences = std::move(preferences);
    d->state->credentials = std::move(credentials);
    d->state->downloadsLookup = std::move(downloadsLookup);
    QPointer<SettingStore> self(this);
    d->state->writeFailed = [self](const QString &why) {
        if (self)
            emit self->writeFailed(why);
    };
    d->state->preferences->setWriteFailedHandler(d->state->writeFailed);
}

SettingStore::~SettingStore() = default;

SettingStore &SettingStore::instance()
{
    // Never destroyed: the settings live until the process ends, and nothing runs at exit.
    static SettingStore *const store = new SettingStore;
    return *store;
}

QCoro::Task<std::optional<QString>> SettingStore::getApiKey()
{
    return getApiKeyOp(d->state);
}

void SettingStore::setApiKey(const QString &key)
{
    setApiKeyOp(d->state, key);
}

void SettingStore::setApiKeyOverride(const QString &key)
{
    d->state->apiKeyOverride = key;
}

QCoro::Task<std::optional<QString>> SettingStore::getSavePath()
{
    return getPreferenceOp(d->state, savePathKey);
}

void SettingStore::setSavePath(const QString &path)
{
    setPreferenceOp(d->state, savePathKey, path);
}

QCoro::Task<> SettingStore::initDefaultSavePath()
{
    return initDefaultSavePathOp(d->state);
}

QCoro::Task<std::optional<int>> SettingStore::getParallelTransfers()
{
    return getParallelTransfersOp(d->state);
}

void SettingStore::setParallelTransfers(int count)
{
    const int clamped = ParallelTransfers::clamp(count);
    setPreferenceOp(d->state, parallelTransfersKey, ParallelTransfers::text(clamped));
    emit parallelTransfersChanged(clamped);
}

QCoro::Task<std::optional<QString>> SettingStore::getPreference(const QString &key)
{
    return getPreferenceOp(d->state, key);
}

void SettingStore::setPreference(const QString &key, const QString &value)
{
    setPreferenceOp(d->state, key, value);
}

QCoro::Task<std::optional<QString>> SettingStore::getOutputMode()
{
    return getPreferenceOp(d->state, outputModeKey);
}

void SettingStore::setOutputMode(const QString &mode)
{
    setPreferenceOp(d->state, outputModeKey, mode);
}

QCoro::Task<std::optional<QString>> SettingStore::getOutputSuffix()
{
    return getPreferenceOp(d->state, outputSuffixKey);
}

void SettingStore::setOutputSuffix(const QString &suffix)
{
    setPreferenceOp(d->state, outputSuffixKey, suffix);
}

QCoro::Task<std::optional<qint64>> SettingStore::getCompressionCount()
{
    const std::optional<QString> text = co_await getPreferenceOp(d->state, compressionCountKey);
    bool ok = false;
    const qint64 count = text ? text->toLongLong(&ok) : 0;
    co_return ok && count >= 0 ? std::optional<qint64>(count) : std::nullopt;
}

void SettingStore::setCompressionCount(qint64 count)
{
    setPreferenceOp(d->state, compressionCountKey, QString::number(count));
}

QCoro::Task<std::optional<QRect>> SettingStore::getWindowGeometry()
{
    co_return parseWindowGeometry(co_await getPreferenceOp(d->state, windowGeometryKey));
}

void SettingStore::setWindowGeometry(const QRect &geometry)
{
    setPreferenceOp(d->state, windowGeometryKey,
                    QStringLiteral("%1,%2,%3,%4").arg(geometry.x()).arg(geometry.y()).arg(geometry.width()).arg(geometry.height()));
}

QCoro::Task<QList<WatchedFolder>> SettingStore::getWatchedFolders()
{
    const std::optional<QString> text = co_await getPreferenceOp(d->state, watchedFoldersKey);
    co_return text ? WatchedFolder::listFromText(*text) : QList<WatchedFolder>();
}

void SettingStore::setWatchedFolders(const QList<WatchedFolder> &folders)
{
    setPreferenceOp(d->state, watchedFoldersKey, WatchedFolder::listToText(folders));
}
