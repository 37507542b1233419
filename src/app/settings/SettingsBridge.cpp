// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsBridge.h"

#include "AppEnvironment.h"
#include "Console.h"
#include "OutputOptions.h"
#include "Toaster.h"
#include "TinyServiceClient.h"

#include <QCoreApplication>
#include <QPointer>

#include <exception>

namespace {

// A read that cannot answer counts as nothing stored; the view shows the default.
QCoro::Task<std::optional<QString>> readOrNone(SettingStore &store, const Setting &setting)
{
    try {
        // Awaited inside the try, so that a failure of the read is thrown here and not in the
        // caller.
        co_return co_await store.storedText(setting);
    } catch (const std::exception &e) {
        Console::line(QStringLiteral("settings unavailable: ") + QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
}

// What QML shows for nothing stored: the default, else empty.
QVariant shownDefault(const Setting &setting)
{
    return setting.toVariant(setting.defaultText().value_or(QString()));
}

} // namespace

SettingsBridge::SettingsBridge(QObject *parent)
    : SettingsBridge(SettingStore::instance(), parent)
{
}

// Passing `this` to QQmlPropertyMap makes this class's own properties, signals and methods visible
// to QML beside the map's keys.
SettingsBridge::SettingsBridge(SettingStore &store, QObject *parent)
    : QQmlPropertyMap(this, parent)
    , m_store(store)
{
    // Every user setting gets its key before anything is read, so QML bindings find a value from
    // the start.
    for (const Setting *setting : Setting::all()) {
        if (setting->isUserSetting())
            insert(setting->name(), shownDefault(*setting));
    }
    connect(&m_store, &SettingStore::writeFailed, this, &SettingsBridge::writeFailed);
    connect(&m_store, &SettingStore::apiKeyKept, this, &SettingsBridge::keyKept);
    // Another writer (a controller, "Compress on this computer") shows here too.
    connect(&m_store, &SettingStore::changed, this, [this](const Setting &setting, const QString &text) {
        // Settings that are not the user's have no key in the map; showing them would add one.
        if (!setting.isUserSetting())
            return;
        show(setting.name(), setting.toVariant(text));
    });
}

void SettingsBridge::load()
{
    // The stored values are read once: calls during the read or after it do nothing.
    if (m_loading || m_loaded)
        return;
    m_loading = true;
    loadAll();
}

QCoro::Task<> SettingsBridge::loadAll()
{
    // The bridge may be deleted while a read is awaited. This guard lives in the coroutine's own
    // frame, so it can be tested before any member is touched again.
    QPointer<SettingsBridge> self(this);
    // Everything is read first and shown afterwards in a loop that does not wait, so the check of
    // m_written below also sees settings written while later reads were still running.
    QList<std::pair<const Setting *, std::optional<QString>>> read;
    for (const Setting *setting : Setting::all()) {
        if (setting->isUserSetting())
            read.append({setting, co_await readOrNone(m_store, *setting)});
        if (!self)
            co_return;
    }
    for (const auto &[setting, text] : std::as_const(read)) {
        // A value set during the read is newer than the one read and must not be replaced by it.
        if (m_written.contains(setting->name()))
            continue;
        // A stored text the setting does not take (a newer version's) shows the default.
        const std::optional<QString> known = text ? setting->canonical(*text, nullptr) : std::nullopt;
        // Nothing stored is not the same as empty text for a folder or the key: both show empty.
        show(setting->name(), known ? setting->toVariant(*known) : shownDefault(*setting));
    }
    // Both flags change before the signal, so its handlers find the load finished.
    m_loading = false;
    m_loaded = true;
    emit loadedChanged();
}

void SettingsBridge::initDefaultSavePath()
{
    reloadSavePath();
}

QCoro::Task<> SettingsBridge::reloadSavePath()
{
    QPointer<SettingsBridge> self(this);
    // Waits for the store to finish with the default path before reading, so the read sees its
    // result.
    co_await m_store.initDefaultSavePath();
    const std::optional<QString> savePath = co_await readOrNone(m_store, Settings::savePath);
    // A path the user has set meanwhile wins, and a failed or empty read leaves what is shown.
    // `self` is tested first because m_written belongs to the bridge.
    if (!self || m_written.contains(Settings::savePath.name()) || !savePath)
        co_return;
    show(Settings::savePath.name(), *savePath);
}

bool SettingsBridge::needsBackground(const QString &convert) const
{
    QString ignored;
    const std::optional<OutputOptions::Convert> value = OutputOptions::parseConvert(convert, &ignored);
    // Text that is not a known conversion needs no background.
    return value && OutputOptions::needsBackground(*value);
}

// False means the name is unknown, not a user setting, or the value was refused, and nothing was
// stored. True means the store was given the text; a failure to write it is told later through
// writeFailed().
bool SettingsBridge::set(const QString &name, const QVariant &input)
{
    const Setting *setting = Setting::find(name);
    if (!setting || !setting->isUserSetting())
        return false;
    const std::optional<QString> text = setting->fromVariant(input);
    if (!text)
        return false;
    // Keeps a read still under way in loadAll() or reloadSavePath() from putting the older value
    // back.
    m_written.insert(name);
    // Written through even when it looks unchanged: before the load, the store may differ.
    m_store.setText(*setting, *text);
    // Comes after setText(), because checkKey() later compares its key with the one shown.
    if (setting == &Settings::apiKey)
        checkKey(*text);
    return true;
}

// QQmlPropertyMap calls this when QML assigns to a key and keeps what it returns as the value.
// Returning the current value therefore undoes a refused assignment.
QVariant SettingsBridge::updateValue(const QString &key, const QVariant &input)
{
    const Setting *setting = Setting::find(key);
    const std::optional<QString> text = setting ? setting->fromVariant(input) : std::nullopt;
    if (!text)
        return value(key);
    m_written.insert(key);
    m_store.setText(*setting, *text);
    if (setting == &Settings::apiKey)
        checkKey(*text);
    // The store's changed() has shown it already.
    return setting->toVariant(*text);
}

void SettingsBridge::show(const QString &name, const QVariant &shown)
{
    // An unchanged value sends no signal, so a value that comes back from the store after being
    // shown causes no second round.
    if (value(name) == shown)
        return;
    insert(name, shown);
    emit shownChanged(name);
}

// The key is taken by value: a reference could dangle once the coroutine waits for the network.
QCoro::Task<> SettingsBridge::checkKey(QString key)
{
    if (key.isEmpty()) {
        // Clears the result of an earlier key. A check still running for that key finds it no
        // longer shown and drops its answer.
        setKeyCheck(KeyNotChecked, QString());
        co_return;
    }
    QPointer<SettingsBridge> self(this);
    setKeyCheck(KeyChecking, tr("Checking the key…"));
    const TinyServiceClient client(m_store, AppEnvironment::current());
    const TinyServiceClient::KeyCheck check = co_await client.checkKey(key);
    // A later key has its own check coming.
    if (!self || value(Settings::apiKey.name()).toString() != key)
        co_return;
    // Tests whether there is a count, not its size, so a count of 0 is shown too.
    const QString count = check.compressionCount
        ? tr(" (%n compressions this month)", "", int(*check.compressionCount)) : QString();
    // Each of these results replaces KeyChecking, so the view does not stay at "Checking the
    // key…". Only the two that confirm the key add the count.
    switch (check.result) {
    case TinyServiceClient::KeyCheck::Result::Valid:
        setKeyCheck(KeyValid, tr("Key valid") + count);
        break;
    case TinyServiceClient::KeyCheck::Result::LimitReached:
        setKeyCheck(KeyLimitReached, tr("Key valid, monthly limit reached") + count);
        break;
    case TinyServiceClient::KeyCheck::Result::Refused:
        setKeyCheck(KeyRefused, tr("Wrong key: TinyPNG does not know it. Copy it again from your TinyPNG account."));
        break;
    case TinyServiceClient::KeyCheck::Result::Unreachable:
        setKeyCheck(KeyOffline, tr("Not checked: TinyPNG cannot be reached (no network?). It is checked again with the first upload."));
        break;
    case TinyServiceClient::KeyCheck::Result::Unknown:
        setKeyCheck(KeyUnknown, tr("Not checked: TinyPNG gave no clear answer. It is checked again with the first upload."));
        break;
    }
}

void SettingsBridge::setKeyCheck(KeyCheck check, const QString &text)
{
    // Both are compared, since the same result can come with a different count in its text.
    if (check == m_keyCheck && text == m_keyCheckText)
        return;
    m_keyCheck = check;
    m_keyCheckText = text;
    emit keyCheckChanged();
}

void SettingsBridge::keyKept(SettingStore::KeyPlace place)
{
    QString text;
    switch (place) {
    case SettingStore::KeyPlace::Keyring:
        // The text stays empty, which removes an earlier notice once the keyring holds the key.
        break;
    case SettingStore::KeyPlace::Memory:
        text = tr("No keyring is available: the key is kept until quillby closes");
        // Said once in the window; the sheet keeps saying it beside the field.
        if (!m_toldNoKeyring)
            Toaster::instance().toastMessage(text);
        m_toldNoKeyring = true;
        break;
    case SettingStore::KeyPlace::PreferenceFile:
        text = tr("No keyring is available: your API key stays unprotected in quillby's settings file");
        // Has its own flag, so this notice still appears after the one about keeping the key in
        // memory.
        if (!m_toldUnprotected)
            Toaster::instance().toastMessage(text);
        m_toldUnprotected = true;
        break;
    }
    if (text == m_keyringText)
        return;
    m_keyringText = text;
    emit keyringTextChanged();
}
