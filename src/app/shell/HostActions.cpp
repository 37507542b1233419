// SPDX-License-Identifier: GPL-3.0-or-later
#include "HostActions.h"

#include <QDesktopServices>
#include <QDir>
#include <QJSEngine>
#include <QProcess>

// Passes addresses and folders to the host's opener through one object shared by C++ and QML. Both
// open methods emit opened() first, then call launch(), the one place that checks the switch and
// picks the platform's way. With launching off, listeners still learn what would have been opened.
HostActions::HostActions(QObject *parent)
    : QObject(parent)
    , m_launchEnabled(qgetenv("QUILLBY_NO_HOST_ACTIONS") != "1")
{
}

HostActions &HostActions::instance()
{
    static HostActions *const actions = new HostActions;
    return *actions;
}

HostActions *HostActions::create(QQmlEngine *, QJSEngine *)
{
    HostActions *actions = &instance();
    // Without this the QML engine would take ownership and could delete the object that instance()
    // still hands out.
    QJSEngine::setObjectOwnership(actions, QJSEngine::CppOwnership);
    return actions;
}

void HostActions::setLaunchEnabled(bool enabled)
{
    if (m_launchEnabled == enabled)
        return;
    m_launchEnabled = enabled;
    emit launchEnabledChanged();
}

void HostActions::openUrl(const QString &url)
{
    emit opened(url);
    launch(url, QUrl(url));
}

void HostActions::openFolder(const QString &path)
{
    emit opened(path);
    launch(path, QUrl::fromLocalFile(path));
}

// Takes both forms because macOS and Windows pass on the text, other platforms the URL.
void HostActions::launch([[maybe_unused]] const QString &argument, [[maybe_unused]] const QUrl &url)
{
    if (!m_launchEnabled)
        return;
#if defined(Q_OS_MACOS)
    QProcess::startDetached(QStringLiteral("open"), {argument});
#elif defined(Q_OS_WIN)
    QProcess::startDetached(QStringLiteral("explorer"), {argument});
#else
    // xdg-open on Linux desktops; it returns at once and its outcome is ignored.
    QDesktopServices::openUrl(url);
#endif
}

QString HostActions::toLocalPath(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    return QDir::toNativeSeparators(url.toLocalFile());
}
