// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileManager.h"

#include "HostActions.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFileInfo>
#include <QJSEngine>
#include <QUrl>

#include <QCoro/QCoroDBusPendingCall>

namespace {

const QString service = QStringLiteral("org.freedesktop.FileManager1");
const QString objectPath = QStringLiteral("/org/freedesktop/FileManager1");

QCoro::Task<bool> showOnBus(QDBusConnection bus, QString path)
{
    QDBusConnectionInterface *busInterface = bus.isConnected() ? bus.interface() : nullptr;
    if (!busInterface)
        co_return false;
    // Asked first: without a file manager on the bus there is no call to wait out.
    const QDBusPendingCall owner = busInterface->asyncCall(QStringLiteral("NameHasOwner"), service);
    const QDBusMessage ownerReply = co_await owner;
    bool available = ownerReply.type() == QDBusMessage::ReplyMessage && ownerReply.arguments().value(0).toBool();
    if (!available) {
        // Not running, but the bus may start it on the first call.
        const QDBusPendingCall names = busInterface->asyncCall(QStringLiteral("ListActivatableNames"));
        const QDBusMessage namesReply = co_await names;
        available = namesReply.type() == QDBusMessage::ReplyMessage
            && namesReply.arguments().value(0).toStringList().contains(service);
    }
    if (!available)
        co_return false;
    QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, service, QStringLiteral("ShowItems"));
    // A URI per item, every character that needs it escaped; no startup notification id.
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    const QDBusPendingCall showing = bus.asyncCall(call);
    const QDBusMessage reply = co_await showing;
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

} // namespace

FileManager *FileManager::create(QQmlEngine *, QJSEngine *)
{
    static FileManager *const manager = new FileManager(QDBusConnection::sessionBus());
    QJSEngine::setObjectOwnership(manager, QJSEngine::CppOwnership);
    return manager;
}

FileManager::FileManager(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
}

QCoro::Task<bool> FileManager::show(QString path)
{
    // The connection's own copy: the manager may go away while a call is out.
    const QDBusConnection bus = m_bus;
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (co_await showOnBus(bus, absolute))
        co_return true;
    HostActions::instance().openFolder(QFileInfo(absolute).absolutePath());
    co_return false;
}

QCoro::QmlTask FileManager::showItem(const QString &path)
{
    return [](QCoro::Task<bool> showing) -> QCoro::Task<QVariant> {
        co_return QVariant(co_await std::move(showing));
    }(show(path));
}
