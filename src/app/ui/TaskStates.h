// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a row may offer in each status, by the status's name as the rows carry it; the core's
// hasFailed and hasOutput decide.
class TaskStates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit TaskStates(QObject *parent = nullptr);

    // Failed or stopped: it can run again.
    Q_INVOKABLE bool canRetry(const QString &status) const;
    // Ended with an output (compressed or skipped): it can be compared with its original.
    Q_INVOKABLE bool hasOutput(const QString &status) const;
};
