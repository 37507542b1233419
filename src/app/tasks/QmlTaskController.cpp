// SPDX-License-Identifier: GPL-3.0-or-later
#include "QmlTaskController.h"

#include "EngineChoice.h"

#include "BatchNotifier.h"
#include "LauncherEntry.h"

#include "Console.h"
#include "InputCollector.h"
#include "NumberText.h"
#include "ParallelTransfers.h"
#include "SettingStore.h"
#include "Toaster.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QWindow>
#include <QPointer>
#include <QDir>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace {

// Each argument on its own, so a missing one keeps its place: it goes on like any file given
// by name, and its task reports the failed read.
InputCollector::Result collectInOrder(const QStringList &paths)
{
    // files and sourceRoots grow in step, one root for each file, because addByName() reads both
    // with the same index.
    InputCollector::Result all;
    for (const QString &path : paths) {
        const InputCollector::Result one = InputCollector::collect({path});
        // A missing path goes on with an empty root, which also makes addByName() check its
        // extension as it does for a picked file.
        if (!one.missing.isEmpty()) {
            all.files << path;
            all.sourceRoots << QString();
            continue;
        }
        all.files << one.files;
        all.sourceRoots << one.sourceRoots;
        all.folderCount += one.folderCount;
        all.imagesFromFolders += one.imagesFromFolders;
    }
    return all;
}

} // namespace

QmlTaskController::QmlTaskController(QObject *parent)
    : QmlTaskController(SettingStore::instance(), AppEnvironment::current(), parent)
{
}

// Wires the task controller to the models, notifier and progress that QML sees, forwarding its
// signals. Members are initialised in the order they are declared, so m_controller has to be
// declared before m_rows and m_progress, and m_progress before m_launcherEntry, which dereferences
// it.
QmlTaskController::QmlTaskController(SettingStore &settings, const AppEnvironment &environment, QObject *parent)
    : QObject(parent)
    , m_controller(settings, environment)
    , m_rows(new TaskRowModel(m_controller.taskList(), this))
    , m_watchedFolders(new WatchedFolderModel(m_feed, this))
    , m_notifier(new BatchNotifier(this))
    , m_progress(new BatchProgress(m_controller, this))
    , m_launcherEntry(new LauncherEntry(*m_progress, QDBusConnection::sessionBus(), this))
{
    TinyImageInfoController *c = &m_controller;
    connect(c, &TinyImageInfoController::taskCountChanged, this, &QmlTaskController::taskCountChanged);
    connect(c, &TinyImageInfoController::savedSizeChanged, this, &QmlTaskController::savedSizeChanged);
    connect(c, &TinyImageInfoController::compressionCountChanged, this, &QmlTaskController::compressionCountChanged);
    connect(c, &TinyImageInfoController::runningTasksChanged, this, &QmlTaskController::runningTasksChanged);
    connect(c, &TinyImageInfoController::failedTasksChanged, this, &QmlTaskController::failedTasksChanged);
    connect(c, &TinyImageInfoController::uploadsStopped, this, &QmlTaskController::uploadsStopped);
    connect(c, &TinyImageInfoController::engineSwitched, this, &QmlTaskController::engineSwitched);
    // The controller tells it once; the console line with the cause is its own.
    connect(c, &TinyImageInfoController::resumeUnavailable, this,
            [] { Toaster::instance().toastMessage(tr("Resume is off for this run")); });
    // Failed tasks leave the folder as it was; when outputs go to several folders, the one that
    // succeeded last is kept.
    connect(c, &TinyImageInfoController::taskFinished, this, [this](const TaskOutcome &outcome) {
        // The folder a notice's "Open folder" shows: where this batch's outputs went.
        if (outcome.succeeded())
            m_lastOutputFolder = QFileInfo(outcome.output).absolutePath();
    });
    connect(c, &TinyImageInfoController::batchFinished, this, [this](const BatchSummary &summary) {
        notifyBatch(summary);
        emit batchFinished(summary);
    });
    // Settings are told apart by address, so only the Settings::parallelTransfers object itself
    // matches. A text that does not parse gives the default count.
    connect(&settings, &SettingStore::changed, this, [this](const Setting &setting, const QString &text) {
        if (&setting != &Settings::parallelTransfers)
            return;
        // Set before the value is applied, so that a stored value still being read cannot replace
        // this newer one.
        m_parallelTransfersWritten = true;
        applyParallelTransfers(Settings::parallelTransfers.parse(text).value_or(ParallelTransfers::Default));
    });
    // Runs last, once the handler above can record a change that arrives during the read. The
    // constructor does not wait for it.
    applyStoredParallelTransfers();
}

QmlTaskController::~QmlTaskController() = default;

QCoro::Task<> QmlTaskController::applyStoredParallelTransfers()
{
    QPointer<QmlTaskController> self(this);
    std::optional<int> stored;
    try {
        stored = co_await m_controller.settings().stored(Settings::parallelTransfers);
    } catch (const SettingsError &e) {
        // The controller keeps its default; the sheet can still set a new value.
        Console::line(QStringLiteral("settings unavailable: ") + QString::fromUtf8(e.what()));
    }
    // Applied only if nothing was written meanwhile: if the read began with 2 and the user then
    // chose 5, the late 2 is dropped.
    if (self && stored && !self->m_parallelTransfersWritten)
        self->applyParallelTransfers(*stored);
}

void QmlTaskController::applyParallelTransfers(int count)
{
    // The count is read back from the controller rather than compared with the argument, so the
    // signal tells of a change in what the controller reports.
    const int before = m_controller.parallelTransfers();
    m_controller.setParallelTransfers(count);
    if (m_controller.parallelTransfers() != before)
        emit parallelTransfersChanged();
}

void QmlTaskController::notifyBatch(const BatchSummary &summary)
{
    // The window is the only one: it is active when the application is.
    const QWindow *focus = QGuiApplication::focusWindow();
    // With no focused window the pointer is null and the notifier is told that the application is
    // not active.
    m_notifier->batchFinished(summary, m_lastOutputFolder, focus && focus->isActive());
}

// Builds the line from its counts: 3 images at 2 compressions with 120 used give "3 images × 2
// compressions = 6; 120 used this month". A negative usedThisMonth means the count is unknown and
// leaves the last part out.
QString QmlTaskController::costLine(int images, int compressionsPerImage, qint64 usedThisMonth)
{
    const QLocale locale = NumberText::locale();
    // Each count with its own word, so that each language puts its plural there.
    const QString imageCount = (images == 1 ? tr("%1 image", "", images) : tr("%1 images", "", images))
                                   .arg(locale.toString(images));
    const QString compressionCount = (compressionsPerImage == 1 ? tr("%1 compression", "", compressionsPerImage)
                                                                : tr("%1 compressions", "", compressionsPerImage))
                                         .arg(compressionsPerImage);
    // One factor is widened first so that the product is computed in 64 bits.
    QString line = tr("%1 × %2 = %3", "images × compressions each = total")
                       .arg(imageCount, compressionCount, locale.toString(qint64(images) * compressionsPerImage));
    if (usedThisMonth >= 0)
        line += tr("; %1 used this month").arg(locale.toString(usedThisMonth));
    return line;
}

QString QmlTaskController::pastFreeWarning(int images, int compressionsPerImage, qint64 usedThisMonth)
{
    const qint64 cost = qint64(images) * compressionsPerImage;
    // Speaks only for the batch that crosses the limit: silent when usage is unknown, already past
    // it, or still within it afterwards. With 10 compressions left, a cost of 10 says nothing and
    // a cost of 11 warns.
    if (usedThisMonth < 0 || usedThisMonth > FreeCompressions || usedThisMonth + cost <= FreeCompressions)
        return {};
    const QLocale locale = NumberText::locale();
    return tr("This batch takes the month past %1 compressions (%2 used + %3): a free account stops there")
        .arg(locale.toString(FreeCompressions), locale.toString(usedThisMonth), locale.toString(cost));
}

// Updates the cost line and warns about the free limit from the stored output options. addByName()
// does not wait for it, so it guards against the controller being destroyed during the read.
QCoro::Task<> QmlTaskController::announceCost(int images)
{
    QPointer<QmlTaskController> self(this);
    OutputOptions options;
    try {
        options = co_await OutputOptions::stored(m_controller.settings());
    } catch (const SettingsError &) {
        co_return; // the pipelines say so on their rows
    }
    if (!self)
        co_return;
    // Without any output option the line becomes empty, which clears the one an earlier batch
    // left.
    const QString line = options.any() ? costLine(images, options.compressionsPerImage(), compressionCount()) : QString();
    if (line != m_costText) {
        m_costText = line;
        emit costTextChanged();
    }
    if (!options.any())
        co_return;
    const QString warning = pastFreeWarning(images, options.compressionsPerImage(), compressionCount());
    if (!warning.isEmpty())
        Toaster::instance().toastMessage(warning);
}

void QmlTaskController::addPickedFiles(const QList<QUrl> &files)
{
    QStringList paths;
    for (const QUrl &url : files)
        paths << url.toLocalFile();
    // Picked files are not walked, so each gets an empty root and has its extension checked.
    addByName(paths, QStringList(paths.size(), QString()));
}

void QmlTaskController::addByName(const QStringList &files, const QStringList &sourceRoots)
{
    QStringList accepted, roots;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString &path = files[i];
        // A folder's images were chosen by the walk; only names given by the user are checked.
        if (!sourceRoots[i].isEmpty() || InputCollector::hasImageExtension(path)) {
            accepted << path;
            roots << sourceRoots[i];
            continue;
        }
        Toaster::instance().toastMessage(tr("invalid image file"));
        Console::line(QStringLiteral("invalid image file : ") + path);
    }
    // When every name was refused, the previous cost line stays and no tasks are added.
    if (accepted.isEmpty())
        return;
    // Its reads are queued before the pipelines' own, so it speaks before any upload.
    announceCost(int(accepted.size()));
    m_controller.refreshWithInputs(accepted, roots);
}

QCoro::QmlTask QmlTaskController::addInputs(const QList<QUrl> &inputs)
{
    QStringList paths;
    for (const QUrl &url : inputs)
        paths << url.toLocalFile();
    return addInputsInTurn(paths);
}

// Walks the paths on a pool thread, then adds the results in the order of the calls, not in the
// order the walks end. The paths come by value because the coroutine outlives the caller's list.
QCoro::Task<> QmlTaskController::addInputsInTurn(QStringList paths)
{
    // Taken before the first wait, so ticket numbers follow the order of the calls.
    const quint64 ticket = m_nextInputTicket++;
    QPointer<QmlTaskController> self(this);
    InputCollector::Result found = co_await QtConcurrent::run(collectInOrder, paths);
    if (!self)
        co_return;
    // A batch whose walk ended before an earlier one's waits here for its turn.
    self->m_walkedInputs.emplace(ticket, std::move(found));
    // If ticket 1 ends while ticket 0 is still walking, the search for 0 finds nothing and 1 stays
    // in the map. When 0 ends, its pass adds 0 and then 1.
    for (auto next = self->m_walkedInputs.find(self->m_inputTurn); next != self->m_walkedInputs.end();
         next = self->m_walkedInputs.find(self->m_inputTurn)) {
        // The batch is taken out and the turn advanced before addWalked() runs, so anything that
        // call sets off finds the queue already moved on.
        const InputCollector::Result batch = std::move(next->second);
        self->m_walkedInputs.erase(next);
        ++self->m_inputTurn;
        self->addWalked(batch);
    }
}

void QmlTaskController::addWalked(const InputCollector::Result &found)
{
    // Files come first, so the folder message follows any toast about a refused name. Inputs
    // without a folder get no summary.
    addByName(found.files, found.sourceRoots);
    if (found.folderCount > 0) {
        Toaster::instance().toastMessage(found.imagesFromFolders > 0
                                             ? InputCollector::summary(found.imagesFromFolders, found.folderCount)
                                             : noImagesText(found.folderCount));
    }
}

QString QmlTaskController::noImagesText(int folders)
{
    // The count goes to tr() as well as to arg(): the first picks the plural form, the second
    // fills in %1.
    return folders == 1 ? tr("No images found in this folder")
                        : tr("No images found in these %1 folders", "", folders).arg(folders);
}
