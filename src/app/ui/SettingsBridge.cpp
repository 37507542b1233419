#include "SettingsBridge.h"

#include "Console.h"
#include "OutputPlacement.h"
#include "SettingStore.h"
#include "TinyImageInfoController.h"
#include "TinyServiceClient.h"

#include <QPointer>
#include <QVariantMap>

#include <exception>

namespace {

// A read that cannot answer counts as nothing stored; the view shows the default.
template<typename T>
QCoro::Task<std::optional<T>> readOrNone(QCoro::Task<std::optional<T>> read)
{
    try {
        co_return co_await std::move(read);
    } catch (const std::exception &e) {
        Console::line(QStringLiteral("settings unavailable: ") + QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
}

QCoro::Task<QVariant> keyCheckAnswer(QString key)
{
    const TinyServiceClient client(SettingStore::instance(), AppEnvironment::current());
    const TinyServiceClient::KeyCheck check = co_await client.checkKey(key);
    const QString count = check.compressionCount
        ? QStringLiteral(" (%1 compressions this month)").arg(*check.compressionCount) : QString();
    QVariantMap answer;
    switch (check.result) {
    case TinyServiceClient::KeyCheck::Result::Valid:
        answer = {{QStringLiteral("result"), SettingsBridge::KeyValid}, {QStringLiteral("text"), QStringLiteral("Key valid") + count}};
        break;
    case TinyServiceClient::KeyCheck::Result::LimitReached:
        answer = {{QStringLiteral("result"), SettingsBridge::KeyLimitReached},
                  {QStringLiteral("text"), QStringLiteral("Key valid, monthly limit reached") + count}};
        break;
    case TinyServiceClient::KeyCheck::Result::Refused:
        answer = {{QStringLiteral("result"), SettingsBridge::KeyRefused}, {QStringLiteral("text"), QStringLiteral("Key refused")}};
        break;
    case TinyServiceClient::KeyCheck::Result::Unknown:
        answer = {{QStringLiteral("result"), SettingsBridge::KeyUnknown},
                  {QStringLiteral("text"), QStringLiteral("Could not check the key")}};
        break;
    }
    co_return QVariant(answer);
}

} // namespace

SettingsBridge::SettingsBridge(QObject *parent)
    : QObject(parent)
    , m_outputMode(defaultOutputMode())
    , m_outputSuffix(defaultOutputSuffix())
    , m_parallelTransfers(defaultParallelTransfers())
{
    connect(&SettingStore::instance(), &SettingStore::writeFailed, this, &SettingsBridge::writeFailed);
    connect(&SettingStore::instance(), &SettingStore::parallelTransfersChanged, this, [this](int count) {
        if (count == m_parallelTransfers)
            return;
        m_parallelTransfers = count;
        emit parallelTransfersChanged();
    });
}

void SettingsBridge::load()
{
    if (m_loading || m_loaded)
        return;
    m_loading = true;
    loadAll();
}

QCoro::Task<> SettingsBridge::loadAll()
{
    QPointer<SettingsBridge> self(this);
    SettingStore &store = SettingStore::instance();
    const std::optional<QString> savePath = co_await readOrNone(store.getSavePath());
    const std::optional<QString> apiKey = co_await readOrNone(store.getApiKey());
    const std::optional<int> parallel = co_await readOrNone(store.getParallelTransfers());
    const std::optional<QString> mode = co_await readOrNone(store.getOutputMode());
    const std::optional<QString> suffix = co_await readOrNone(store.getOutputSuffix());
    if (!self)
        co_return;
    const auto take = [this](Field field, auto &member, const auto &value, auto changed) {
        if ((m_written & field) || member == value)
            return;
        member = value;
        emit(this->*changed)();
    };
    take(SavePath, m_savePath, savePath.value_or(QString()), &SettingsBridge::savePathChanged);
    take(ApiKey, m_apiKey, apiKey.value_or(QString()), &SettingsBridge::apiKeyChanged);
    take(ParallelTransfers, m_parallelTransfers, parallel.value_or(defaultParallelTransfers()),
         &SettingsBridge::parallelTransfersChanged);
    // A stored text that names no mode (a newer version's) shows the default.
    const QString knownMode = mode && OutputPlacement::modeFromName(*mode) ? *mode : defaultOutputMode();
    take(OutputMode, m_outputMode, knownMode, &SettingsBridge::outputModeChanged);
    take(OutputSuffix, m_outputSuffix, suffix.value_or(defaultOutputSuffix()), &SettingsBridge::outputSuffixChanged);
    m_loading = false;
    m_loaded = true;
    emit loadedChanged();
}

void SettingsBridge::initDefaultSavePath()
{
    reloadSavePath();
}

QCoro::Task<> SettingsBridge::reloadSavePath()
{
    QPointer<SettingsBridge> self(this);
    co_await SettingStore::instance().initDefaultSavePath();
    const std::optional<QString> savePath = co_await readOrNone(SettingStore::instance().getSavePath());
    if (!self || (m_written & SavePath) || !savePath || *savePath == m_savePath)
        co_return;
    m_savePath = *savePath;
    emit savePathChanged();
}

QCoro::QmlTask SettingsBridge::checkKey(const QString &key)
{
    return keyCheckAnswer(key);
}

void SettingsBridge::setApiKey(const QString &key)
{
    m_written |= ApiKey;
    // Written through even when it looks unchanged: before the load, the store may differ.
    SettingStore::instance().setApiKey(key);
    if (key == m_apiKey)
        return;
    m_apiKey = key;
    emit apiKeyChanged();
}

void SettingsBridge::setSavePath(const QString &path)
{
    m_written |= SavePath;
    SettingStore::instance().setSavePath(path);
    if (path == m_savePath)
        return;
    m_savePath = path;
    emit savePathChanged();
}

void SettingsBridge::setOutputMode(const QString &mode)
{
    if (!OutputPlacement::modeFromName(mode))
        return;
    m_written |= OutputMode;
    SettingStore::instance().setOutputMode(mode);
    if (mode == m_outputMode)
        return;
    m_outputMode = mode;
    emit outputModeChanged();
}

void SettingsBridge::setOutputSuffix(const QString &suffix)
{
    if (suffix.contains(QLatin1Char('/')) || suffix.contains(QLatin1Char('\\')))
        return;
    m_written |= OutputSuffix;
    SettingStore::instance().setOutputSuffix(suffix);
    if (suffix == m_outputSuffix)
        return;
    m_outputSuffix = suffix;
    emit outputSuffixChanged();
}

void SettingsBridge::setParallelTransfers(int count)
{
    m_written |= ParallelTransfers;
    const int clamped = qBound(minParallelTransfers(), count, maxParallelTransfers());
    const bool changed = clamped != m_parallelTransfers;
    m_parallelTransfers = clamped;
    // The store announces it; every controller applies it.
    SettingStore::instance().setParallelTransfers(clamped);
    if (changed)
        emit parallelTransfersChanged();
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

QString SettingsBridge::defaultOutputMode() const
{
    return OutputPlacement::modeName(OutputPlacement::Mode::OutputFolder);
}

QString SettingsBridge::defaultOutputSuffix() const
{
    return QString::fromLatin1(OutputPlacement::DefaultSuffix);
}
