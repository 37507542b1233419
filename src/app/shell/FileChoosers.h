// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <optional>

class QQmlEngine;
class QJSEngine;

// What the file and folder choosers share: whether the desktop's own dialogs can be had through
// the XDG desktop portal (org.freedesktop.portal.FileChooser, which Qt's portal platform theme
// talks to; folders need its version 3), else Qt's own; the pictures' filter; and the folder a
// chooser starts in: the last one a chooser was accepted in while it still exists, else the
// user's Pictures folder (XDG user dirs), else home. The last folder is kept in the preference
// file (Settings::lastFolder). Every bus exchange is asynchronous.
class FileChoosers : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool portalFiles READ portalFiles NOTIFY portalChanged)
    Q_PROPERTY(bool portalFolders READ portalFolders NOTIFY portalChanged)
    Q_PROPERTY(QUrl startFolder READ startFolder NOTIFY startFolderChanged)
    // The portal and the stored last folder are known: a chooser opened now is the right kind
    // and starts in the right place.
    Q_PROPERTY(bool known READ known NOTIFY knownChanged)
public:

    static FileChoosers *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    explicit FileChoosers(const QDBusConnection &bus, QObject *parent = nullptr);

    bool portalFiles() const { return m_portalVersion.value_or(0) >= 1; }
    bool portalFolders() const { return m_portalVersion.value_or(0) >= 3; }
    QUrl startFolder() const;
    bool known() const { return m_known; }

    // Asks the bus and the preference file, once; known follows.
    Q_INVOKABLE void ask();
    // "PNG, JPEG and WebP pictures (*.png *.PNG …)", then all files. Both cases of each
    // ending: Qt's own chooser and the portal's match names case by case.
    Q_INVOKABLE QStringList pictureFilters() const;
    // "*.png", "*.jpg", "*.jpeg", "*.webp": for a chooser that matches without case.
    Q_INVOKABLE QStringList picturePatterns() const;
    // A chooser was accepted with this folder, or with files in it: the next one starts there.
    Q_INVOKABLE void chose(const QUrl &folderOrFile);

    // The user's Pictures folder when it exists, else home.
    static QString picturesFolder();

signals:
    void portalChanged();
    void startFolderChanged();
    void knownChanged();

private:
    QCoro::Task<> learn();
    QCoro::Task<std::optional<uint>> askPortal();

    QDBusConnection m_bus;
    std::optional<uint> m_portalVersion; // none: no portal, or not asked yet
    QString m_lastFolder;
    bool m_known = false;
    std::optional<QCoro::Task<>> m_learning;
};
