// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// What a row may offer in each status, by the status's name as the rows carry it; the core's
// hasOutput decides. (Whether Retry can help depends on the failure too: the rows' canRetry.)
class TaskStates : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit TaskStates(QObject *parent = nullptr);

    // Ended with an output (compressed or skipped): it can be compared with its original.
    Q_INVOKABLE bool hasOutput(const QString &status) const;
};
