// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TaskOutcome.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

class QDBusMessage;

// Tells the desktop that a batch ended while the user looked elsewhere: one notification
// through org.freedesktop.Notifications on the session bus, whose click (or "Open folder")
// opens the output folder. Every bus exchange is asynchronous; without a bus or a
// notification service it does nothing and says nothing.
class BatchNotifier : public QObject
{
    Q_OBJECT
public:
    explicit BatchNotifier(QObject *parent = nullptr);
    explicit BatchNotifier(const QDBusConnection &bus, QObject *parent = nullptr);

    // Notifies when the batch had more than one file and the window is not the active one.
    // Completes with the id the service gave the notification, or 0 when none was shown.
    QCoro::Task<uint> batchFinished(BatchSummary summary, QString outputFolder, bool windowActive);

    // The notification's words, e.g. "Saved 41.2 MB on 312 images" and "12 failed".
    static QString summaryText(const BatchSummary &summary);
    static QString bodyText(const BatchSummary &summary);

private slots:
    void onActionInvoked(uint id, const QString &actionKey, const QDBusMessage &message);
    void onNotificationClosed(uint id, uint reason, const QDBusMessage &message);

private:
    void listenForAnswers();

    struct Shown
    {
        QString folder;
        QString sender; // the service's unique bus name; ids are only unique per service
    };

    QDBusConnection m_bus;
    bool m_listening = false;
    QHash<uint, Shown> m_shown;
};
