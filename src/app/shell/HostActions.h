// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Hands a web address or a folder to the host system (browser, file manager). Nothing waits
// for the launched program and its failures are not shown to the user.
class HostActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // False skips the real launch; opened() is still emitted. Starts false when the
    // environment has QUILLBY_NO_HOST_ACTIONS=1 (test runs), true otherwise.
    Q_PROPERTY(bool launchEnabled READ launchEnabled WRITE setLaunchEnabled NOTIFY launchEnabledChanged)
public:
    static HostActions &instance();
    static HostActions *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    Q_INVOKABLE void openUrl(const QString &url);
    Q_INVOKABLE void openFolder(const QString &path);

    // The local path of a folder chooser's answer, with the host's separators, or the empty
    // text when the URL does not name a local file.
    Q_INVOKABLE static QString toLocalPath(const QUrl &url);

    bool launchEnabled() const { return m_launchEnabled; }
    void setLaunchEnabled(bool enabled);

signals:
    // Emitted before the launch, with the address or path exactly as given.
    void opened(const QString &target);
    void launchEnabledChanged();

private:
    explicit HostActions(QObject *parent = nullptr);
    void launch(const QString &argument, const QUrl &url);

    bool m_launchEnabled = true;
};
