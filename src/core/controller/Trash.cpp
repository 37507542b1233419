// SPDX-License-Identifier: GPL-3.0-or-later
#include "Trash.h"

#include "OutputFile.h"
#include "Posix.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

bool deviceOf(const QString &path, dev_t *device)
{
    struct stat info {};
    if (::stat(native(path).constData(), &info) != 0)
        return false;
    *device = info.st_dev;
    return true;
}

// The top folder of the file system that holds path: the last ancestor on the same device.
QString topDirectoryOf(const QString &path, dev_t device)
{
    QString top = QFileInfo(path).absolutePath();
    for (;;) {
        const QString parent = QFileInfo(top).absolutePath();
        dev_t parentDevice = 0;
        if (parent == top || !deviceOf(parent, &parentDevice) || parentDevice != device)
            return top;
        top = parent;
    }
}

// A folder of ours (made when missing, never through a link) with files/ and info/ in it.
bool usableTrash(const QString &trash, bool create)
{
    struct stat info {};
    const QByteArray path = native(trash);
    if (::lstat(path.constData(), &info) != 0) {
        // Another thread of ours may make it at the same moment.
        if (!create || errno != ENOENT || (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST))
            return false;
        if (::lstat(path.constData(), &info) != 0)
            return false;
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return false;
    for (const char *sub : {"/files", "/info"}) {
        const QByteArray subPath = path + sub;
        if (::mkdir(subPath.constData(), 0700) != 0 && errno != EEXIST)
            return false;
        struct stat subInfo {};
        if (::lstat(subPath.constData(), &subInfo) != 0 || !S_ISDIR(subInfo.st_mode))
            return false;
    }
    return true;
}

struct Location
{
    QString trash;
    QString topDir; // for a Trash at the top of a file system: info paths are relative to it
};

std::optional<Location> trashFor(const QString &path, QString *error)
{
    dev_t fileDevice = 0;
    if (!deviceOf(path, &fileDevice)) {
        *error = Posix::errnoText(errno);
        return std::nullopt;
    }
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The data folder itself may not exist yet; its nearest existing ancestor tells the device.
    QString probe = dataHome;
    dev_t homeDevice = 0;
    while (!probe.isEmpty() && !deviceOf(probe, &homeDevice)) {
        const QString parent = QFileInfo(probe).absolutePath();
        probe = parent == probe ? QString() : parent;
    }
    if (!dataHome.isEmpty() && !probe.isEmpty() && homeDevice == fileDevice) {
        const QString home = dataHome + QStringLiteral("/Trash");
        QDir().mkpath(dataHome);
        if (usableTrash(home, true))
            return Location{home, QString()};
        *error = QStringLiteral("no usable Trash in %1").arg(dataHome);
        return std::nullopt;
    }

    const QString top = topDirectoryOf(path, fileDevice);
    const QString uid = QString::number(::getuid());
    // $topdir/.Trash, shared by the administrator: a real folder with the sticky bit.
    struct stat shared {};
    const QString sharedTrash = top + QStringLiteral("/.Trash");
    if (::lstat(native(sharedTrash).constData(), &shared) == 0 && S_ISDIR(shared.st_mode) && (shared.st_mode & S_ISVTX)
        && usableTrash(sharedTrash + QLatin1Char('/') + uid, true))
        return Location{sharedTrash + QLatin1Char('/') + uid, top};
    const QString own = top + QStringLiteral("/.Trash-") + uid;
    if (usableTrash(own, true))
        return Location{own, top};
    *error = QStringLiteral("no usable Trash on the file system of %1").arg(top);
    return std::nullopt;
}

// The path with every folder on the way resolved: a top folder is found by walking real
// folders, so a link to another disk leads to that disk's Trash. The last component stays
// as named (a link there is the file itself).
QString realLocation(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + QLatin1Char('/') + info.fileName();
}

} // namespace

QString Trash::unusableReason(const QString &path)
{
    QString error;
    if (trashFor(realLocation(path), &error))
        return {};
    return error;
}

const TrashCan &TrashCan::system()
{
    static const TrashCan trash;
    return trash;
}

Trash::Moved Trash::moveToTrash(const QString &path, const QString &recordedAs)
{
    Moved moved;
    const QString absolute = realLocation(path);
    const std::optional<Location> location = trashFor(absolute, &moved.error);
    if (!location)
        return moved;

    // The info file is made first, exclusively: it reserves the name in files/ too.
    const QString home = recordedAs.isEmpty() ? absolute : realLocation(recordedAs);
    const QString name = QFileInfo(home).fileName();
    const QString recorded = location->topDir.isEmpty() ? home : QDir(location->topDir).relativeFilePath(home);
    const QByteArray info = "[Trash Info]\nPath=" + QUrl::toPercentEncoding(recorded, "/") + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1() + "\n";
    for (int counter = 1; counter < 1000; ++counter) {
        QString entry = name;
        if (counter > 1) {
            const QFileInfo parts(name);
            entry = parts.completeBaseName() + QLatin1Char('.') + QString::number(counter)
                + (parts.suffix().isEmpty() ? QString() : QLatin1Char('.') + parts.suffix());
        }
        const QString infoFile = location->trash + QStringLiteral("/info/") + entry + QStringLiteral(".trashinfo");
        const QString inTrash = location->trash + QStringLiteral("/files/") + entry;
        const int fd = ::open(native(infoFile).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            moved.error = Posix::errnoText(errno);
            return moved;
        }
        int failure = Posix::writeAll(fd, info.constData(), info.size());
        if (failure == 0 && ::fsync(fd) != 0)
            failure = errno;
        ::close(fd);
        if (failure != 0) {
            moved.error = Posix::errnoText(failure);
            ::unlink(native(infoFile).constData());
            return moved;
        }
        if (const int failure = OutputFile::renameNoReplace(absolute, inTrash)) {
            ::unlink(native(infoFile).constData());
            if (failure == EEXIST)
                continue; // a stray file in files/ without its info
            moved.error = Posix::errnoText(failure);
            return moved;
        }
        moved.done = true;
        moved.inTrash = inTrash;
        moved.infoFile = infoFile;
        return moved;
    }
    moved.error = QStringLiteral("no free name in the Trash");
    return moved;
}
