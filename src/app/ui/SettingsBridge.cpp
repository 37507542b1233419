#include "SettingsBridge.h"

#include "OutputPlacement.h"
#include "SettingStore.h"
#include "TinyImageInfoController.h"
#include "TinyServiceClient.h"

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

// What the service says of a typed key, in the words the sheet shows.
QCoro::Task<QVariant> keyCheckText(QString key)
{
    const TinyServiceClient client(SettingStore::instance(), AppEnvironment::current());
    const TinyServiceClient::KeyCheck check = co_await client.checkKey(key);
    const QString count = check.compressionCount
        ? QStringLiteral(" (%1 compressions this month)").arg(*check.compressionCount) : QString();
    switch (check.result) {
    case TinyServiceClient::KeyCheck::Result::Valid:
        co_return QVariant(QStringLiteral("Key valid") + count);
    case TinyServiceClient::KeyCheck::Result::LimitReached:
        co_return QVariant(QStringLiteral("Key valid, monthly limit reached") + count);
    case TinyServiceClient::KeyCheck::Result::Refused:
        co_return QVariant(QStringLiteral("Key refused"));
    case TinyServiceClient::KeyCheck::Result::Unknown:
        break;
    }
    co_return QVariant(QStringLiteral("Could not check the key"));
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

QCoro::Task<QVariant> outputModeOrDefault()
{
    std::optional<QString> mode;
    try {
        mode = co_await SettingStore::instance().getOutputMode();
    } catch (const std::exception &) {
        mode.reset();
    }
    if (!mode || !OutputPlacement::modeFromName(*mode))
        co_return QVariant(OutputPlacement::modeName(OutputPlacement::Mode::OutputFolder));
    co_return QVariant(*mode);
}

QCoro::Task<QVariant> outputSuffixOrDefault()
{
    std::optional<QString> suffix;
    try {
        suffix = co_await SettingStore::instance().getOutputSuffix();
    } catch (const std::exception &) {
        suffix.reset();
    }
    co_return QVariant(suffix.value_or(QString::fromLatin1(OutputPlacement::DefaultSuffix)));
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

QCoro::QmlTask SettingsBridge::checkKey(const QString &key)
{
    return keyCheckText(key);
}

QCoro::QmlTask SettingsBridge::getParallelTransfers()
{
    return parallelTransfersOrDefault();
}

void SettingsBridge::setParallelTransfers(int count)
{
    SettingStore::instance().setParallelTransfers(count);
}

QString SettingsBridge::defaultOutputMode() const
{
    return OutputPlacement::modeName(OutputPlacement::Mode::OutputFolder);
}

QString SettingsBridge::defaultOutputSuffix() const
{
    return QString::fromLatin1(OutputPlacement::DefaultSuffix);
}

QCoro::QmlTask SettingsBridge::getOutputMode()
{
    return outputModeOrDefault();
}

QCoro::QmlTask SettingsBridge::getOutputSuffix()
{
    return outputSuffixOrDefault();
}

void SettingsBridge::setOutputMode(const QString &mode)
{
    if (OutputPlacement::modeFromName(mode))
        SettingStore::instance().setOutputMode(mode);
}

void SettingsBridge::setOutputSuffix(const QString &suffix)
{
    if (suffix.contains(QLatin1Char('/')) || suffix.contains(QLatin1Char('\\')))
        return;
    SettingStore::instance().setOutputSuffix(suffix);
}
