// SPDX-License-Identifier: GPL-3.0-or-later
#include "BatchNotifier.h"

#include <QCoreApplication>

#include "ByteSize.h"
#include "NumberText.h"
#include "HostActions.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QPointer>
#include <QLocale>
#include <QStringList>
#include <QVariantMap>

#include <QCoro/QCoroDBusPendingCall>


namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");
const QString appId = QStringLiteral("io.github.quillby.Quillby");
const QString openFolderKey = QStringLiteral("open-folder");
const QString defaultKey = QStringLiteral("default");

// As the user's locale writes numbers, as in the app's toasts.
QString grouped(int count)
{
    return NumberText::count(count);
}

// Which count the summary line speaks of; the body names the others.
enum class Lead { Succeeded, Failed, Skipped, Cancelled };

Lead leadOf(const BatchSummary &summary)
{
    if (summary.succeeded > 0)
        return Lead::Succeeded;
    if (summary.failed > 0)
        return Lead::Failed;
    if (summary.skipped > 0)
        return Lead::Skipped;
    return Lead::Cancelled;
}

} // namespace

BatchNotifier::BatchNotifier(QObject *parent)
    : BatchNotifier(QDBusConnection::sessionBus(), parent)
{
}

BatchNotifier::BatchNotifier(const QDBusConnection &bus, QObject *parent)
    : QObject(parent)
    , m_bus(bus)
{
}

void BatchNotifier::listenForAnswers()
{
    // Each subscription waits for the bus; none is needed before the first notification,
    // and the window's start does not pay for them.
    if (m_listening)
        return;
    m_listening = true;
    // From any sender: naming the service here would make Qt ask the bus for its owner and
    // wait for the answer. Signals are matched to the sender that answered Notify instead.
    m_bus.connect(QString(), objectPath, interfaceName, QStringLiteral("ActionInvoked"), this,
                  SLOT(onActionInvoked(uint, QString, QDBusMessage)));
    m_bus.connect(QString(), objectPath, interfaceName, QStringLiteral("NotificationClosed"), this,
                  SLOT(onNotificationClosed(uint, uint, QDBusMessage)));
}

QCoro::Task<uint> BatchNotifier::batchFinished(BatchSummary summary, QString outputFolder, bool windowActive)
{
    // The connection's own copy: the notifier may go away while a call is out.
    const QDBusConnection bus = m_bus;
    QDBusConnectionInterface *busInterface = bus.isConnected() ? bus.interface() : nullptr;
    if (summary.total() <= 1 || windowActive || !busInterface)
        co_return 0u;
    const QPointer<BatchNotifier> self(this);
    // Ask first, so that a desktop without a notification service sees no call at all.
    const QDBusPendingCall owner = busInterface->asyncCall(QStringLiteral("NameHasOwner"), service);
    const QDBusMessage ownerReply = co_await owner;
    bool available = ownerReply.type() == QDBusMessage::ReplyMessage && ownerReply.arguments().value(0).toBool();
    if (!available) {
        // Not running, but the bus may start one on the first call.
        const QDBusPendingCall names = busInterface->asyncCall(QStringLiteral("ListActivatableNames"));
        const QDBusMessage namesReply = co_await names;
        available = namesReply.type() == QDBusMessage::ReplyMessage
            && namesReply.arguments().value(0).toStringList().contains(service);
    }
    if (!available || !self)
        co_return 0u;

    // Subscribed before the notification exists, so no click on it is missed.
    self->listenForAnswers();
    QDBusMessage message = QDBusMessage::createMethodCall(service, objectPath, interfaceName, QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("desktop-entry"), appId},
        {QStringLiteral("category"), QStringLiteral("transfer.complete")},
    };
    const QString openFolder = tr("Open folder");
    message << QStringLiteral("quillby") << uint(0) << appId << summaryText(summary) << bodyText(summary)
            << QStringList{defaultKey, openFolder, openFolderKey, openFolder} << hints << qint32(-1);
    const QDBusPendingCall notifying = bus.asyncCall(message);
    const QDBusMessage reply = co_await notifying;
    if (!self || reply.type() != QDBusMessage::ReplyMessage)
        co_return 0u;
    const uint id = reply.arguments().value(0).toUInt();
    self->m_shown.insert(id, Shown{outputFolder, reply.service()});
    co_return id;
}

void BatchNotifier::onActionInvoked(uint id, const QString &actionKey, const QDBusMessage &message)
{
    const auto shown = m_shown.constFind(id);
    if (shown == m_shown.constEnd() || shown->sender != message.service())
        return;
    if (actionKey == defaultKey || actionKey == openFolderKey)
        HostActions::instance().openFolder(shown->folder);
}

void BatchNotifier::onNotificationClosed(uint id, uint, const QDBusMessage &message)
{
    const auto shown = m_shown.constFind(id);
    if (shown != m_shown.constEnd() && shown->sender == message.service())
        m_shown.erase(shown);
}

QString BatchNotifier::summaryText(const BatchSummary &summary)
{
    const Lead lead = leadOf(summary);
    // The count the line speaks of: it picks the words' singular or plural.
    const int n = lead == Lead::Succeeded ? summary.succeeded
        : lead == Lead::Failed            ? summary.failed
        : lead == Lead::Skipped           ? summary.skipped
                                          : summary.cancelled;
    switch (lead) {
    case Lead::Succeeded:
        // A batch that saved nothing (or grew) makes no claim of savings.
        if (summary.bytesSaved() > 0)
            return (n == 1 ? tr("Saved %1 on %2 image", "", n) : tr("Saved %1 on %2 images", "", n))
                .arg(ByteSize::text(summary.bytesSaved()), grouped(n));
        return (n == 1 ? tr("Compressed %1 image", "", n) : tr("Compressed %1 images", "", n)).arg(grouped(n));
    case Lead::Failed:
        return (n == 1 ? tr("%1 image failed", "", n) : tr("%1 images failed", "", n)).arg(grouped(n));
    case Lead::Skipped:
        return (n == 1 ? tr("%1 image was already compressed", "", n) : tr("%1 images were already compressed", "", n))
            .arg(grouped(n));
    case Lead::Cancelled:
        break;
    }
    return (n == 1 ? tr("%1 image was stopped", "", n) : tr("%1 images were stopped", "", n)).arg(grouped(n));
}

QString BatchNotifier::bodyText(const BatchSummary &summary)
{
    const Lead lead = leadOf(summary);
    QStringList parts;
    if (summary.failed > 0 && lead != Lead::Failed)
        parts << tr("%1 failed", "", summary.failed).arg(grouped(summary.failed));
    if (summary.skipped > 0 && lead != Lead::Skipped)
        parts << tr("%1 already compressed", "", summary.skipped).arg(grouped(summary.skipped));
    if (summary.cancelled > 0 && lead != Lead::Cancelled)
        parts << tr("%1 stopped", "", summary.cancelled).arg(grouped(summary.cancelled));
    // Automatic moved part of the batch to this computer: the user should know whose outputs.
    if (summary.switchedToLocal != ServiceFailure::Kind::None)
        parts << QCoreApplication::translate("BatchNotifier", "%n compressed on this computer", nullptr, summary.local);
    return parts.join(QStringLiteral(", "));
}
