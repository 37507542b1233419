// SPDX-License-Identifier: GPL-3.0-or-later
#include "HomeFlow.h"

#include "FileChoosers.h"
#include "HostActions.h"
#include "QmlTaskController.h"
#include "SettingsBridge.h"
#include "Toaster.h"

#include "Console.h"
#include "EngineChoice.h"
#include "SettingStore.h"
#include "Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace {

// The first setting that files cannot be added without, in the order the user is asked for
// them; none when the store cannot be read.
enum class Missing { Nothing, ApiKey, SavePath };

QCoro::Task<std::optional<Missing>> missingSetting(SettingStore &settings)
{
    try {
        // With no key, only "This computer" needs none; Automatic asks, offering it.
        const std::optional<QString> key = co_await settings.getApiKey();
        if (!key) {
            const EngineChoice::Choice engine = co_await settings.value(Settings::engine);
            if (engine != EngineChoice::Choice::Local)
                co_return Missing::ApiKey;
        }
        // The empty text counts as stored.
        if (!(co_await settings.getSavePath()).has_value())
            co_return Missing::SavePath;
        co_return Missing::Nothing;
    } catch (const SettingsError &e) {
        Console::line(QStringLiteral("settings unavailable: ") + QString::fromUtf8(e.what()));
        co_return std::nullopt;
    }
}

} // namespace

HomeFlow::HomeFlow(QObject *parent)
    : QObject(parent)
{
}

HomeFlow::~HomeFlow() = default;

void HomeFlow::setController(QmlTaskController *controller)
{
    if (m_controller == controller)
        return;
    for (const QMetaObject::Connection &connection : m_controllerConnections)
        disconnect(connection);
    m_controllerConnections.clear();
    m_controller = controller;
    if (controller) {
        // Automatic moved the rest of the batch to this computer: said once.
        m_controllerConnections.push_back(connect(controller, &QmlTaskController::engineSwitched, this,
                                                  [](ServiceFailure::Kind kind) {
            toast(kind == ServiceFailure::Kind::MonthlyLimit
                      ? tr("Monthly limit reached: the rest is compressed on this computer")
                      : tr("TinyPNG cannot be reached: the rest is compressed on this computer"));
        }));
        // A refused key or a used-up month stopped the batch: said once, with the way out.
        m_controllerConnections.push_back(connect(controller, &QmlTaskController::uploadsStopped, this,
                                                  [this](ServiceFailure::Kind kind) {
            if (kind == ServiceFailure::Kind::KeyRefused) {
                toast(tr("Your API key was refused"));
                emit sheetRequested();
            } else if (kind == ServiceFailure::Kind::MonthlyLimit) {
                toast(tr("Monthly limit reached"));
            }
        }));
    }
    emit controllerChanged();
}

void HomeFlow::setSettings(SettingsBridge *settings)
{
    if (m_settings == settings)
        return;
    for (const QMetaObject::Connection &connection : m_settingsConnections)
        disconnect(connection);
    m_settingsConnections.clear();
    m_settings = settings;
    if (settings) {
        m_settingsConnections.push_back(connect(settings, &SettingsBridge::shownChanged, this, [this](const QString &name) {
            if (name == Settings::engine.name() && m_settings
                && m_settings->value(name).toString() == EngineChoice::name(EngineChoice::Choice::Local))
                releaseWaiting();
        }));
        m_settingsConnections.push_back(connect(settings, &SettingsBridge::keyCheckChanged, this, [this] {
            // A refused key lets nothing go; one that could not be checked does (the first
            // upload finds out, and Automatic falls back to this computer).
            const SettingsBridge::KeyCheck check = m_settings->keyCheck();
            if (check != SettingsBridge::KeyNotChecked && check != SettingsBridge::KeyChecking
                && check != SettingsBridge::KeyRefused)
                releaseWaiting();
        }));
        // A setting that could not be saved is kept for this session; the user should know.
        m_settingsConnections.push_back(connect(settings, &SettingsBridge::writeFailed, this, [](const QString &why) {
            toast(tr("Could not save the settings: %1").arg(why));
        }));
    }
    emit settingsChanged();
}

void HomeFlow::setChoosers(FileChoosers *choosers)
{
    if (m_choosers == choosers)
        return;
    m_choosers = choosers;
    emit choosersChanged();
}

void HomeFlow::start(const QList<QUrl> &initialFiles)
{
    if (m_settings) {
        m_settings->initDefaultSavePath();
        m_settings->load();
    }
    if (m_controller)
        m_controller->startWatching();
    addPaths(initialFiles);
}

void HomeFlow::pickFiles()
{
    whenReady({Files, {}});
}

void HomeFlow::pickFolder()
{
    whenReady({Folder, {}});
}

void HomeFlow::pickWatchedFolder()
{
    whenReady({WatchedFolder, {}});
}

void HomeFlow::addPaths(const QList<QUrl> &urls)
{
    // A later start without files only brings the window forward.
    if (urls.isEmpty())
        return;
    whenReady({std::nullopt, urls});
}

QCoro::Task<> HomeFlow::whenReady(Request request)
{
    if (!m_controller)
        co_return;
    QPointer<HomeFlow> self(this);
    const std::optional<Missing> missing = co_await missingSetting(m_controller->controller().settings());
    if (!self || !missing)
        co_return;
    switch (*missing) {
    case Missing::ApiKey: {
        // The files wait, the sheet open or not, until a key or this computer lets them go.
        const bool first = m_waiting.empty();
        m_waiting.push_back(std::move(request));
        if (first)
            emit filesWaitingChanged();
        emit sheetRequested();
        toast(tr("Please enter your TinyPNG Apikey"));
        break;
    }
    case Missing::SavePath:
        emit sheetRequested();
        toast(tr("Please choose your output path"));
        break;
    case Missing::Nothing:
        go(request);
        break;
    }
}

void HomeFlow::go(const Request &request)
{
    if (request.chooser)
        openChooser(*request.chooser);
    else if (m_controller)
        m_controller->addInputs(request.paths);
}

// The first chooser waits for the desktop's answer on its portal, so it is the right kind.
void HomeFlow::openChooser(Chooser chooser)
{
    if (!m_choosers || m_choosers->known()) {
        emit chooserRequested(chooser);
        return;
    }
    connect(m_choosers, &FileChoosers::knownChanged, this, [this, chooser] { emit chooserRequested(chooser); },
            Qt::SingleShotConnection);
    m_choosers->ask();
}

void HomeFlow::chosen(Chooser chooser, const QList<QUrl> &urls)
{
    if (!m_controller)
        return;
    switch (chooser) {
    case Files:
        m_controller->addPickedFiles(urls);
        break;
    case Folder:
        m_controller->addInputs(urls);
        break;
    case WatchedFolder:
        if (!urls.isEmpty())
            watch(urls.first());
        break;
    }
}

QCoro::Task<> HomeFlow::watch(QUrl folder)
{
    QPointer<WatchedFolderModel> folders = m_controller->watchedFolders();
    const QString words = co_await folders->watch(folder);
    if (!words.isEmpty())
        toast(words);
}

void HomeFlow::cancelled(Chooser chooser)
{
    switch (chooser) {
    case Files:
        toast(tr("Cancel Pick files"));
        break;
    case Folder:
        toast(tr("Cancel Pick folder"));
        break;
    case WatchedFolder:
        break;
    }
}

void HomeFlow::compressHere()
{
    if (m_settings)
        m_settings->set(Settings::engine.name(), EngineChoice::name(EngineChoice::Choice::Local));
    emit sheetCloseRequested();
}

void HomeFlow::sheetClosed()
{
    if (m_waiting.empty())
        return;
    // Closing with neither: a chooser asked for is not opened later, out of the blue (no file
    // was chosen yet); files given stay, and the sheet offers this computer again.
    std::erase_if(m_waiting, [](const Request &request) { return request.chooser.has_value(); });
    if (m_waiting.empty()) {
        emit filesWaitingChanged();
        return;
    }
    toast(tr("Your files are waiting: enter an API key or choose \"Compress on this computer\" in the settings"));
}

void HomeFlow::releaseWaiting()
{
    if (m_waiting.empty())
        return;
    const std::vector<Request> waiting = std::exchange(m_waiting, {});
    emit filesWaitingChanged();
    for (const Request &request : waiting)
        whenReady(request);
}

void HomeFlow::openOutputFolder()
{
    openOutputFolderNow();
}

QCoro::Task<> HomeFlow::openOutputFolderNow()
{
    if (!m_controller)
        co_return;
    SettingStore &store = m_controller->controller().settings();
    std::optional<QString> folder;
    bool whole = false;
    try {
        folder = co_await store.getSavePath();
        if (folder && !folder->isEmpty() && !QFileInfo(*folder).isDir())
            whole = co_await store.isDefaultSavePath(*folder);
    } catch (const SettingsError &) {
        co_return;
    }
    if (!folder || folder->isEmpty())
        co_return;
    const QString path = *folder;
    if (!QFileInfo(path).isDir()) {
        // Only the last component of a folder the user chose: a missing parent is a failure,
        // not something to invent. Our own default folder is made whole.
        const auto make = [path, whole] { return whole ? QDir().mkpath(path) : QDir().mkdir(path); };
        if (!co_await QtConcurrent::run(make))
            co_return;
    }
    HostActions::instance().openFolder(path);
}

void HomeFlow::toast(const QString &text)
{
    Toaster::instance().toastMessage(text);
}
