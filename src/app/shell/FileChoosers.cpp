// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileChoosers.h"

#include "ImageFormat.h"
#include "SettingStore.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QJSEngine>
#include <QPointer>
#include <QStandardPaths>

#include <QCoro/QCoroDBusPendingCall>

namespace {

// Learns once, without blocking, which version of the portal's file chooser the desktop offers and
// which folder was used last, then answers QML from memory. ask() starts learn(), which awaits
// askPortal() and then the stored setting before known turns true. chose() may come in between,
// and its folder wins over the stored one.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

} // namespace

FileChoosers *FileChoosers::create(QQmlEngine *, QJSEngine *)
{
    // One instance for the whole process, made at the first call and never deleted, so every
    // engine shares the same last folder.
    static FileChoosers *const choosers = new FileChoosers(QDBusConnection::sessionBus());
    // Without this an engine would delete the object on its way out, leaving the static pointer
    // dangling for the next one.
    QJSEngine::setObjectOwnership(choosers, QJSEngine::CppOwnership);
    return choosers;
}

FileChoosers::FileChoosers(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
}

QString FileChoosers::picturesFolder()
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // Qt can name a Pictures folder that does not exist, hence the look at the disk.
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}

QUrl FileChoosers::startFolder() const
{
    // Checked at each read, and the remembered path is kept when missing, so a folder that comes
    // back is used again.
    if (!m_lastFolder.isEmpty() && QFileInfo(m_lastFolder).isDir())
        return QUrl::fromLocalFile(m_lastFolder);
    return QUrl::fromLocalFile(picturesFolder());
}

QStringList FileChoosers::picturePatterns() const
{
    QStringList patterns;
    for (const QString &ending : ImageFormat::inputEndings())
        patterns << QStringLiteral("*.") + ending;
    return patterns;
}

QStringList FileChoosers::pictureFilters() const
{
    QStringList patterns = picturePatterns();
    // Adds "*.PNG" beside "*.png"; a mixed "*.Png" is matched by neither.
    for (const QString &pattern : picturePatterns())
        patterns << pattern.toUpper();
    return {tr("PNG, JPEG and WebP pictures (%1)").arg(patterns.join(QLatin1Char(' '))),
            tr("All files (*)")};
}

void FileChoosers::chose(const QUrl &folderOrFile)
{
    if (!folderOrFile.isLocalFile())
        return;
    const QFileInfo chosen(folderOrFile.toLocalFile());
    // A file stands for the folder it is in: /a/b.png gives /a. A path that no longer exists is
    // not a directory either, so it also gives its parent.
    const QString folder = chosen.isDir() ? chosen.absoluteFilePath() : chosen.absolutePath();
    if (folder.isEmpty() || folder == m_lastFolder)
        return;
    m_lastFolder = folder;
    SettingStore::instance().set(Settings::lastFolder, folder);
    emit startFolderChanged();
}

void FileChoosers::ask()
{
    // m_learning is never emptied, so a second call starts nothing, whether the first has ended or
    // is still waiting.
    if (!m_known && !m_learning)
        m_learning.emplace(learn());
}

QCoro::Task<> FileChoosers::learn()
{
    // The object may be destroyed during either wait, so each one is followed by a check before a
    // member is touched.
    QPointer<FileChoosers> self(this);
    const std::optional<uint> version = co_await askPortal();
    if (!self)
        co_return;
    std::optional<QString> stored;
    try {
        stored = co_await SettingStore::instance().stored(Settings::lastFolder);
    } catch (const SettingsError &) {
        // Unreadable preferences: the choosers start in Pictures.
    }
    if (!self)
        co_return;
    // Both start as none, so a desktop without a portal gets no signal. Version 2 would turn
    // portalFiles true and leave portalFolders false.
    if (m_portalVersion != version) {
        m_portalVersion = version;
        emit portalChanged();
    }
    // A folder chosen meanwhile is newer than the stored one.
    if (m_lastFolder.isEmpty() && stored)
        m_lastFolder = *stored;
    // Set before the signals, so a handler that reads known sees it true; knownChanged comes last,
    // when the portal and the folder are both settled.
    m_known = true;
    emit startFolderChanged();
    emit knownChanged();
}

QCoro::Task<std::optional<uint>> FileChoosers::askPortal()
{
    // A copy, so that nothing after this line needs the object, which may go away during a wait.
    const QDBusConnection bus = m_bus;
    QDBusConnectionInterface *busInterface = bus.isConnected() ? bus.interface() : nullptr;
    if (!busInterface)
        co_return std::nullopt;
    // Asked first, so that a desktop without a portal sees no call to one.
    const QDBusPendingCall owner = busInterface->asyncCall(QStringLiteral("NameHasOwner"), portalService);
    const QDBusMessage ownerReply = co_await owner;
    // An error reply counts as no owner and leads on to the second question.
    bool available = ownerReply.type() == QDBusMessage::ReplyMessage && ownerReply.arguments().value(0).toBool();
    if (!available) {
        // Not running, but the bus may start it on the first call.
        const QDBusPendingCall names = busInterface->asyncCall(QStringLiteral("ListActivatableNames"));
        const QDBusMessage namesReply = co_await names;
        available = namesReply.type() == QDBusMessage::ReplyMessage
            && namesReply.arguments().value(0).toStringList().contains(portalService);
    }
    if (!available)
        co_return std::nullopt;
    // The version is a D-Bus property, read through the standard Properties interface, whose Get
    // wraps its answer in a variant.
    QDBusMessage get = QDBusMessage::createMethodCall(portalService, portalPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.portal.FileChooser") << QStringLiteral("version");
    const QDBusPendingCall asking = bus.asyncCall(get);
    const QDBusMessage reply = co_await asking;
    if (reply.type() != QDBusMessage::ReplyMessage)
        co_return std::nullopt;
    bool ok = false;
    const uint version = reply.arguments().value(0).value<QDBusVariant>().variant().toUInt(&ok);
    // An unreadable value and 0 both count as no portal, so a version that is present is at least
    // 1.
    if (!ok || version == 0)
        co_return std::nullopt;
    co_return version;
}
