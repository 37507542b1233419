// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>

class BatchProgress;

// The running batch on the task bar or dock: the com.canonical.Unity.LauncherEntry signal that
// Plasma's task manager and the common GNOME docks read, for the app's desktop entry. While a
// batch runs its progress bar shows how far it is and its badge how many files are left; when it
// ends both go. A signal needs no one to listen: without a dock it goes nowhere.
class LauncherEntry : public QObject
{
    Q_OBJECT
public:
    // The entry the signal speaks of: the app's desktop file.
    static constexpr const char *AppUri = "application://io.github.quillby.Quillby.desktop";
    static constexpr const char *ObjectPath = "/io/github/quillby/Quillby/LauncherEntry";

    LauncherEntry(const BatchProgress &progress, const QDBusConnection &bus, QObject *parent = nullptr);

private:
    void update();

    const BatchProgress &m_progress;
    QDBusConnection m_bus;
    bool m_shown = false;
};
