// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputFile.h"

#include "InputFileStream.h"
#include "OutputName.h"
#include "PathProviderUtil.h"
#include "Posix.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThreadPool>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const QLatin1String TemporaryPrefix(".quillby-");
const QLatin1String TemporarySuffix(".part");
// A temporary file is made under this ending, locked, then renamed to ".part": every ".part"
// file was locked from its first moment, so a sweep can tell a live one by its lock alone.
const QLatin1String UnlockedSuffix(".new");
// A ".new" file older than this was left between its making and its lock.
constexpr time_t SweepUnlockedAfterSeconds = 60;

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

int openRetrying(const char *path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}


// Whether the name still leads to the file behind fd (not a link, not another file put there).
bool namesFile(const QByteArray &name, int fd)
{
    struct stat named {};
    struct stat open {};
    return ::lstat(name.constData(), &named) == 0 && ::fstat(fd, &open) == 0 && S_ISREG(named.st_mode)
        && named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

// Removes the name only while it leads to the file behind fd: a file put in its place by
// someone else is never removed.
void unlinkIfNames(const QByteArray &name, int fd, const FileSystemCalls &calls)
{
    if (namesFile(name, fd))
        calls.unlink(name.constData());
}

} // namespace

bool OutputFile::isTemporaryName(const QString &fileName)
{
    for (const QLatin1String suffix : {TemporarySuffix, UnlockedSuffix}) {
        if (fileName.startsWith(TemporaryPrefix) && fileName.endsWith(suffix)
            && fileName.size() > TemporaryPrefix.size() + suffix.size())
            return true;
    }
    return false;
}

OutputFile::Temporary::Temporary(QString path, int lockFd, const FileSystemCalls &calls)
    : m_path(std::move(path))
    , m_lockFd(lockFd)
    , m_calls(&calls)
{
}

OutputFile::Temporary::~Temporary()
{
    discard();
}

QString OutputFile::Temporary::folder() const
{
    return QFileInfo(m_path).absolutePath();
}

void OutputFile::Temporary::discard()
{
    if (!m_claimed && !m_path.isEmpty() && m_lockFd >= 0)
        unlinkIfNames(native(m_path), m_lockFd, *m_calls);
    m_claimed = true;
    if (m_lockFd >= 0)
        ::close(m_lockFd);
    m_lockFd = -1;
}

bool OutputFile::Temporary::sync(QString *error) const
{
    // The lock's descriptor is the same file: syncing it flushes what the download wrote.
    if (m_calls->sync(m_lockFd) != 0) {
        *error = Posix::errnoText(errno);
        return false;
    }
    return true;
}

InputFile::Digest OutputFile::Temporary::copyFrom(const QString &path) const
{
    InputFileStream::Opened opened = InputFileStream::open(path, InputFile::DefaultLimit);
    if (!opened.stream)
        return {{}, 0, opened.error};
    InputFileStream &stream = *opened.stream;
    QByteArray piece(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = stream.read(piece.data(), piece.size());
        if (got <= 0)
            break;
        if (const int failure = Posix::writeAll(m_lockFd, piece.constData(), got))
            return {{}, 0, Posix::errnoText(failure)};
    }
    if (!stream.complete())
        return {{}, 0, stream.error()};
    return {stream.sha256(), stream.size(), QString()};
}

bool OutputFile::Temporary::copyOwnership(const QString &from, QString *error) const
{
    const QByteArray path = native(from);
    struct stat original {};
    if (::stat(path.constData(), &original) != 0) {
        *error = Posix::errnoText(errno);
        return false;
    }
    // Owner and group first (a change of owner clears the set-id bits the mode then restores);
    // a process that may not give the owner may still give a group it is in.
    if (::fchown(m_lockFd, original.st_uid, original.st_gid) != 0)
        ::fchown(m_lockFd, uid_t(-1), original.st_gid);
    if (::fchmod(m_lockFd, original.st_mode & 07777) != 0) {
        *error = Posix::errnoText(errno);
        return false;
    }
    // Every extended attribute the original has, its ACLs (system.posix_acl_*) among them;
    // one the file system or this process may not set is left behind.
    const ssize_t listed = ::listxattr(path.constData(), nullptr, 0);
    if (listed <= 0)
        return true;
    QByteArray names(int(listed), Qt::Uninitialized);
    const ssize_t got = ::listxattr(path.constData(), names.data(), size_t(names.size()));
    if (got <= 0)
        return true;
    for (const QByteArray &name : names.left(int(got)).split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t size = ::getxattr(path.constData(), name.constData(), nullptr, 0);
        if (size < 0)
            continue;
        QByteArray value(int(size), Qt::Uninitialized);
        const ssize_t read = ::getxattr(path.constData(), name.constData(), value.data(), size_t(value.size()));
        if (read >= 0)
            ::fsetxattr(m_lockFd, name.constData(), value.constData(), size_t(read), 0);
    }
    return true;
}

bool OutputFile::Temporary::copyDates(const QString &from, QString *error) const
{
    struct stat original {};
    if (::stat(native(from).constData(), &original) != 0) {
        *error = Posix::errnoText(errno);
        return false;
    }
    const timespec times[2] = {original.st_atim, original.st_mtim};
    if (::futimens(m_lockFd, times) != 0) {
        *error = Posix::errnoText(errno);
        return false;
    }
    return true;
}

std::unique_ptr<OutputFile::Temporary> OutputFile::createTemporary(const QString &folder, QString *error,
                                                                    const FileSystemCalls &calls)
{
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QString stem = QDir(folder).filePath(TemporaryPrefix
                                                   + QString::number(QRandomGenerator::global()->generate64(), 36));
        const QString unlocked = stem + UnlockedSuffix;
        const QString path = stem + TemporarySuffix;
        const int fd = openRetrying(native(unlocked).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            *error = Posix::errnoText(errno);
            return nullptr;
        }
        // Held until the file is claimed or removed; a killed process lets go of it.
        const int failure = ::flock(fd, LOCK_EX) != 0 ? errno : renameNoReplace(unlocked, path);
        if (failure != 0) {
            ::close(fd);
            ::unlink(native(unlocked).constData());
            if (failure == EEXIST)
                continue;
            *error = Posix::errnoText(failure);
            return nullptr;
        }
        return std::unique_ptr<Temporary>(new Temporary(path, fd, calls));
    }
    *error = QStringLiteral("no free temporary name");
    return nullptr;
}

int OutputFile::renameNoReplace(const QString &from, const QString &to, const FileSystemCalls &calls)
{
    const QByteArray source = native(from);
    const QByteArray target = native(to);
    if (calls.rename(source.constData(), target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
    // A file system without no-replace renames: a hard link refuses a taken name too. The
    // source's name goes only while it is still the file now linked.
    if (calls.link(source.constData(), target.constData()) != 0)
        return errno;
    struct stat linked {};
    struct stat named {};
    if (::lstat(target.constData(), &linked) == 0 && ::lstat(source.constData(), &named) == 0
        && linked.st_dev == named.st_dev && linked.st_ino == named.st_ino)
        calls.unlink(source.constData());
    return 0;
}


OutputFile::Claim OutputFile::claim(Temporary &temporary, const QString &path, QString *error,
                                    const FileSystemCalls &calls)
{
    const QByteArray temporaryName = native(temporary.path());
    const QByteArray target = native(path);
    // The open file itself gets the name, whatever its temporary name leads to by now; like
    // link(2), this never replaces anything.
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(temporary.m_lockFd);
    if (calls.link(self.constData(), target.constData()) == 0) {
        temporary.m_claimed = true;
        unlinkIfNames(temporaryName, temporary.m_lockFd, calls);
        return Claim::Done;
    }
    if (errno == EEXIST)
        return Claim::Taken;
    // No /proc, or a file system without hard links: by name, once the name is checked.
    if (!namesFile(temporaryName, temporary.m_lockFd)) {
        *error = QStringLiteral("the temporary file was replaced");
        return Claim::Failed;
    }
    const int failure = renameNoReplace(temporary.path(), path, calls);
    if (failure == 0) {
        temporary.m_claimed = true;
        return Claim::Done;
    }
    if (failure == EEXIST)
        return Claim::Taken;
    *error = Posix::errnoText(failure);
    return Claim::Failed;
}

QThreadPool &OutputFile::syncPool()
{
    // Deliberately never destroyed: destroying a pool waits for its threads.
    static QThreadPool *threads = [] {
        auto *created = new QThreadPool;
        created->setMaxThreadCount(32);
        created->setExpiryTimeout(5000);
        return created;
    }();
    return *threads;
}

void OutputFile::syncFolder(const QString &folder)
{
    const int fd = openRetrying(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

int OutputFile::sweep(const QString &folder)
{
    const int dirFd = openRetrying(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return 0;
    DIR *dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return 0;
    }
    int removed = 0;
    const time_t now = ::time(nullptr);
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (!isTemporaryName(name))
            continue;
        // A name not yet locked may be a file still being made: it goes only once it is old.
        // Any other goes once nobody holds it, whatever its time: a file's time can be a moment
        // ahead of time()'s coarser clock.
        const bool unlockedName = name.endsWith(UnlockedSuffix);
        const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat info {};
        // Only regular files of ours that nobody holds.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
            && (!unlockedName || now - info.st_mtime >= SweepUnlockedAfterSeconds)
            && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (::unlinkat(dirFd, entry->d_name, 0) == 0)
                ++removed;
        }
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}

QString OutputFile::candidate(const QString &folder, const QString &fileName, int counter, bool keepStem)
{
    return folder + PathProviderUtil::platformDirectoryLine() + OutputName::numbered(fileName, counter, keepStem);
}
