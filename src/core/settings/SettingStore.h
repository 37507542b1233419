// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRect>
#include <QString>

#include <QCoro/QCoroTask>

#include "PathProviderUtil.h"
#include "Setting.h"
#include "Settings.h"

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

// The only way the application reads or writes its settings (each declared once in Settings.h):
// the API key in the credential store, every other setting in the preference store.
// Operations take effect in call order; writes change memory at once and persist in the
// background.
class SettingStore : public QObject
{
    Q_OBJECT
public:
    // Where the API key is kept now.
    enum class KeyPlace {
        Keyring,        // the credential store has it
        Memory,         // the credential store could not take it: kept until the process ends
        PreferenceFile, // an earlier version left it there and the credential store cannot take it
    };
    Q_ENUM(KeyPlace)

    // Real platform stores, located from the environment when first needed.
    explicit SettingStore(QObject *parent = nullptr);
    // Explicit stores and Downloads lookup, for tests and tools.
    SettingStore(std::shared_ptr<PreferenceStore> preferences, CredentialStore credentials,
                 PathProviderUtil::DownloadsLookup downloadsLookup, QObject *parent = nullptr);
    ~SettingStore() override;

    // The process-wide store.
    static SettingStore &instance();
    // The credential store from now on (a test's own).
    void setCredentialStore(std::shared_ptr<CredentialStore> credentials);

    // The text kept for a setting, or none. Throws SettingsError when the preference store
    // cannot be loaded.
    QCoro::Task<std::optional<QString>> storedText(const Setting &setting);
    // Keeps a text the setting takes (Setting::canonical); tells changed().
    void setText(const Setting &setting, const QString &text);
    // For this process only (quillby-cli's options, QUILLBY_API_KEY): reads answer the text
    // without reading a store, and it is never written to one.
    void setOverride(const Setting &setting, const QString &text);

    // The setting's value, or none when nothing is kept or the kept text is not one of its
    // values (a newer version's, a damaged file).
    template<typename T>
    QCoro::Task<std::optional<T>> stored(const SettingOf<T> &setting)
    {
        const std::optional<QString> text = co_await storedText(setting);
        co_return text ? setting.parse(*text) : std::nullopt;
    }
    // The stored value, else the default (else T's own empty value).
    template<typename T>
    QCoro::Task<T> value(const SettingOf<T> &setting)
    {
        const std::optional<T> kept = co_await stored(setting);
        co_return kept ? *kept : setting.defaultValue().value_or(T{});
    }
    template<typename T>
    void set(const SettingOf<T> &setting, const T &value)
    {
        setText(setting, setting.text(value));
    }

    // The API key: the credential store's entry, else one an earlier version left in the
    // preference store (moved into the credential store when it can take it); text or none.
    // Throws SettingsError when the preference store cannot be loaded.
    QCoro::Task<std::optional<QString>> getApiKey();
    // Stores it in the credential store (never in the preference store) and removes a key an
    // earlier version left there; apiKeyKept() tells where it ended up.
    void setApiKey(const QString &key);
    QCoro::Task<std::optional<QString>> getSavePath();
    void setSavePath(const QString &path);
    // Stores Downloads + separator + "quillbyOutput" when no non-empty folder is stored.
    // Never throws; callers need not wait for it.
    QCoro::Task<> initDefaultSavePath();
    // Whether the path is that default folder: ours, so it is made with any missing parents
    // (a fresh account may have no Downloads yet), where a folder the user chose is made only
    // as its last component. Never throws.
    QCoro::Task<bool> isDefaultSavePath(const QString &path);

signals:
    // A setting was given a new text (already in its canonical form).
    void changed(const Setting &setting, const QString &text);
    // A preference write did not reach the file: why, in plain words. Memory keeps the new
    // value for this session.
    void writeFailed(const QString &why);
    // Where the key written, or the earlier version's key found, is kept now.
    void apiKeyKept(SettingStore::KeyPlace place);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
