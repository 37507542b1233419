// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SettingStore.h"

#include <QQmlPropertyMap>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The user's settings as QML sees them: one property per declared setting (Settings.h), named
// as the setting is ("Settings.engine", "Settings.quality"), which views bind to and assign.
// load() reads them once from the store (loaded tells when); an assignment the setting takes
// changes the property at once and writes it through, one it does not take leaves it as it
// was. A property set before the store answered keeps the value it was given.
//
// The API key is written when it is assigned, which the sheet does when editing ends; each
// key written is checked with the service once, and keyCheck / keyCheckText say how that went
// and keyringText where the key is kept when that is not the keyring.
class SettingsBridge : public QQmlPropertyMap
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Settings)
    QML_SINGLETON
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(KeyCheck keyCheck READ keyCheck NOTIFY keyCheckChanged)
    Q_PROPERTY(QString keyCheckText READ keyCheckText NOTIFY keyCheckChanged)
    Q_PROPERTY(QString keyringText READ keyringText NOTIFY keyringTextChanged)
public:
    // What the service says of the key written last.
    enum KeyCheck { KeyNotChecked, KeyChecking, KeyValid, KeyLimitReached, KeyRefused, KeyOffline, KeyUnknown };
    Q_ENUM(KeyCheck)

    explicit SettingsBridge(QObject *parent = nullptr);
    // Over another store (a test's).
    explicit SettingsBridge(SettingStore &store, QObject *parent = nullptr);

    // Reads every setting from the store, once; later calls do nothing.
    Q_INVOKABLE void load();
    // Stores the default output folder when none is stored, then shows it; nothing waits.
    Q_INVOKABLE void initDefaultSavePath();
    // Whether a convert of that name ("jpeg") goes to a type without transparency, so that the
    // sheet asks for the background.
    Q_INVOKABLE bool needsBackground(const QString &convert) const;

    bool loaded() const { return m_loaded; }
    KeyCheck keyCheck() const { return m_keyCheck; }
    QString keyCheckText() const { return m_keyCheckText; }
    QString keyringText() const { return m_keyringText; }

    // C++'s way to assign, as QML does: false, and nothing changed, for a value the setting
    // does not take.
    bool set(const QString &name, const QVariant &value);

signals:
    void loadedChanged();
    // The property of that name shows a new value (valueChanged is QML's writes only).
    void shownChanged(const QString &name);
    void keyCheckChanged();
    void keyringTextChanged();
    // A setting could not be saved: why, in plain words (it stays for this session).
    void writeFailed(const QString &why);

protected:
    QVariant updateValue(const QString &key, const QVariant &input) override;

private:
    // Shows a value and tells shownChanged.
    void show(const QString &name, const QVariant &shown);
    QCoro::Task<> loadAll();
    QCoro::Task<> reloadSavePath();
    QCoro::Task<> checkKey(QString key);
    void keyKept(SettingStore::KeyPlace place);
    void setKeyCheck(KeyCheck check, const QString &text);

    SettingStore &m_store;
    // Which settings were set here: a load answering later leaves them as they are.
    QSet<QString> m_written;
    bool m_loading = false;
    bool m_loaded = false;
    KeyCheck m_keyCheck = KeyNotChecked;
    QString m_keyCheckText;
    QString m_keyringText;
    bool m_toldNoKeyring = false;
    bool m_toldUnprotected = false;
};
