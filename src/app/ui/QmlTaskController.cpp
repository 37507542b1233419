#include "QmlTaskController.h"

#include "Console.h"
#include "SettingStore.h"
#include "Toaster.h"

#include <QPointer>

namespace {

QCoro::Task<QVariant> settingCheck(QCoro::Task<bool> check)
{
    try {
        co_return QVariant(co_await std::move(check));
    } catch (const SettingsError &e) {
        Console::line(QStringLiteral("settings unavailable: ") + QString::fromUtf8(e.what()));
        co_return QVariant::fromValue(nullptr);
    }
}

} // namespace

QmlTaskController::QmlTaskController(QObject *parent)
    : TinyImageInfoController(parent)
{
    connect(&SettingStore::instance(), &SettingStore::parallelTransfersChanged, this, [this](int count) {
        m_parallelTransfersWritten = true;
        applyParallelTransfers(count);
    });
    applyStoredParallelTransfers();
}

QCoro::Task<> QmlTaskController::applyStoredParallelTransfers()
{
    QPointer<QmlTaskController> self(this);
    std::optional<int> stored;
    try {
        stored = co_await SettingStore::instance().getParallelTransfers();
    } catch (const SettingsError &e) {
        // The controller keeps its default; the sheet can still set a new value.
        Console::line(QStringLiteral("settings unavailable: ") + QString::fromUtf8(e.what()));
    }
    if (self && stored && !self->m_parallelTransfersWritten)
        self->applyParallelTransfers(*stored);
}

void QmlTaskController::applyParallelTransfers(int count)
{
    const int before = parallelTransfers();
    setParallelTransfers(count);
    if (parallelTransfers() != before)
        emit parallelTransfersChanged();
}

QCoro::QmlTask QmlTaskController::checkHaveApiKey()
{
    return settingCheck(TinyImageInfoController::checkHaveApiKey());
}

QCoro::QmlTask QmlTaskController::checkHaveSavePath()
{
    return settingCheck(TinyImageInfoController::checkHaveSavePath());
}

QCoro::QmlTask QmlTaskController::createDirectory(const QString &path)
{
    return TinyImageInfoController::createDirectory(path).then([](std::optional<QString> folder) -> QVariant {
        return folder ? QVariant(*folder) : QVariant::fromValue(nullptr);
    });
}

void QmlTaskController::addPickedFiles(const QList<QUrl> &files)
{
    static const QStringList endings{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp"),
                                     QStringLiteral("png")};
    QStringList accepted;
    for (const QUrl &url : files) {
        const QString path = url.toLocalFile();
        const QString lower = path.toLower();
        if (std::any_of(endings.begin(), endings.end(), [&](const QString &e) { return lower.endsWith(e); })) {
            accepted << path;
            continue;
        }
        Toaster::instance().toastMessage(QStringLiteral("invalid image file"));
        Console::line(QStringLiteral("invalid image file : ") + path);
    }
    if (!accepted.isEmpty())
        refreshWithFileList(accepted);
}
