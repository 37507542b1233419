// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingStore.h"

#include "AsyncMutex.h"
#include "Console.h"
#include "CredentialStore.h"
#include "PreferenceStore.h"

#include <QDir>
#include <QPointer>

#include <map>

namespace {

const QString defaultFolderName = QStringLiteral("quillbyOutput");

} // namespace

// Everything the operations share. Each operation holds a reference while it runs, so one
// that outlives its SettingStore still finishes safely.
struct SettingState
{
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<CredentialStore> credentials;
    PathProviderUtil::DownloadsLookup downloadsLookup;

    // Operations take effect one at a time, in the order they were called. Saving the API
    // key runs outside it (the credential store keeps its own order), so a slow credential
    // store does not hold up the output folder.
    AsyncMutex operations;

    // The API key once read or written in this process.
    std::optional<QString> apiKey;
    // The default output folder once the Downloads lookup found one.
    std::optional<QString> defaultSavePath;
    // Answered instead of what is stored, by key; kept in memory only.
    std::map<QString, QString> overrides;
    // Told when a write does not reach its store, and where the key is kept.
    std::function<void(const QString &)> writeFailed;
    std::function<void(SettingStore::KeyPlace)> keyKept;

    QString apiKeyKey() const { return Settings::apiKey.key(); }
};

struct SettingStore::Private
{
    std::shared_ptr<SettingState> state;
};

namespace {

using State = std::shared_ptr<SettingState>;

void tellKeyKept(const State &s, SettingStore::KeyPlace place)
{
    if (s->keyKept)
        s->keyKept(place);
}

// A key an earlier version left in the preference file goes into the credential store, and
// leaves the file once the store has it; a store that cannot take it leaves it where it is.
QCoro::Task<> moveLegacyKey(State s, QString key, CredentialStore::Outcome found)
{
    if (found == CredentialStore::Outcome::notFound) {
        const auto written = co_await s->credentials->write(s->apiKeyKey(), key);
        if (written.outcome == CredentialStore::Outcome::done) {
            s->preferences->remove(s->apiKeyKey());
            Console::line(QStringLiteral("The API key an earlier version kept in the preference file is now in the credential store."));
            tellKeyKept(s, SettingStore::KeyPlace::Keyring);
            co_return;
        }
        Console::line(QStringLiteral("The credential store cannot take the API key, so it stays in the preference file: ")
                      + written.error);
    }
    tellKeyKept(s, SettingStore::KeyPlace::PreferenceFile);
}

QCoro::Task<std::optional<QString>> getApiKeyOp(State s)
{
    if (const auto over = s->overrides.find(s->apiKeyKey()); over != s->overrides.end())
        co_return std::optional<QString>(over->second);
    co_await s->operations.lock();
    AsyncMutexHolder holder(s->operations);
    // Copies: QCoro 0.8 moves from an lvalue given to co_return, which would empty the cache.
    if (s->apiKey)
        co_return std::optional<QString>(s->apiKey);

    const auto stored = co_await s->credentials->read(s->apiKeyKey());
    if (stored.outcome == CredentialStore::Outcome::done) {
        s->apiKey = stored.text;
        // The credential store's key is the one used: an earlier version's copy in the clear
        // has no use left.
        try {
            co_await s->preferences->load();
            s->preferences->remove(s->apiKeyKey());
        } catch (const SettingsError &) {
        }
        co_return std::optional<QString>(s->apiKey);
    }
    if (stored.outcome == CredentialStore::Outcome::unavailable)
        Console::line(QStringLiteral("The credential store is unavailable: ") + stored.error);
    // Not in the credential store, or the store cannot be reached: an earlier version may
    // have left one among the preferences.
    co_await s->preferences->load();
    s->apiKey = s->preferences->value(s->apiKeyKey());
    if (s->apiKey)
        co_await moveLegacyKey(s, *s->apiKey, stored.outcome);
    co_return std::optional<QString>(s->apiKey);
}

QCoro::Task<> storeApiKey(State s, QString key)
{
    const auto written = co_await s->credentials->write(s->apiKeyKey(), key);
    if (written.outcome != CredentialStore::Outcome::done) {
        // Kept in memory only: never written to the preference file in its place. The old
        // key stays where it is, so a failed save loses nothing.
        Console::line(QStringLiteral("The credential store is unavailable, so the API key is kept "
                                     "for this session only: ")
                      + written.error);
        tellKeyKept(s, SettingStore::KeyPlace::Memory);
        co_return;
    }
    try {
        co_await s->preferences->load();
        s->preferences->remove(s->apiKeyKey());
    } catch (const SettingsError &e) {
        Console::line(QStringLiteral("Error loading preferences: ") + QString::fromStdString(e.what()));
    }
    tellKeyKept(s, SettingStore::KeyPlace::Keyring);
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
    if (const auto over = s->overrides.find(key); over != s->overrides.end())
        co_return std::optional<QString>(over->second);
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

// Downloads + separator + "quillbyOutput"; none when the lookup finds none or fails.
QCoro::Task<std::optional<QString>> defaultSavePathOp(State s)
{
    if (!s->defaultSavePath && s->downloadsLookup) {
        std::optional<QString> downloads;
        try {
            downloads = co_await s->downloadsLookup();
        } catch (...) {
        }
        if (downloads)
            s->defaultSavePath = *downloads + PathProviderUtil::platformDirectoryLine() + defaultFolderName;
    }
    co_return std::optional<QString>(s->defaultSavePath);
}

QCoro::Task<> initDefaultSavePathOp(State s)
{
    co_await s->operations.lock();
    AsyncMutexHolder holder(s->operations);
    const QString key = Settings::savePath.key();
    // Any failure leaves the setting as it was, silently; the next start tries again.
    try {
        co_await s->preferences->load();
        const auto current = s->preferences->value(key);
        if (current && !current->isEmpty())
            co_return;
        // Inside the queue: a folder the user picks meanwhile takes effect after this one.
        const auto folder = co_await defaultSavePathOp(s);
        if (!folder)
            co_return;
        s->preferences->setValue(key, *folder);
    } catch (...) {
    }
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
    d->state->credentials = std::make_shared<CredentialStore>(std::move(credentials));
    d->state->downloadsLookup = std::move(downloadsLookup);
    QPointer<SettingStore> self(this);
    d->state->writeFailed = [self](const QString &why) {
        if (self)
            emit self->writeFailed(why);
    };
    d->state->keyKept = [self](KeyPlace place) {
        if (self)
            emit self->apiKeyKept(place);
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

void SettingStore::setCredentialStore(std::shared_ptr<CredentialStore> credentials)
{
    d->state->credentials = std::move(credentials);
}

QCoro::Task<std::optional<QString>> SettingStore::storedText(const Setting &setting)
{
    if (setting.store() == Setting::Store::Credentials)
        return getApiKeyOp(d->state);
    return getPreferenceOp(d->state, setting.key());
}

void SettingStore::setText(const Setting &setting, const QString &text)
{
    if (setting.store() == Setting::Store::Credentials)
        setApiKeyOp(d->state, text);
    else
        setPreferenceOp(d->state, setting.key(), text);
    emit changed(setting, text);
}

void SettingStore::setOverride(const Setting &setting, const QString &text)
{
    d->state->overrides[setting.key()] = text;
}

QCoro::Task<std::optional<QString>> SettingStore::getApiKey()
{
    return storedText(Settings::apiKey);
}

void SettingStore::setApiKey(const QString &key)
{
    set(Settings::apiKey, key);
}

QCoro::Task<std::optional<QString>> SettingStore::getSavePath()
{
    return storedText(Settings::savePath);
}

void SettingStore::setSavePath(const QString &path)
{
    set(Settings::savePath, path);
}

QCoro::Task<> SettingStore::initDefaultSavePath()
{
    return initDefaultSavePathOp(d->state);
}

QCoro::Task<bool> SettingStore::isDefaultSavePath(const QString &path)
{
    return [](State s, QString path) -> QCoro::Task<bool> {
        const auto folder = co_await defaultSavePathOp(s);
        co_return folder && !path.isEmpty() && QDir::cleanPath(*folder) == QDir::cleanPath(path);
    }(d->state, path);
}
