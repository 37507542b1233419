// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AsyncMutex.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>

// The persistent key-value store behind the output folder (and the API key that earlier
// versions kept here). On Linux and Windows it is one JSON object in a file, each member named
// "quillby." + key with a string value; on macOS it is the native preferences (QSettings).
// Loaded once into memory; every write changes memory at once and then rewrites the whole file
// in the background. Writes land in the order they were made.
//
// Lives in a shared_ptr: background writes keep it alive until they are done.
class PreferenceStore : public std::enable_shared_from_this<PreferenceStore>
{
    struct Token
    {
    };

public:
    static constexpr const char *KeyPrefix = "quillby.";
    static constexpr const char *FileName = "preferences.json";

    // The host's store, located from the environment when it is loaded.
    static std::shared_ptr<PreferenceStore> create();
    // A JSON file at an explicit path; none means there is nowhere to keep it.
    static std::shared_ptr<PreferenceStore> createForFile(std::optional<QString> filePath);

    // Where this host keeps the file, from the environment now; none when it cannot tell.
    static std::optional<QString> defaultFilePath();

    // The store's object from a file's bytes: blank bytes or a JSON value other than an object
    // read as an empty store. None, with the reason in *why, for bytes that are not JSON or
    // nest deeper than MaxFileDepth levels (every write turns the whole object back into text).
    static constexpr int MaxFileDepth = 32;
    static std::optional<nlohmann::ordered_json> parseFile(const QByteArray &bytes, QString *why = nullptr);

    PreferenceStore(Token, bool located, std::optional<QString> filePath);

    bool isLoaded() const { return m_loaded; }
    // The file, once located; none when there is nowhere to keep it.
    std::optional<QString> filePath() const { return m_filePath; }

    // Reads the store into memory once. Throws SettingsError when the store cannot be read or
    // is not valid JSON; nothing is remembered then, so the next call tries again.
    QCoro::Task<> load();

    // Reads and writes of the in-memory copy; only after a successful load().
    std::optional<QString> value(const QString &key) const;
    void setValue(const QString &key, const QString &value);
    void remove(const QString &key);

    // Completes once every write made so far has reached the disk (or failed).
    QCoro::Task<> waitForWrites();

    // Told why, each time a write does not reach the disk (on the thread that made it).
    void setWriteFailedHandler(std::function<void(const QString &why)> handler) { m_writeFailed = std::move(handler); }

private:
    static QCoro::Task<> persist(std::shared_ptr<PreferenceStore> self);
    void changed();

    bool m_located;
    std::optional<QString> m_filePath;
    bool m_loaded = false;
    nlohmann::ordered_json m_root = nlohmann::ordered_json::object();
    AsyncMutex m_loadLock;
    AsyncMutex m_writeLock;
    quint64 m_generation = 0;        // bumped by every change in memory
    quint64 m_writtenGeneration = 0; // the newest change that a write has covered
    std::function<void(const QString &)> m_writeFailed;
};
