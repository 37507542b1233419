// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppearanceMonitor.h"

#include "Settings.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QTimer>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");
const QString systemAppearance = QStringLiteral("system");

QString knownAppearance(const QString &appearance)
{
    return AppearanceMonitor::names().contains(appearance) ? appearance : systemAppearance;
}

// Read (older portals) wraps the value in one more variant than ReadOne and SettingChanged.
QVariant unwrapped(QVariant value)
{
    while (value.metaType() == QMetaType::fromType<QDBusVariant>())
        value = value.value<QDBusVariant>().variant();
    return value;
}

} // namespace

const QStringList &AppearanceMonitor::names()
{
    static const QStringList all = [] {
        QStringList names;
        for (const Setting::Choice &choice : Settings::appearance.choices())
            names << choice.value;
        return names;
    }();
    return all;
}

AppearanceMonitor::AppearanceMonitor(QObject *parent)
    : AppearanceMonitor(QDBusConnection::sessionBus(), parent)
{
}

AppearanceMonitor::AppearanceMonitor(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
    , m_appearance(systemAppearance)
{
    m_asking = true;
    if (!m_bus.isConnected()) {
        // Said after the constructor, like an answer from the bus would be.
        QTimer::singleShot(0, this, &AppearanceMonitor::finishAsking);
        return;
    }
    // Qt finds the slot's argument types by name, and QDBusVariant has none until registered:
    // without this the connection fails when nothing else in the process used one yet.
    qRegisterMetaType<QDBusVariant>();
    // From any sender: naming the service would make Qt ask the bus for its owner and wait.
    m_bus.connect(QString(), portalPath, settingsInterface, QStringLiteral("SettingChanged"), {appearanceNamespace},
                  QString(), this, SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    ask(QStringLiteral("ReadOne"));
}

void AppearanceMonitor::setAppearance(const QString &appearance)
{
    const QString known = knownAppearance(appearance);
    if (known == m_appearance)
        return;
    const bool wasDark = dark();
    m_appearance = known;
    emit appearanceChanged();
    if (dark() != wasDark)
        emit darkChanged();
}

bool AppearanceMonitor::dark() const
{
    if (m_appearance == systemAppearance)
        return m_colorScheme == PreferDark;
    return m_appearance == QLatin1String("dark");
}

void AppearanceMonitor::ask(const QString &method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, method);
    call << appearanceNamespace << colorSchemeKey;
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher *call) { onAnswer(call, method); });
}

void AppearanceMonitor::onAnswer(QDBusPendingCallWatcher *call, const QString &method)
{
    call->deleteLater();
    const QDBusMessage reply = call->reply();
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // Portals before ReadOne have only Read.
        if (method == QLatin1String("ReadOne") && reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.UnknownMethod")) {
            ask(QStringLiteral("Read"));
            return;
        }
        finishAsking();
        return;
    }
    if (!m_changeSeen && !reply.arguments().isEmpty())
        takeScheme(reply.arguments().constFirst());
    finishAsking();
}

void AppearanceMonitor::onSettingChanged(const QString &nameSpace, const QString &key, const QDBusVariant &value)
{
    if (nameSpace != appearanceNamespace || key != colorSchemeKey)
        return;
    if (m_asking)
        m_changeSeen = true;
    takeScheme(QVariant::fromValue(value));
}

void AppearanceMonitor::takeScheme(const QVariant &value)
{
    const QVariant number = unwrapped(value);
    const bool integral = number.typeId() == QMetaType::UInt || number.typeId() == QMetaType::Int;
    const uint n = integral ? number.toUInt() : 0;
    // Values a later portal may add count as no preference.
    const ColorScheme scheme = n <= PreferLight ? ColorScheme(n) : NoPreference;
    if (scheme == m_colorScheme)
        return;
    const bool wasDark = dark();
    m_colorScheme = scheme;
    emit colorSchemeChanged();
    if (dark() != wasDark)
        emit darkChanged();
}

void AppearanceMonitor::finishAsking()
{
    if (!m_asking)
        return;
    m_asking = false;
    emit desktopAnswered();
}
