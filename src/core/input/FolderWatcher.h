// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <atomic>

class QSocketNotifier;

// Watches folders, with their sub-folders (hidden entries and links to folders left out, as
// the folder walk does), through inotify, and tells of each picture (png/jpg/jpeg/webp) that
// is new or changed once it has stopped changing: no write open on it since its last change,
// and its size and modification time the same over the stable time. It never tells of our
// own temporary files, nor of a file that is as it was when last told or noted as written.
// Deciding whether a told file needs compressing is the caller's (the output index's).
//
// Each folder is scanned when it is added, and again when the kernel's event queue
// overflowed. A watched folder that is removed or moved away is waited for (its nearest
// existing parent is watched) and taken up again, scanned, when it is back.
class FolderWatcher : public QObject
{
    Q_OBJECT
public:
    static constexpr int DefaultStableMs = 1000;

    explicit FolderWatcher(QObject *parent = nullptr);
    ~FolderWatcher() override;

    // Starts watching folder (made absolute and clean) and scans it. False, with *error set,
    // when it is not a folder or inotify cannot be had; adding one twice is a no-op. With
    // waitIfMissing a folder that does not exist is waited for like one that went away
    // (folderLost is told now, folderBack when it is made).
    bool addFolder(const QString &folder, QString *error, bool waitIfMissing = false);
    QStringList folders() const { return m_roots; }
    // Stops everything; nothing is told after this.
    void close();
    // From any thread: a scan under way stops early and nothing more is told; close() (on
    // the watcher's own thread) still follows.
    void abandon() { m_abandoned.store(true); }

    // How long a file must be left alone before it is told.
    int stableMs() const { return m_stableMs; }
    void setStableMs(int ms);
    // Names that carry this suffix before their extension ("a.min.png") are not told: they
    // are the outputs written next to their originals. Empty: none left out.
    void setSkippedSuffix(const QString &suffix) { m_skippedSuffix = suffix; }
    // Files in these folders (and below) are never told: an output folder inside a watched one.
    void setExcludedFolders(const QStringList &folders);
    // A file this program has just written: not told unless it changes after now.
    void noteWritten(const QString &file);

    // Files waiting to settle.
    int pendingCount() const { return int(m_pending.size()); }

signals:
    // New or changed pictures that have settled, in path order; roots.at(i) is the watched
    // folder that files.at(i) is under.
    void filesReady(const QStringList &files, const QStringList &roots);
    // A watched folder went away (it is waited for) or came back.
    void folderLost(const QString &folder);
    void folderBack(const QString &folder);

private:
    struct Stamp
    {
        qint64 size = -1;
        qint64 mtimeNs = 0;
        quint64 inode = 0;
        bool operator==(const Stamp &other) const = default;
    };
    struct Pending
    {
        QString root;
        qint64 dueMs = 0;
        bool writing = false;  // modified since its last close-after-write
        bool stamped = false;  // stamp is the file as of its last event
        Stamp stamp;
    };

    void readEvents();
    void handleEvent(int wd, quint32 mask, const QString &name);
    // Watches dir and every folder below it, and queues their pictures.
    void addTree(const QString &dir, const QString &root);
    // Forgets dir and everything below it; watches are removed when removeWatches.
    void dropTree(const QString &dir, bool removeWatches);
    int addWatch(const QString &dir);
    void rootLost(const QString &root);
    // Takes up the watched folders that are back; watches the nearest parent of the others.
    void retryDetached();
    void rescan();
    void queue(const QString &file, const QString &root, bool writing, bool stampNow);
    void forget(const QString &file);
    void settle();
    bool wanted(const QString &file) const;
    static bool stampOf(const QString &file, Stamp *stamp);

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    int m_stableMs = DefaultStableMs;
    QString m_skippedSuffix;
    QStringList m_excluded;
    QStringList m_roots;
    QSet<QString> m_detached;                  // roots that are gone for now
    QHash<int, QString> m_dirOfWatch;          // every watch: the folder it is on
    QHash<QString, int> m_treeWatch;           // watched folders (and those below): their watch
    QHash<QString, QString> m_treeRoot;        // the same folders: the root they are under
    QSet<int> m_parentWatches;                 // watches on the parents of detached roots only
    QHash<QString, Pending> m_pending;
    QHash<QString, Stamp> m_told;              // as each file was when told (or written by us)
    QTimer m_tick;
    QElapsedTimer m_clock;
    std::atomic_bool m_abandoned{false};
};
