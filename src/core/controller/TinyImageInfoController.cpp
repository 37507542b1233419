// SPDX-License-Identifier: GPL-3.0-or-later
#include "TinyImageInfoController.h"

#include "Console.h"
#include "FileExtention.h"
#include "InputFile.h"
#include "PathProviderUtil.h"
#include "SettingStore.h"
#include "Trash.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace {

// Turns lists of files into rows and runs one coroutine per row through the pipeline, which
// reports back through the Host callbacks implemented here. Each started task raises m_running,
// and its end is copied into a TaskOutcome, counted into m_batch and told by signal. The step from
// 0 to above 0 opens a batch and the step back to 0 closes it, so code that starts several tasks
// holds an extra count meanwhile. stop() and account errors release waiting tasks through the
// scheduler, and the destructor drains whatever still runs. The month's compression count is
// loaded once and written back at a limited rate.
const int s_outcomeTypes = [] {
    // Registered while statics are initialised, before a controller made in main() can emit, so
    // that queued connections can carry both types by value.
    qRegisterMetaType<TaskOutcome>();
    qRegisterMetaType<BatchSummary>();
    return 0;
}();

} // namespace

TinyImageInfoController::TinyImageInfoController(QObject *parent)
    : TinyImageInfoController(SettingStore::instance(), AppEnvironment::current(), parent)
{
}

// Members here hold references to one another: the router to the service and local engine, the
// pipeline to the router and scheduler. Construction follows the declaration order in the header,
// not this list, so a member has to stay declared after those it is given.
TinyImageInfoController::TinyImageInfoController(SettingStore &settings, const AppEnvironment &environment,
                                                 QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_client(settings, environment)
    , m_service(m_client)
    , m_router(settings, m_service, m_local)
    , m_pipeline(*this, settings, m_router, m_scheduler)
    , m_taskList(new TaskListModel(this))
{
    // Connections follow the number of tasks allowed on the network, automatic or not.
    m_scheduler.setLimitListener([](int limit) { TransferEngine::setProcessConnectionLimit(limit); });
    // Passing the client's own limits back looks idle, but it wraps their onAttempt so that the
    // scheduler hears of every attempt from the first request on.
    setServiceLimits(m_client.limits());
    m_router.setSwitchListener([this](ServiceFailure::Kind kind) {
        // Recorded even during destruction; only the signal is held back then.
        m_batch.switchedToLocal = kind;
        if (!m_destroying)
            emit engineSwitched(kind);
    });
    m_summaryFrame.setSingleShot(true);
    m_summaryFrame.setInterval(TaskListModel::FrameMs);
    connect(&m_summaryFrame, &QTimer::timeout, this, &TinyImageInfoController::savedSizeChanged);
    m_keepCount.setSingleShot(true);
    m_keepCount.setInterval(KeepCountEveryMs);
    connect(&m_keepCount, &QTimer::timeout, this, &TinyImageInfoController::keepCompressionCount);
    loadCompressionCount();
}

TinyImageInfoController::~TinyImageInfoController()
{
    if (m_running > 0 || m_checking > 0) {
        // Set before stop(), because cancelled pipelines may report at once and listeners must not
        // be called from a controller being destroyed.
        m_destroying = true;
        stop();
        // The pipelines resume from posted events when their file work ends; let every one of
        // them reach its end here, however long a hash or a sync takes, rather than later on
        // freed memory. Nothing waits on a network: every transfer was just aborted.
        while (m_running > 0 || m_checking > 0)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 50);
    }
    // During destruction setRunning() returns before it keeps the count, and a pending m_keepCount
    // timer will not fire any more, so the last count is written here.
    keepCompressionCount();
}

void TinyImageInfoController::refreshWithFileList(const QStringList &files)
{
    refreshWithInputs(files, {});
}

void TinyImageInfoController::refreshWithInputs(const QStringList &files, const QStringList &sourceRoots)
{
    refreshWithInputs(files, sourceRoots, std::nullopt);
}

// The files join the running batch if there is one. With an empty list on an idle controller the
// count still goes 0, 1, 0, so batchFinished is emitted with nothing counted.
void TinyImageInfoController::refreshWithInputs(const QStringList &files, const QStringList &sourceRoots,
                                                 const std::optional<OutputPlacement> &placement)
{
    std::vector<TaskListModel::Item> items;
    items.reserve(size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        items.push_back(std::make_shared<TinyImageInfoItemViewModel>(files[i]));
        // value() gives an empty string past the end, so sourceRoots may be shorter than files;
        // refreshWithFileList() relies on this by passing none.
        items.back()->sourceRoot = sourceRoots.value(i);
        items.back()->placement = placement;
    }
    m_uploadsStopped.reset();
    // Held while the pipelines start: one that ends at once must not end the batch.
    setRunning(m_running + 1);
    // A pipeline runs inside this call until it first suspends. With three files on an idle
    // controller m_running climbs from the held 1 to 4, or stays lower if some end at once, and
    // cannot reach 0 before the hold is released.
    for (const TaskListModel::Item &item : items)
        beginCompressTask(item);
    m_taskList->append(items);
    m_taskCount = m_taskList->size();
    emit taskCountChanged();
    // A pipeline whose file check was already done can fail before its item was listed, when
    // the failed count it told did not hold it yet.
    emit failedTasksChanged();
    setRunning(m_running - 1);
}

QCoro::Task<bool> TinyImageInfoController::alreadyDone(QString file, QString sourceRoot,
                                                      std::optional<OutputPlacement> placement)
{
    auto item = std::make_shared<TinyImageInfoItemViewModel>(file);
    item->sourceRoot = sourceRoot;
    item->placement = placement;
    // Counted apart from m_running so that a check opens no batch. The destructor waits for this
    // count too, which is why members can be used after the co_await without a guard.
    ++m_checking;
    bool done = false;
    try {
        // If this throws, done stays false, so the caller treats the file as still to be
        // compressed.
        done = co_await m_pipeline.alreadyDone(item);
    } catch (const std::exception &e) {
        // Settings that cannot be read: the task says so in its row.
        Console::line(QStringLiteral("cannot tell whether done ") + file + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
    --m_checking;
    co_return done;
}

// The item is taken by value because the coroutine outlives the caller's list; its own copy keeps
// the row's data alive even if the row is removed.
QCoro::Task<> TinyImageInfoController::beginCompressTask(TaskListModel::Item item)
{
    setRunning(m_running + 1);
    QPointer<TinyImageInfoController> self(this);
    try {
        co_await m_pipeline.run(item, m_stopToken);
    } catch (const std::exception &e) {
        // An unreadable settings store: the task cannot go on, and must not look as if it ran.
        Console::line(QStringLiteral("compress task error ") + QString::fromUtf8(e.what()));
        // A task that had already reached an end keeps it; otherwise the row would stay in a
        // running state for good.
        if (self && !hasEnded(item->status)) {
            ServiceFailure failure;
            failure.kind = ServiceFailure::Kind::Unusable;
            failure.detail = QCoreApplication::translate("TinyImageInfoController", "Settings unavailable: %1").arg(QString::fromUtf8(e.what()));
            // The status at the moment of the throw picks the kind of failure: downloading becomes
            // downloadFail, every other unfinished status becomes uploadFail.
            item->fail(item->status == TinyImageInfoStatus::downloading ? TinyImageInfoStatus::downloadFail
                                                                         : TinyImageInfoStatus::uploadFail,
                       failure.kind, TaskOutcome::LocalFailure::None, failure.reason());
            self->taskChanged(item);
            self->taskFailed(item);
        }
    }
    if (!self)
        co_return;
    // Before the count drops: the last task must be in m_batch when setRunning(0) emits the
    // summary.
    taskEnded(item);
    setRunning(m_running - 1);
}

void TinyImageInfoController::taskEnded(const TaskListModel::Item &item)
{
    TaskOutcome outcome;
    outcome.input = item->file;
    outcome.output = item->outputPath;
    outcome.copiedFrom = item->copiedFrom;
    outcome.status = item->status;
    outcome.serviceFailure = item->serviceFailure;
    outcome.localFailure = item->localFailure;
    outcome.reason = outcome.skipped() ? QCoreApplication::translate("TinyImageInfoController", "Already compressed") : item->failureReason;
    outcome.tries = item->tries;
    outcome.options = item->options;
    outcome.outputType = item->outputType;
    outcome.width = item->outputWidth;
    outcome.height = item->outputHeight;
    if (!item->engine.isEmpty() && outcome.succeeded())
        outcome.engine = item->engine;
    outcome.keptOriginal = item->keptOriginal;
    outcome.note = item->note;
    if (outcome.succeeded() && item->copiedFrom.isEmpty())
        outcome.distance = item->distance;
    // The size read by the pipeline comes first. The file on disk is asked only when the task did
    // not succeed, since after a success that path may hold the output that replaced the original.
    if (item->imageInfo && item->imageInfo->input)
        outcome.inputSize = item->imageInfo->input->size;
    else if (const QFileInfo original(item->file); original.isFile() && !outcome.succeeded())
        outcome.inputSize = original.size();
    if (outcome.succeeded() && item->imageInfo && item->imageInfo->output)
        outcome.outputSize = item->outputBytes.value_or(item->imageInfo->output->size);

    if (outcome.succeeded()) {
        ++m_batch.succeeded;
        m_batch.local += outcome.engine == QLatin1String("local");
        m_batch.bytesIn += outcome.inputSize.value_or(0);
        // An unknown output size counts as the input size, so it claims no saving: 900 bytes in
        // without an output size adds 900 to both sums.
        m_batch.bytesOut += outcome.outputSize.value_or(outcome.inputSize.value_or(0));
    } else if (outcome.skipped()) {
        ++m_batch.skipped;
    } else if (outcome.cancelled()) {
        ++m_batch.cancelled;
    } else {
        ++m_batch.failed;
    }
    if (!m_destroying)
        emit taskFinished(outcome);
}

void TinyImageInfoController::setRunning(int running)
{
    // Only the step up from 0 resets the summary and clock. Tasks added while others run are
    // counted into the same batch.
    if (m_running == 0 && running > 0) {
        m_batch = BatchSummary();
        m_batchClock.start();
        m_router.newBatch();
    }
    // Assigned before the m_destroying return, because the destructor's loop waits for this value
    // to reach 0.
    m_running = running;
    if (m_destroying)
        return;
    emit runningTasksChanged();
    if (running == 0) {
        keepCompressionCount();
        m_batch.elapsedMs = m_batchClock.elapsed();
        m_batch.compressionCount = m_compressionCount;
        emit batchFinished(m_batch);
    }
}

void TinyImageInfoController::setParallelTransfers(int count)
{
    m_scheduler.setLimit(ParallelTransfers::clamp(count));
    // The limit is read back from the scheduler, since count may have been clamped or may be the
    // Automatic marker rather than a number of connections.
    TransferEngine::setProcessConnectionLimit(m_scheduler.limit());
}

// Expects limits whose onAttempt is the caller's own. Limits that already carry this wrapper would
// report each attempt to the scheduler twice.
void TinyImageInfoController::setServiceLimits(const TinyServiceClient::Limits &limits)
{
    TinyServiceClient::Limits withScheduler = limits;
    TransferScheduler *scheduler = &m_scheduler;
    withScheduler.onAttempt = [scheduler, also = limits.onAttempt](TinyServiceClient::Attempt attempt) {
        // Everything but Succeeded counts as a transient failure, and so would a value added to
        // Attempt later.
        if (attempt == TinyServiceClient::Attempt::Succeeded)
            scheduler->transferSucceeded();
        else
            scheduler->transferFailedTransiently();
        if (also)
            also(attempt);
    };
    m_client.setLimits(withScheduler);
}

void TinyImageInfoController::taskChanged(const TaskListModel::Item &item)
{
    m_taskList->refresh(item.get());
}

void TinyImageInfoController::taskFailed(const TaskListModel::Item &)
{
    if (!m_destroying)
        emit failedTasksChanged();
}

void TinyImageInfoController::taskSucceeded(const TaskListModel::Item &item)
{
    m_savedSize += item->savedKB;
    // A running timer is not restarted, so a steady stream of successes cannot postpone the
    // signal. Three tasks saving 10, 20 and 30 within one frame give one signal and a total raised
    // by 60.
    if (!m_summaryFrame.isActive())
        m_summaryFrame.start();
}

void TinyImageInfoController::stop()
{
    if (m_running == 0)
        return;
    Console::line(QStringLiteral("stopping the batch"));
    // The cause is in place before endWaiting() releases the waiting tasks, as in accountFailed().
    // The new token keeps tasks started later from being cancelled by this stop.
    m_stopToken->cancel();
    m_stopToken = std::make_shared<CancelToken>();
    m_scheduler.endWaiting();
}

void TinyImageInfoController::retryTask(int row)
{
    if (row < 0 || row >= m_taskList->size())
        return;
    const TaskListModel::Item item = m_taskList->at(row);
    if (!item->retryCanHelp())
        return;
    m_uploadsStopped.reset(); // the key may have been fixed meanwhile
    item->resetForRetry();
    m_taskList->refresh(item.get());
    emit failedTasksChanged();
    beginCompressTask(item);
}

void TinyImageInfoController::compressAgain(int row)
{
    if (row < 0 || row >= m_taskList->size())
        return;
    const TaskListModel::Item item = m_taskList->at(row);
    if (item->status != TinyImageInfoStatus::skipped)
        return;
    m_uploadsStopped.reset();
    item->resetForRetry();
    // Set after resetForRetry(), so that whatever the reset clears, the flag is still there when
    // the pipeline starts.
    item->force = true;
    m_taskList->refresh(item.get());
    beginCompressTask(item);
}

void TinyImageInfoController::retryFailed()
{
    // Holds the batch open so that all retries share one summary, even if the first ends before
    // the second starts. retryTask() itself passes over rows where a retry cannot help.
    setRunning(m_running + 1);
    for (int row = 0; row < m_taskList->size(); ++row)
        retryTask(row);
    setRunning(m_running - 1);
}

void TinyImageInfoController::clearFinished()
{
    m_taskList->removeEnded();
    emit failedTasksChanged();
    if (m_taskCount != m_taskList->size()) {
        m_taskCount = m_taskList->size();
        emit taskCountChanged();
    }
}

int TinyImageInfoController::failedTasks() const
{
    int failed = 0;
    // Counted afresh on each call, with true adding 1. No stored total exists, so code that
    // changes a row's state must emit failedTasksChanged itself.
    for (int row = 0; row < m_taskList->size(); ++row)
        failed += m_taskList->at(row)->retryCanHelp();
    return failed;
}

OutputIndex &TinyImageInfoController::outputIndex()
{
    // Created on first use, so an index given through setOutputIndex() before then keeps the
    // default one from being made.
    if (!m_index)
        setOutputIndex(std::make_shared<OutputIndex>());
    return *m_index;
}

void TinyImageInfoController::setOutputIndex(std::shared_ptr<OutputIndex> index)
{
    // Someone else may share the old index and keep it alive; without this its trouble would still
    // be told here.
    if (m_index)
        disconnect(m_index.get(), nullptr, this, nullptr);
    m_index = std::move(index);
    connect(m_index.get(), &OutputIndex::recordingOff, this, [this](const OutputIndex::Trouble &trouble) {
        Console::line(QStringLiteral("resume is off for this run: ") + trouble.detail);
        emit resumeUnavailable(trouble);
    });
}

void TinyImageInfoController::compressionCountTold(qint64 count)
{
    if (count == m_compressionCount)
        return;
    m_compressionCount = count;
    // The timer is left running, not restarted: counts 41, 42 and 43 told within one second lead
    // to a single write of 43.
    if (!m_keepCount.isActive())
        m_keepCount.start();
    emit compressionCountChanged();
}

void TinyImageInfoController::keepCompressionCount()
{
    m_keepCount.stop();
    // -1 means unknown and is not stored, and a count equal to the last one written costs no
    // rewrite.
    if (m_compressionCount < 0 || m_compressionCount == m_keptCount)
        return;
    m_keptCount = m_compressionCount;
    m_settings.set(Settings::compressionCount, m_compressionCount);
}

QCoro::Task<> TinyImageInfoController::loadCompressionCount()
{
    // The destructor does not wait for this read, so the guard is checked before any member is
    // touched after the co_await.
    QPointer<TinyImageInfoController> self(this);
    std::optional<qint64> stored;
    try {
        stored = co_await m_settings.stored(Settings::compressionCount);
    } catch (const std::exception &) {
        co_return; // an unreadable preference file shows no count
    }
    // An answer that came meanwhile is newer than the stored count.
    if (self && stored && m_compressionCount < 0) {
        m_compressionCount = *stored;
        // Marks the loaded value as already kept, so it is not written straight back.
        m_keptCount = *stored;
        emit compressionCountChanged();
    }
}

void TinyImageInfoController::accountFailed(const ServiceFailure &failure)
{
    // Several running tasks can meet the same account error; only the first is logged and
    // signalled. New files, retryTask() and compressAgain() clear it.
    if (m_uploadsStopped)
        return;
    m_uploadsStopped = failure;
    // Every later upload would be refused the same way.
    Console::line(QStringLiteral("stopping uploads: ") + failure.reason());
    m_scheduler.endWaiting();
    emit uploadsStopped(failure.kind);
}

