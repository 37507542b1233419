// SPDX-License-Identifier: GPL-3.0-or-later
#include "LauncherEntry.h"

#include "BatchProgress.h"

#include <QDBusMessage>
#include <QVariantMap>

// Turns changes in the batch's progress into D-Bus signals for docks. update() reads the state
// afresh each time, and m_shown keeps whether a batch was running at the last update, so the end
// of a batch gives one hiding signal and later idle changes give none.
LauncherEntry::LauncherEntry(const BatchProgress &progress, const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_progress(progress)
    , m_bus(bus)
{
    connect(&progress, &BatchProgress::changed, this, &LauncherEntry::update);
}

void LauncherEntry::update()
{
    const bool running = m_progress.running();
    // Nothing to take away between batches.
    if (!running && !m_shown)
        return;
    m_shown = running;
    QVariantMap properties{
        {QStringLiteral("progress-visible"), running},
        {QStringLiteral("count-visible"), running},
    };
    if (running) {
        properties.insert(QStringLiteral("progress"), m_progress.fraction());
        // With 10 files and 4 done the badge shows 6, sent as a 64-bit integer.
        properties.insert(QStringLiteral("count"), qint64(m_progress.total() - m_progress.done()));
    }
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(ObjectPath),
                                                     QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                                     QStringLiteral("Update"));
    signal << QString::fromLatin1(AppUri) << properties;
    if (m_bus.isConnected())
        m_bus.send(signal);
}
