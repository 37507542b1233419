// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderWatcher.h"

#include "Console.h"
#include "InputCollector.h"
#include "OutputFile.h"
#include "Posix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Folders only; a link to a folder is never followed into (IN_DONT_FOLLOW), so the watch stays
// the tree the folder walk sees. Access and attribute changes are not news.
constexpr quint32 WatchMask = IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE
    | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_DONT_FOLLOW | IN_EXCL_UNLINK;

QString clean(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool isUnder(const QString &path, const QString &folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'))
        || (folder == QLatin1String("/") && path.startsWith(folder));
}

QString fileNameOf(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace

FolderWatcher::FolderWatcher(QObject *parent)
    : QObject(parent)
{
    m_clock.start();
    connect(&m_tick, &QTimer::timeout, this, &FolderWatcher::settle);
    setStableMs(DefaultStableMs);
}

FolderWatcher::~FolderWatcher()
{
    close();
}

void FolderWatcher::setStableMs(int ms)
{
    m_stableMs = std::max(ms, 1);
    // Checked a few times per stable time, so a file is told at most a quarter late.
    m_tick.setInterval(std::clamp(m_stableMs / 4, 10, 250));
}

void FolderWatcher::setExcludedFolders(const QStringList &folders)
{
    m_excluded.clear();
    for (const QString &folder : folders)
        m_excluded << clean(folder);
}

bool FolderWatcher::addFolder(const QString &folder, QString *error, bool waitIfMissing)
{
    const QString root = clean(folder);
    const QFileInfo info(root);
    if (!info.exists() && !waitIfMissing) {
        *error = tr("no such folder");
        return false;
    }
    if (info.exists() && !info.isDir()) {
        *error = tr("not a folder");
        return false;
    }
    if (m_fd < 0) {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd < 0) {
            *error = tr("cannot watch folders: %1").arg(Posix::errnoText(errno));
            return false;
        }
        m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &FolderWatcher::readEvents);
    }
    if (m_roots.contains(root))
        return true;
    if (!info.exists()) {
        m_roots << root;
        m_detached.insert(root);
        Console::line(QStringLiteral("watched folder missing, waiting for it: ") + root);
        emit folderLost(root);
        retryDetached();
        return true;
    }
    const int wd = addWatch(root);
    if (wd < 0) {
        *error = tr("cannot watch it: %1").arg(Posix::errnoText(errno));
        return false;
    }
    m_roots << root;
    addTree(root, root);
    return true;
}

void FolderWatcher::close()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_tick.stop();
    m_roots.clear();
    m_detached.clear();
    m_dirOfWatch.clear();
    m_treeWatch.clear();
    m_treeRoot.clear();
    m_parentWatches.clear();
    m_pending.clear();
    m_told.clear();
}

void FolderWatcher::noteWritten(const QString &file)
{
    Stamp stamp;
    if (stampOf(file, &stamp))
        m_told.insert(clean(file), stamp);
}

int FolderWatcher::addWatch(const QString &dir)
{
    const int wd = ::inotify_add_watch(m_fd, QFile::encodeName(dir).constData(), WatchMask);
    if (wd < 0) {
        const int saved = errno;
        Console::line(QStringLiteral("cannot watch ") + dir + QStringLiteral(": ")
                      + Posix::errnoText(saved));
        errno = saved;
        return -1;
    }
    m_dirOfWatch.insert(wd, dir);
    return wd;
}

void FolderWatcher::addTree(const QString &dir, const QString &root)
{
    for (const QString &excluded : std::as_const(m_excluded)) {
        if (isUnder(dir, excluded))
            return;
    }
    const int wd = addWatch(dir);
    if (wd < 0)
        return;
    m_treeWatch.insert(dir, wd);
    m_treeRoot.insert(dir, root);
    m_parentWatches.remove(wd);
    // Listed after the watch is on, so a file that arrives meanwhile is seen one way or the
    // other (both is harmless: it is queued once).
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (m_abandoned.load(std::memory_order_relaxed))
            return;
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        if (entry.isDir()) {
            if (!entry.isSymLink())
                addTree(entry.absoluteFilePath(), root);
        } else {
            queue(entry.absoluteFilePath(), root, false, true);
        }
    }
}

void FolderWatcher::dropTree(const QString &dir, bool removeWatches)
{
    for (auto it = m_treeWatch.begin(); it != m_treeWatch.end();) {
        if (!isUnder(it.key(), dir)) {
            ++it;
            continue;
        }
        // The watch's own IN_IGNORED removes it from m_dirOfWatch; until then its late events
        // find no tree folder and are dropped.
        if (removeWatches)
            ::inotify_rm_watch(m_fd, it.value());
        m_treeRoot.remove(it.key());
        it = m_treeWatch.erase(it);
    }
    for (auto it = m_pending.begin(); it != m_pending.end();)
        it = isUnder(it.key(), dir) ? m_pending.erase(it) : std::next(it);
    for (auto it = m_told.begin(); it != m_told.end();)
        it = isUnder(it.key(), dir) ? m_told.erase(it) : std::next(it);
}

void FolderWatcher::rootLost(const QString &root)
{
    if (m_detached.contains(root))
        return;
    Console::line(QStringLiteral("watched folder gone, waiting for it: ") + root);
    dropTree(root, true);
    // A root inside another root's tree is still that tree's folder, and comes back with it.
    m_detached.insert(root);
    emit folderLost(root);
    retryDetached();
}

void FolderWatcher::retryDetached()
{
    for (const QString &root : QSet<QString>(m_detached)) {
        // Watch the nearest parent, then look again: a folder made in between is not missed.
        QString watched;
        for (;;) {
            if (QFileInfo(root).isDir()) {
                m_detached.remove(root);
                Console::line(QStringLiteral("watched folder back: ") + root);
                addTree(root, root);
                emit folderBack(root);
                break;
            }
            QString parent = QFileInfo(root).absolutePath();
            while (parent != QLatin1String("/") && !QFileInfo(parent).isDir())
                parent = QFileInfo(parent).absolutePath();
            if (parent == watched)
                break; // what is made in it from now on is an event
            const int wd = addWatch(parent);
            if (wd < 0)
                break;
            if (!m_treeWatch.contains(parent))
                m_parentWatches.insert(wd);
            watched = parent;
        }
    }
    if (!m_detached.isEmpty())
        return;
    for (const int wd : std::as_const(m_parentWatches)) {
        if (!m_treeWatch.contains(m_dirOfWatch.value(wd)))
            ::inotify_rm_watch(m_fd, wd);
    }
    m_parentWatches.clear();
}

void FolderWatcher::rescan()
{
    Console::line(QStringLiteral("too many changes at once: scanning the watched folders again"));
    // Folders removed meanwhile may have lost their events with the rest.
    for (const QString &dir : m_treeWatch.keys()) {
        if (m_treeWatch.contains(dir) && !QFileInfo(dir).isDir()) {
            const QString root = m_treeRoot.value(dir);
            if (dir == root)
                rootLost(root);
            else
                dropTree(dir, true);
        }
    }
    // Files already told and unchanged since are not told again.
    for (const QString &root : std::as_const(m_roots)) {
        if (!m_detached.contains(root))
            addTree(root, root);
    }
    retryDetached();
}

void FolderWatcher::readEvents()
{
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + offset);
            const QString name = event->len ? QFile::decodeName(event->name) : QString();
            offset += ssize_t(sizeof(inotify_event)) + event->len;
            handleEvent(event->wd, event->mask, name);
            if (m_fd < 0)
                return; // closed by a slot
        }
    }
}

void FolderWatcher::handleEvent(int wd, quint32 mask, const QString &name)
{
    if (mask & IN_Q_OVERFLOW) {
        rescan();
        return;
    }
    const QString dir = m_dirOfWatch.value(wd);
    const bool inTree = !dir.isEmpty() && m_treeWatch.value(dir, -1) == wd;
    if (mask & IN_IGNORED) {
        m_dirOfWatch.remove(wd);
        m_parentWatches.remove(wd);
        // Removed by the kernel (the folder was deleted, its file system unmounted).
        if (inTree) {
            const QString root = m_treeRoot.value(dir);
            if (dir == root)
                rootLost(root);
            else
                dropTree(dir, false);
        }
        if (!m_detached.isEmpty())
            retryDetached();
        return;
    }
    if (mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
        // A folder below a root is handled by its parent's event, which knows its path.
        if (inTree && m_treeRoot.value(dir) == dir && m_roots.contains(dir))
            rootLost(dir);
        return;
    }
    if (dir.isEmpty())
        return;
    const bool folder = mask & IN_ISDIR;
    if (folder && (mask & (IN_CREATE | IN_MOVED_TO)) && !m_detached.isEmpty())
        retryDetached();
    if (!inTree || name.isEmpty() || name.startsWith(QLatin1Char('.')))
        return;

    const QString path = dir == QLatin1String("/") ? dir + name : dir + QLatin1Char('/') + name;
    const QString root = m_treeRoot.value(dir);
    if (folder) {
        if (mask & (IN_CREATE | IN_MOVED_TO)) {
            if (!m_treeWatch.contains(path))
                addTree(path, root);
        } else if (mask & (IN_DELETE | IN_MOVED_FROM)) {
            dropTree(path, true);
        }
        return;
    }
    if (mask & (IN_DELETE | IN_MOVED_FROM))
        forget(path);
    else if (mask & IN_MODIFY)
        queue(path, root, true, false);
    else if (mask & (IN_CLOSE_WRITE | IN_MOVED_TO))
        queue(path, root, false, true);
    else if (mask & IN_CREATE)
        // A link or a file made empty: a write, if one comes, says so.
        queue(path, root, false, true);
}

bool FolderWatcher::wanted(const QString &file) const
{
    const QString name = fileNameOf(file);
    if (name.startsWith(QLatin1Char('.')) || OutputFile::isTemporaryName(name)
        || !InputCollector::hasImageExtension(name))
        return false;
    if (!m_skippedSuffix.isEmpty()) {
        const QString stem = name.left(name.lastIndexOf(QLatin1Char('.')));
        if (stem.size() > m_skippedSuffix.size() && stem.endsWith(m_skippedSuffix))
            return false;
    }
    for (const QString &excluded : m_excluded) {
        if (isUnder(file, excluded))
            return false;
    }
    return true;
}

void FolderWatcher::queue(const QString &file, const QString &root, bool writing, bool stampNow)
{
    if (!wanted(file))
        return;
    Pending &pending = m_pending[file];
    pending.root = root;
    pending.writing = writing;
    pending.dueMs = m_clock.elapsed() + m_stableMs;
    pending.stamped = stampNow && stampOf(file, &pending.stamp);
    if (!m_tick.isActive())
        m_tick.start();
}

void FolderWatcher::forget(const QString &file)
{
    m_pending.remove(file);
    // The event may be older than what is there now: an original moved to the Trash, then
    // our output given its name, already noted as written.
    const auto told = m_told.constFind(file);
    Stamp now;
    if (told != m_told.cend() && !(stampOf(file, &now) && now == *told))
        m_told.erase(told);
}

void FolderWatcher::settle()
{
    if (m_abandoned.load(std::memory_order_relaxed))
        return;
    const qint64 now = m_clock.elapsed();
    QStringList ready;
    QHash<QString, QString> rootOfReady;
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        Pending &pending = it.value();
        // Still open for writing: its close tells when it is done.
        if (pending.dueMs > now || pending.writing) {
            ++it;
            continue;
        }
        Stamp now_;
        // Gone, not a regular file, or empty (a writer that has not written yet): not news.
        if (!stampOf(it.key(), &now_) || now_.size <= 0) {
            it = m_pending.erase(it);
            continue;
        }
        if (!pending.stamped || !(now_ == pending.stamp)) {
            pending.stamp = now_;
            pending.stamped = true;
            pending.dueMs = now + m_stableMs;
            ++it;
            continue;
        }
        const auto told = m_told.constFind(it.key());
        if (told == m_told.cend() || !(*told == now_)) {
            m_told.insert(it.key(), now_);
            ready << it.key();
            rootOfReady.insert(it.key(), pending.root);
        }
        it = m_pending.erase(it);
    }
    if (m_pending.isEmpty())
        m_tick.stop();
    if (ready.isEmpty())
        return;
    ready.sort();
    QStringList roots;
    roots.reserve(ready.size());
    for (const QString &file : std::as_const(ready))
        roots << rootOfReady.value(file);
    emit filesReady(ready, roots);
}

bool FolderWatcher::stampOf(const QString &file, Stamp *stamp)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(file).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    stamp->size = info.st_size;
    stamp->mtimeNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp->inode = info.st_ino;
    return true;
}
