// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Numbers in the views' words, as the user's locale writes them (NumberText).
class Numbers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit Numbers(QObject *parent = nullptr);

    // "1,240"
    Q_INVOKABLE QString count(qint64 n) const;
    // "3,456.07" for (3456.07, 2)
    Q_INVOKABLE QString fixed(double value, int decimals) const;
};
