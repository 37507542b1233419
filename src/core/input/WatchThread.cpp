// SPDX-License-Identifier: GPL-3.0-or-later
#include "WatchThread.h"

#include "FolderWatcher.h"

#include <QDir>
#include <QFileInfo>

// Runs folder watchers on a private thread through m_home, an object that lives there: the public
// calls post work to it, and the posted work makes, uses and deletes the watchers. Posted calls
// run in order, so a watch followed by an unwatch ends unwatched. The hash of watchers changes on
// that thread only, under the lock; other threads take the lock to abandon a scan, which a posted
// call could not interrupt.
WatchThread::WatchThread(QObject *parent)
    : QObject(parent)
    , m_home(new QObject)
{
    m_thread.setObjectName(QStringLiteral("folder watch"));
    m_home->moveToThread(&m_thread);
    m_thread.start();
}

WatchThread::~WatchThread()
{
    // Set before the lock is taken, so a start still queued returns without making a watcher.
    m_closing.store(true);
    {
        const QMutexLocker lock(&m_lock);
        for (FolderWatcher *watcher : std::as_const(m_watchers))
            watcher->abandon();
    }
    // Made on the thread, so closed there too; the thread ends once they are gone.
    QObject *home = m_home;
    QMetaObject::invokeMethod(home, [this, home] {
        {
            const QMutexLocker lock(&m_lock);
            // Emptied first, because deleting home destroys its children, the watchers.
            m_watchers.clear();
        }
        delete home;
        QThread::currentThread()->quit();
    }, Qt::QueuedConnection);
    // The posted work uses m_lock and m_watchers, so they must outlive the thread.
    m_thread.wait();
}

QString WatchThread::folderKey(const QString &path)
{
    // "/a/b/../c/" becomes "/a/c"; symbolic links are not resolved.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

void WatchThread::watch(const QString &folder, const QString &skippedSuffix, const QStringList &excludedFolders)
{
    const QString key = folderKey(folder);
    QMetaObject::invokeMethod(m_home, [this, key, skippedSuffix, excludedFolders] {
        startWatcher(key, skippedSuffix, excludedFolders);
    }, Qt::QueuedConnection);
}

void WatchThread::unwatch(const QString &folder)
{
    const QString key = folderKey(folder);
    {
        // A scan of it under way stops at once.
        const QMutexLocker lock(&m_lock);
        if (FolderWatcher *watcher = m_watchers.value(key))
            watcher->abandon();
    }
    QMetaObject::invokeMethod(m_home, [this, key] { stopWatcher(key); }, Qt::QueuedConnection);
}

void WatchThread::noteWritten(const QString &file)
{
    QMetaObject::invokeMethod(m_home, [this, file] {
        // No lock is needed to read here: this runs on the one thread that changes the hash.
        for (FolderWatcher *watcher : std::as_const(m_watchers))
            watcher->noteWritten(file);
    }, Qt::QueuedConnection);
}

void WatchThread::startWatcher(const QString &folder, const QString &skippedSuffix, const QStringList &excludedFolders)
{
    // Watching a folder again replaces its watcher, so new settings take effect.
    stopWatcher(folder);
    if (m_closing.load())
        return;
    auto *watcher = new FolderWatcher(m_home);
    watcher->setSkippedSuffix(skippedSuffix);
    watcher->setExcludedFolders(excludedFolders);
    connect(watcher, &FolderWatcher::filesReady, watcher, [this, folder](const QStringList &files) {
        emit filesReady(folder, files);
    });
    connect(watcher, &FolderWatcher::folderLost, watcher, [this, folder] { emit folderLost(folder); });
    connect(watcher, &FolderWatcher::folderBack, watcher, [this, folder] { emit folderBack(folder); });
    {
        // Entered before the scan starts, so that unwatch and the destructor can find the watcher
        // and abandon it.
        const QMutexLocker lock(&m_lock);
        m_watchers.insert(folder, watcher);
    }
    // Told before the scan's own news: a missing folder says so right after.
    bool missing = !QFileInfo(folder).exists();
    if (missing)
        emit watching(folder);
    QString why;
    if (!watcher->addFolder(folder, &why, true)) {
        stopWatcher(folder);
        emit watchFailed(folder, why);
        return;
    }
    if (!missing)
        emit watching(folder);
}

void WatchThread::stopWatcher(const QString &folder)
{
    FolderWatcher *watcher = nullptr;
    {
        const QMutexLocker lock(&m_lock);
        // Once out of the hash, no other thread can reach the watcher, so it can be deleted
        // without the lock.
        watcher = m_watchers.take(folder);
    }
    delete watcher;
}
