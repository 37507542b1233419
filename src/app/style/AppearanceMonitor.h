// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QString>

class QDBusPendingCallWatcher;
class QDBusVariant;

// Decides whether the app is dark: the user's "Appearance" setting ("system", "light" or
// "dark"), and for "system" the desktop's colour scheme as the XDG desktop portal tells it
// (org.freedesktop.portal.Settings, "org.freedesktop.appearance" / "color-scheme"), followed
// through SettingChanged. Every bus exchange is asynchronous: until the portal answers, and
// without one, the desktop counts as having no preference, which is light.
class AppearanceMonitor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString appearance READ appearance WRITE setAppearance NOTIFY appearanceChanged)
    Q_PROPERTY(ColorScheme colorScheme READ colorScheme NOTIFY colorSchemeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
public:
    // The portal's values.
    enum ColorScheme { NoPreference = 0, PreferDark = 1, PreferLight = 2 };
    Q_ENUM(ColorScheme)

    // The appearances a user can choose, "system" (the default) first.
    static const QStringList &names();

    explicit AppearanceMonitor(QObject *parent = nullptr);
    explicit AppearanceMonitor(const QDBusConnection &bus, QObject *parent = nullptr);

    QString appearance() const { return m_appearance; }
    // A text that names no appearance counts as "system".
    void setAppearance(const QString &appearance);
    ColorScheme colorScheme() const { return m_colorScheme; }
    bool dark() const;

signals:
    void appearanceChanged();
    void colorSchemeChanged();
    void darkChanged();
    // The first question to the portal has its answer, or the portal gave none.
    void desktopAnswered();

private slots:
    void onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value);

private:
    void ask(const QString &method);
    void onAnswer(QDBusPendingCallWatcher *call, const QString &method);
    void takeScheme(const QVariant &value);
    void finishAsking();

    QDBusConnection m_bus;
    QString m_appearance;
    ColorScheme m_colorScheme = NoPreference;
    bool m_asking = false;
    // A change announced while the first answer was on its way is newer than that answer.
    bool m_changeSeen = false;
};
