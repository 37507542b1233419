// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreferenceStore.h"

#include "BoundedJson.h"

#include "Console.h"
#include "SettingStore.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent>

#ifdef Q_OS_MACOS
#include <QSettings>
#endif

using json = nlohmann::ordered_json;

namespace {

// Holds settings as one JSON object in memory and mirrors it to native preferences or to a file.
// Loading reads the whole store on a worker thread and keeps the result only when the read
// succeeds. Reading, setting and removing values need a finished load; the latter two change
// memory first, then start a background write of the whole object. Two locks keep loads and writes
// apart, and a pair of generation counters lets queued writes collapse into one.
struct LoadResult
{
    bool ok = true;
    json root = json::object();
    QString error;
};

#ifdef Q_OS_MACOS

LoadResult readStore(const std::optional<QString> &)
{
    LoadResult result;
    QSettings settings(QStringLiteral("quillby"), QStringLiteral("quillby"));
    const QString prefix = QString::fromLatin1(PreferenceStore::KeyPrefix);
    for (const QString &name : settings.childKeys()) {
        const QVariant value = settings.value(name);
        // Names without our prefix and values that are not strings are left out of the memory
        // copy.
        if (name.startsWith(prefix) && value.typeId() == QMetaType::QString)
            result.root[name.toStdString()] = value.toString().toStdString();
    }
    return result;
}

QString writeStore(const std::optional<QString> &, const json &root)
{
    QSettings settings(QStringLiteral("quillby"), QStringLiteral("quillby"));
    const QString prefix = QString::fromLatin1(PreferenceStore::KeyPrefix);
    // Setting the current values would not delete old ones, so stored names under the prefix that
    // are gone from the object are removed first.
    for (const QString &name : settings.childKeys()) {
        if (name.startsWith(prefix) && !root.contains(name.toStdString()))
            settings.remove(name);
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.value().is_string())
            settings.setValue(QString::fromStdString(it.key()), QString::fromStdString(it.value().get<std::string>()));
    }
    // QSettings delays its writes; syncing now makes the status below tell whether this one
    // succeeded.
    settings.sync();
    return settings.status() == QSettings::NoError ? QString()
                                                   : QStringLiteral("the native preferences refused the write");
}

#else

LoadResult readStore(const std::optional<QString> &path)
{
    LoadResult result;
    // No path or no file yet counts as a successful, empty read, so a first start works.
    if (!path || !QFileInfo::exists(*path))
        return result;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Unreadable is not the same as empty: treating it as empty would let the next write
        // replace whatever the file holds.
        result.ok = false;
        result.error = QStringLiteral("%1: %2").arg(*path, file.errorString());
        return result;
    }
    QString why;
    std::optional<json> root = PreferenceStore::parseFile(file.readAll(), &why);
    if (root) {
        result.root = std::move(*root);
    } else {
        result.ok = false;
        result.error = QStringLiteral("%1: %2").arg(*path, why);
    }
    return result;
}

QString writeStore(const std::optional<QString> &path, const json &root)
{
    // The path is dereferenced unchecked: the caller must have ruled out none.
    const QFileInfo info(*path);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("%1: cannot create the folder").arg(folder);
    // QSaveFile writes to a temporary file and replaces the real one on commit, so a failure
    // midway leaves the previous settings intact.
    QSaveFile file(*path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1: %2").arg(*path, file.errorString());
    // Invalid UTF-8 is replaced instead of making dump throw, so one bad string cannot stop the
    // whole write.
    const std::string text = root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    if (file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        const QString error = file.errorString();
        file.cancelWriting();
        return QStringLiteral("%1: %2").arg(*path, error);
    }
    if (!file.commit())
        return QStringLiteral("%1: %2").arg(*path, file.errorString());
    return {};
}

#endif

std::string memberName(const QString &key)
{
    // For example, the key "KSavePathKey" becomes the member "quillby.KSavePathKey".
    return PreferenceStore::KeyPrefix + key.toStdString();
}

} // namespace

std::optional<json> PreferenceStore::parseFile(const QByteArray &bytes, QString *why)
{
    if (bytes.trimmed().isEmpty())
        return json::object();
    // Writing the object back recurses: the depth is bounded while parsing. A NUL byte (which
    // the parser would take for the end, and the next write would drop what follows) is refused.
    try {
        json parsed = BoundedJson::parse(bytes, MaxFileDepth);
        return parsed.is_object() ? std::move(parsed) : json::object();
    } catch (const std::exception &e) {
        if (why)
            *why = QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

std::shared_ptr<PreferenceStore> PreferenceStore::create()
{
    // Not located yet: the first load works out the path, so the environment is read then and not
    // here.
    return std::make_shared<PreferenceStore>(Token{}, false, std::nullopt);
}

std::shared_ptr<PreferenceStore> PreferenceStore::createForFile(std::optional<QString> filePath)
{
    // Marked as located even when the path is none, so loading never falls back to the default
    // path.
    return std::make_shared<PreferenceStore>(Token{}, true, std::move(filePath));
}

PreferenceStore::PreferenceStore(Token, bool located, std::optional<QString> filePath)
    : m_located(located), m_filePath(std::move(filePath))
{
}

std::optional<QString> PreferenceStore::defaultFilePath()
{
    const QString tail = QStringLiteral("/quillby/") + QString::fromLatin1(FileName);
#if defined(Q_OS_MACOS)
    // Native preferences: there is no file of ours.
    return std::nullopt;
#elif defined(Q_OS_WIN)
    // The roaming application-data folder.
    QString appData = qEnvironmentVariable("APPDATA");
    if (appData.isEmpty())
        return std::nullopt;
    return QDir::cleanPath(QDir::fromNativeSeparators(appData) + tail);
#else
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty()) {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty())
            return std::nullopt;
        dataHome = home + QStringLiteral("/.local/share");
    }
    // With XDG_DATA_HOME unset or empty and HOME=/home/u, this gives
    // /home/u/.local/share/quillby/preferences.json.
    return QDir::cleanPath(dataHome + tail);
#endif
}

QCoro::Task<> PreferenceStore::load()
{
    // Keeps the store alive while this coroutine is suspended, even if the caller drops its
    // reference.
    const auto self = shared_from_this();
    if (m_loaded)
        co_return;
    // Callers that arrive while a load runs share its outcome: they find it loaded, or try
    // again after a failure.
    co_await m_loadLock.lock();
    AsyncMutexHolder holder(m_loadLock);
    // Checked again because another load may have finished while this one waited for the lock.
    if (m_loaded)
        co_return;
    if (!m_located) {
        m_filePath = defaultFilePath();
        m_located = true;
    }
    LoadResult result = co_await QtConcurrent::run(readStore, m_filePath);
    if (!result.ok)
        throw SettingsError(result.error.toStdString());
    // Reached only after a good read; a throw above leaves the store unloaded and its memory
    // untouched.
    m_root = std::move(result.root);
    m_loaded = true;
}

std::optional<QString> PreferenceStore::value(const QString &key) const
{
    Q_ASSERT(m_loaded);
    const auto it = m_root.find(memberName(key));
    // A member that is not a string reads as none, yet stays in the object and is written back to
    // the file.
    if (it == m_root.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

void PreferenceStore::setValue(const QString &key, const QString &value)
{
    Q_ASSERT(m_loaded);
    m_root[memberName(key)] = value.toStdString();
    changed();
}

void PreferenceStore::remove(const QString &key)
{
    Q_ASSERT(m_loaded);
    // Removing a key that is not there starts no write.
    if (m_root.erase(memberName(key)) > 0)
        changed();
}

void PreferenceStore::changed()
{
    // Raised before the write starts, since persist compares the counters and would otherwise find
    // nothing to do.
    ++m_generation;
    // The task is not awaited; the shared pointer passed by value keeps the store alive until the
    // write ends.
    persist(shared_from_this());
}

QCoro::Task<> PreferenceStore::persist(std::shared_ptr<PreferenceStore> self)
{
    co_await self->m_writeLock.lock();
    AsyncMutexHolder holder(self->m_writeLock);
    // Each write takes the newest copy, so a write queued behind it may find nothing left to do.
    if (self->m_writtenGeneration >= self->m_generation)
        co_return;
    // Marked as covered before the write runs. If changes 2 and 3 arrive during write 1, the next
    // write records 3 and saves both, and the one queued after it sees 3 >= 3 and returns. A
    // failed write is not repeated by itself; the next change writes the whole object again.
    self->m_writtenGeneration = self->m_generation;
#ifndef Q_OS_MACOS
    if (!self->m_filePath) {
        Console::line(QStringLiteral("Unable to determine where to write preferences."));
        if (self->m_writeFailed)
            self->m_writeFailed(QStringLiteral("no place to keep the settings"));
        co_return;
    }
#endif
    // The worker gets its own copy of the object, so changes made in memory meanwhile do not touch
    // what it is writing.
    const QString error = co_await QtConcurrent::run(writeStore, self->m_filePath, self->m_root);
    if (!error.isEmpty()) {
        Console::line(QStringLiteral("Error saving preferences to disk: ") + error);
        if (self->m_writeFailed)
            self->m_writeFailed(error);
    }
}

QCoro::Task<> PreferenceStore::waitForWrites()
{
    const auto self = shared_from_this();
    // Every write holds this lock until it ends, so getting a turn means the writes queued earlier
    // are over. It is released at once to let later ones proceed.
    co_await m_writeLock.lock();
    m_writeLock.unlock();
}
