// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroQmlTask>

class QQmlEngine;
class QJSEngine;

// Shows a file selected in its folder, in the desktop's file manager: ShowItems of
// org.freedesktop.FileManager1 on the session bus, which Nautilus, Dolphin, Nemo, Caja and
// Thunar answer. Without one (or when it fails) the folder opens the way any folder does
// (HostActions), with nothing selected. Every bus exchange is asynchronous.
class FileManager : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static FileManager *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    explicit FileManager(const QDBusConnection &bus, QObject *parent = nullptr);

    // Completes with true when the file manager took the file, false when its folder was
    // opened instead.
    QCoro::Task<bool> show(QString path);
    // The same for QML.
    Q_INVOKABLE QCoro::QmlTask showItem(const QString &path);

private:
    QDBusConnection m_bus;
};
