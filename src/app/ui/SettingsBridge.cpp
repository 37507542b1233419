#include "SettingsBridge.h"

#include "SettingStore.h"
#include "TinyImageInfoController.h"

#include <QVariant>

#include <exception>

namespace {

using Getter = QCoro::Task<std::optional<QString>> (SettingStore::*)();

QCoro::Task<QVariant> readOrNull(Getter getter)
{
    std::optional<QString> value;
    try {
        value = co_await (SettingStore::instance().*getter)();
    } catch (const std::exception &) {
        // The store could not be loaded: QML sees it like a missing value.
        value.reset();
    }
    if (value)
        co_return QVariant(*value);
    co_return QVariant::fromValue(nullptr);
}

QCoro::Task<QVariant> parallelTransfersOrDefault()
{
    std::optional<int> count;
    try {
        count = co_await SettingStore::instance().getParallelTransfers();
    } catch (const std::exception &) {
        count.reset();
    }
    co_return QVariant(count.value_or(TinyImageInfoController::DefaultParallelTransfers));
}

} // namespace

SettingsBridge::SettingsBridge(QObject *parent)
    : QObject(parent)
{
}

QCoro::QmlTask SettingsBridge::getApiKey()
{
    return readOrNull(&SettingStore::getApiKey);
}

QCoro::QmlTask SettingsBridge::getSavePath()
{
    return readOrNull(&SettingStore::getSavePath);
}

void SettingsBridge::setApiKey(const QString &key)
{
    SettingStore::instance().setApiKey(key);
}

void SettingsBridge::setSavePath(const QString &path)
{
    SettingStore::instance().setSavePath(path);
}

void SettingsBridge::initDefaultSavePath()
{
    SettingStore::instance().initDefaultSavePath();
}

int SettingsBridge::minParallelTransfers() const
{
    return SettingStore::MinParallelTransfers;
}

int SettingsBridge::maxParallelTransfers() const
{
    return SettingStore::MaxParallelTransfers;
}

int SettingsBridge::defaultParallelTransfers() const
{
    return TinyImageInfoController::DefaultParallelTransfers;
}

QCoro::QmlTask SettingsBridge::getParallelTransfers()
{
    return parallelTransfersOrDefault();
}

void SettingsBridge::setParallelTransfers(int count)
{
    SettingStore::instance().setParallelTransfers(count);
}
