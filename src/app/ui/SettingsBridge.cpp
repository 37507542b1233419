// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsBridge.h"

#include "AppearanceMonitor.h"
#include "Console.h"
#include "OutputPlacement.h"
#include "ParallelTransfers.h"
#include "SettingStore.h"
#include "TinyImageInfoController.h"
#include "TinyServiceClient.h"

#include <QPointer>
#include <QStringList>
#include <QCoreApplication>
#include <QVariantMap>

#include <exception>

namespace {

// The appearances, the default first.
// A read that cannot answer counts as nothing stored; the view shows the default.
template<typename T>
QCoro::Task<std::optional<T>> readOrNone(QCoro::Task<std::optional<T>> read)
{
    // The await sits inside the try because a failed read throws where its task is awaited.
    // Wrapping the reads one by one means a setting that fails costs only itself: loadAll() goes
    // on to the next and falls back to a default for this one.
    try {
        co_return co_await std::move(read);
    } catch (const std::exception &e) {
        Console::line(QStringLiteral("settings unavailable: ") + QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
}

// `key` is taken by value so that it lives in the coroutine's frame; a reference from the caller
// could be gone once the check suspends. Nothing of the bridge is touched here, so the answer can
// arrive after the bridge is destroyed.
QCoro::Task<QVariant> keyCheckAnswer(QString key)
{
    const TinyServiceClient client(SettingStore::instance(), AppEnvironment::current());
    const TinyServiceClient::KeyCheck check = co_await client.checkKey(key);
    // Stays empty when the service gave no count, so the two valid answers can append it without
    // asking. With a count of 42 the text ends in "(42 compressions this month)".
    const QString count = check.compressionCount
        ? QCoreApplication::translate("SettingsBridge", " (%n compressions this month)", "", int(*check.compressionCount)) : QString();
    QVariantMap answer;
    switch (check.result) {
    case TinyServiceClient::KeyCheck::Result::Valid:
        answer = {{QStringLiteral("result"), SettingsBridge::KeyValid}, {QStringLiteral("text"), QCoreApplication::translate("SettingsBridge", "Key valid") + count}};
        break;
    case TinyServiceClient::KeyCheck::Result::LimitReached:
        answer = {{QStringLiteral("result"), SettingsBridge::KeyLimitReached},
                  {QStringLiteral("text"),
                   QCoreApplication::translate("SettingsBridge", "Key valid, monthly limit reached") + count}};
        break;
    case TinyServiceClient::KeyCheck::Result::Refused:
        answer = {{QStringLiteral("result"), SettingsBridge::KeyRefused}, {QStringLiteral("text"), QCoreApplication::translate("SettingsBridge", "Key refused")}};
        break;
    case TinyServiceClient::KeyCheck::Result::Unknown:
        answer = {{QStringLiteral("result"), SettingsBridge::KeyUnknown},
                  {QStringLiteral("text"), QCoreApplication::translate("SettingsBridge", "Could not check the key")}};
        break;
    }
    co_return QVariant(answer);
}

} // namespace

// The members start on the defaults, so views have something valid to show before load() answers.
SettingsBridge::SettingsBridge(QObject *parent)
    : QObject(parent)
    , m_outputMode(defaultOutputMode())
    , m_outputSuffix(defaultOutputSuffix())
    , m_parallelTransfers(defaultParallelTransfers())
{
    connect(&SettingStore::instance(), &SettingStore::writeFailed, this, &SettingsBridge::writeFailed);
    connect(&SettingStore::instance(), &SettingStore::parallelTransfersChanged, this, [this](int count) {
        // Drops the echo of our own write: setParallelTransfers() has already put the value in the
        // member, so the views are not told twice. A count set elsewhere differs and passes
        // through.
        if (count == m_parallelTransfers)
            return;
        m_parallelTransfers = count;
        emit parallelTransfersChanged();
    });
}

void SettingsBridge::load()
{
    // m_loading covers the time the reads are suspended, m_loaded the time after. Without the
    // first, a second call during the wait would start a second round of reads.
    if (m_loading || m_loaded)
        return;
    m_loading = true;
    // The task is dropped on purpose: a QCoro task starts at once and runs to its end without its
    // handle.
    loadAll();
}

QCoro::Task<> SettingsBridge::loadAll()
{
    // The bridge may be destroyed while a read is suspended; this pointer turns null then, which a
    // plain `this` would not show.
    QPointer<SettingsBridge> self(this);
    SettingStore &store = SettingStore::instance();
    // The reads run one after another into locals. No property changes until all have answered,
    // and a setter called in between leaves its bit in m_written for the code below.
    const std::optional<QString> savePath = co_await readOrNone(store.getSavePath());
    const std::optional<QString> apiKey = co_await readOrNone(store.getApiKey());
    const std::optional<int> parallel = co_await readOrNone(store.getParallelTransfers());
    const std::optional<QString> mode = co_await readOrNone(store.getOutputMode());
    const std::optional<QString> suffix = co_await readOrNone(store.getOutputSuffix());
    std::optional<OutputOptions> options;
    // On failure `options` stays empty and the block for it below is skipped, leaving m_options as
    // it is.
    try {
        options = co_await OutputOptions::stored(store);
    } catch (const std::exception &e) {
        Console::line(QStringLiteral("settings unavailable: ") + QString::fromUtf8(e.what()));
    }
    const std::optional<QString> appearance = co_await readOrNone(store.getPreference(QString::fromLatin1(AppearanceKey)));
    const std::optional<QString> engine = co_await readOrNone(store.getPreference(QString::fromLatin1(EngineChoice::Key)));
    const std::optional<QString> keepDates = co_await readOrNone(store.getPreference(QString::fromLatin1(KeepDates::Key)));
    // One check is enough because nothing below suspends again. Add another after any new co_await
    // that comes before a use of a member.
    if (!self)
        co_return;
    // Applies one loaded value unless its property was set here meanwhile, and signals only a real
    // change. With ApiKey (1) and OutputMode (4) set, m_written is 5: 5 & 4 is not 0, so the mode
    // stays, while 5 & 2 is 0, so the save path is taken.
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
    // Anything else stored (a newer version's) follows the system.
    const QString knownAppearance = appearance && AppearanceMonitor::names().contains(*appearance) ? *appearance
                                                                                           : AppearanceMonitor::names().constFirst();
    take(Appearance, m_appearance, knownAppearance, &SettingsBridge::appearanceChanged);
    // Parsed and then named again, so m_engine holds only names that EngineChoice itself gives;
    // nothing stored, or a text it does not know, becomes the default.
    const std::optional<EngineChoice::Choice> knownEngine = engine ? EngineChoice::parse(*engine, nullptr) : std::nullopt;
    take(Engine, m_engine, EngineChoice::name(knownEngine.value_or(EngineChoice::Default)), &SettingsBridge::engineChanged);
    take(KeepDatesField, m_keepDates, KeepDates::parse(keepDates.value_or(QString())).value_or(KeepDates::Default),
         &SettingsBridge::keepDatesChanged);
    if (options) {
        // Kept to compare with afterwards: the option properties share one signal, so it is sent
        // once for the whole group instead of once per field.
        const OutputOptions before = m_options;
        // Fields set here meanwhile keep their values.
        if (!(m_written & Convert))
            m_options.convert = options->convert;
        if (!(m_written & Background))
            m_options.background = options->background;
        // Method and sides share one bit because they mean something only together; mixing a
        // stored width with a method set here could give a resize nobody chose.
        if (!(m_written & Resize)) {
            m_options.resize = options->resize;
            m_options.width = options->width;
            m_options.height = options->height;
        }
        // The three flags are stored as one text under one key, so they also share one bit.
        if (!(m_written & Preserve)) {
            m_options.preserveCopyright = options->preserveCopyright;
            m_options.preserveCreation = options->preserveCreation;
            m_options.preserveLocation = options->preserveLocation;
        }
        // The background is compared on its own, so a change of it is announced even if the
        // request body comes out the same.
        if (m_options.requestBody() != before.requestBody() || m_options.background != before.background)
            emit optionsChanged();
    }
    // Reached even when reads failed: the bridge then counts as loaded with its defaults, and
    // load() will not read again. loadedChanged comes last, so a handler finds every property
    // already settled.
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
    // The default must be in place before the path is read back, or the read could still find
    // nothing. Neither step uses a member, so the check for a destroyed bridge can wait until both
    // are done.
    co_await SettingStore::instance().initDefaultSavePath();
    const std::optional<QString> savePath = co_await readOrNone(SettingStore::instance().getSavePath());
    // `self` is tested first because the other tests read members. A path set by the user
    // meanwhile wins, and a failed read leaves the shown path alone.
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
    // Marked before anything else, even for an unchanged key, so that a load still waiting cannot
    // put the stored one back.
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
    // This bit holds off reloadSavePath() as well as loadAll().
    m_written |= SavePath;
    SettingStore::instance().setSavePath(path);
    if (path == m_savePath)
        return;
    m_savePath = path;
    emit savePathChanged();
}

void SettingsBridge::setOutputMode(const QString &mode)
{
    // Refused before the bit is set: a bad name must not stop the load from filling in the stored
    // mode.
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
    // Both kinds of slash are refused on every platform: "-small" passes, "a/b" and "a\b" do not.
    // An empty suffix passes too.
    if (suffix.contains(QLatin1Char('/')) || suffix.contains(QLatin1Char('\\')))
        return;
    m_written |= OutputSuffix;
    SettingStore::instance().setOutputSuffix(suffix);
    if (suffix == m_outputSuffix)
        return;
    m_outputSuffix = suffix;
    emit outputSuffixChanged();
}

void SettingsBridge::setAppearance(const QString &appearance)
{
    if (!AppearanceMonitor::names().contains(appearance))
        return;
    m_written |= Appearance;
    SettingStore::instance().setPreference(QString::fromLatin1(AppearanceKey), appearance);
    if (appearance == m_appearance)
        return;
    m_appearance = appearance;
    emit appearanceChanged();
}

void SettingsBridge::setEngine(const QString &engine)
{
    if (!EngineChoice::parse(engine, nullptr))
        return;
    m_written |= Engine;
    SettingStore::instance().setPreference(QString::fromLatin1(EngineChoice::Key), engine);
    if (engine == m_engine)
        return;
    m_engine = engine;
    emit engineChanged();
}

void SettingsBridge::setKeepDates(bool keep)
{
    m_written |= KeepDatesField;
    // Stored as the text KeepDates::name() gives, which loadAll() reads back with
    // KeepDates::parse(); the two must stay a pair.
    SettingStore::instance().setPreference(QString::fromLatin1(KeepDates::Key), KeepDates::name(keep));
    if (keep == m_keepDates)
        return;
    m_keepDates = keep;
    emit keepDatesChanged();
}

void SettingsBridge::setParallelTransfers(int count)
{
    m_written |= ParallelTransfers;
    const int clamped = ::ParallelTransfers::clamp(count);
    const bool changed = clamped != m_parallelTransfers;
    // Set before the store is told, so that the handler connected in the constructor finds the
    // value already there and stays quiet. The signal is then sent below, once.
    m_parallelTransfers = clamped;
    // The store announces it; every controller applies it.
    SettingStore::instance().setParallelTransfers(clamped);
    if (changed)
        emit parallelTransfersChanged();
}

QString SettingsBridge::convert() const
{
    return OutputOptions::convertName(m_options.convert);
}

void SettingsBridge::setConvert(const QString &convert)
{
    // The parser wants a place for its reason, but a property setter has no way to return it; a
    // refused text just leaves the old value.
    QString ignored;
    const std::optional<OutputOptions::Convert> value = OutputOptions::parseConvert(convert, &ignored);
    if (!value)
        return;
    m_options.convert = *value;
    storeOption(Convert, OutputOptions::ConvertKey, convert);
}

void SettingsBridge::setBackground(const QString &background)
{
    if (!OutputOptions::isBackground(background))
        return;
    m_options.background = background;
    storeOption(Background, OutputOptions::BackgroundKey, background);
}

QString SettingsBridge::resizeMethod() const
{
    // The part before the first colon: "scale:800" gives "scale", and "off", having no colon,
    // comes back whole.
    return m_options.resizeText().section(QLatin1Char(':'), 0, 0);
}

bool SettingsBridge::setResize(const QString &method, int width, int height)
{
    // Builds the text form that parseResize() reads: scale with 800 and 0 gives "scale:800", with
    // 0 and 600 "scale:x600"; fit with 300 and 200 gives "fit:300x200"; "off" stands alone.
    QString text = method;
    if (method == QLatin1String("scale"))
        text += width > 0 && height <= 0 ? QStringLiteral(":%1").arg(width) : QStringLiteral(":x%1").arg(height);
    else if (method != QLatin1String("off"))
        text += QStringLiteral(":%1x%2").arg(width).arg(height);
    // Parsed into a scratch object, so a refused size leaves m_options untouched.
    OutputOptions parsed;
    QString why;
    // scale with both sides, or a side of 0, is refused here as the service would refuse it.
    if ((method == QLatin1String("scale") && (width > 0) == (height > 0)) || !parsed.parseResize(text, &why))
        return false;
    m_options.resize = parsed.resize;
    m_options.width = parsed.width;
    m_options.height = parsed.height;
    storeOption(Resize, OutputOptions::ResizeKey, m_options.resizeText());
    return true;
}

void SettingsBridge::setPreserveCopyright(bool keep)
{
    // The text is rebuilt from all three flags, so the other two are written again along with this
    // one.
    m_options.preserveCopyright = keep;
    storeOption(Preserve, OutputOptions::PreserveKey, m_options.preserveText());
}

void SettingsBridge::setPreserveCreation(bool keep)
{
    m_options.preserveCreation = keep;
    storeOption(Preserve, OutputOptions::PreserveKey, m_options.preserveText());
}

void SettingsBridge::setPreserveLocation(bool keep)
{
    m_options.preserveLocation = keep;
    storeOption(Preserve, OutputOptions::PreserveKey, m_options.preserveText());
}

// The caller must have changed m_options already: the signal makes views read the properties again
// at once. It is sent on each call, also when the value is the same.
void SettingsBridge::storeOption(int field, const char *key, const QString &value)
{
    m_written |= field;
    SettingStore::instance().setPreference(QString::fromLatin1(key), value);
    emit optionsChanged();
}

int SettingsBridge::minParallelTransfers() const
{
    return ::ParallelTransfers::Min;
}

int SettingsBridge::automaticParallelTransfers() const
{
    return ::ParallelTransfers::Automatic;
}

int SettingsBridge::maxParallelTransfers() const
{
    return ::ParallelTransfers::Max;
}

int SettingsBridge::defaultParallelTransfers() const
{
    return ::ParallelTransfers::Default;
}

// The constructor calls this while members are still being initialised, so it must not read any;
// the same holds for the other defaults used there.
QString SettingsBridge::defaultOutputMode() const
{
    return OutputPlacement::modeName(OutputPlacement::Mode::OutputFolder);
}

QString SettingsBridge::defaultOutputSuffix() const
{
    return QString::fromLatin1(OutputPlacement::DefaultSuffix);
}
