// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Byte counts in the views' words, by the same rule as everywhere else (ByteSize).
class ByteSizes : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit ByteSizes(QObject *parent = nullptr);

    // "812 B", "12.3 KB", "1.0 MB".
    Q_INVOKABLE QString text(qint64 bytes) const;
};
