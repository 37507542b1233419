// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

class FolderWatcher;

// Folder watchers on a thread of their own, so that their scans (a big folder's first one,
// the rescan after the kernel's queue overflowed, a folder made again) never hold up the
// event loop of the thread that owns this object. One FolderWatcher per folder, each with its
// own outputs left out. What they tell is emitted on the watchers' thread, so it reaches a
// receiver on another thread queued.
class WatchThread : public QObject
{
    Q_OBJECT
public:
    explicit WatchThread(QObject *parent = nullptr);
    // Stops any scan under way, closes the watchers and ends the thread.
    ~WatchThread() override;

    // Starts watching folder (absolute and clean, as the signals name it), leaving out the
    // names with skippedSuffix before their extension and the files in excludedFolders. A
    // folder that does not exist is waited for. Answered by watching or watchFailed.
    void watch(const QString &folder, const QString &skippedSuffix, const QStringList &excludedFolders);
    // Stops watching folder; nothing more is told of it.
    void unwatch(const QString &folder);
    // A file this program has just written: not told unless it changes after now.
    void noteWritten(const QString &file);

    // The folder name every signal uses for a given path.
    static QString folderKey(const QString &path);

signals:
    // The folder was scanned and is watched (folderLost follows at once when it is missing).
    void watching(const QString &folder);
    void watchFailed(const QString &folder, const QString &why);
    // New or changed pictures under folder that have settled, in path order.
    void filesReady(const QString &folder, const QStringList &files);
    // The folder went away (it is waited for) or came back.
    void folderLost(const QString &folder);
    void folderBack(const QString &folder);

private:
    void startWatcher(const QString &folder, const QString &skippedSuffix, const QStringList &excludedFolders);
    void stopWatcher(const QString &folder);

    QThread m_thread;
    QObject *m_home; // lives on m_thread; the watchers are its children
    // Touched on m_thread, and read under the lock by the destructor to abandon scans.
    QMutex m_lock;
    QHash<QString, FolderWatcher *> m_watchers;
    std::atomic_bool m_closing{false};
};
