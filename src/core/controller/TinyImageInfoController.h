// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppEnvironment.h"
#include "OutputFile.h"
#include "EngineRouter.h"
#include "LocalEngine.h"
#include "ServiceCompressor.h"
#include "TaskPipeline.h"
#include "OutputIndex.h"
#include "OutputPlacement.h"
#include "TaskListModel.h"
#include "TaskOutcome.h"
#include "TinyServiceClient.h"
#include "TransferScheduler.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class SettingStore;

// The window's one controller: turns picked files into tasks, runs one pipeline per task,
// and keeps the task list and the two totals that the home screen shows. At most
// parallelTransfers tasks are in their network stages at once; the rest wait, listed.
// It tells how things went as data: taskFinished for every task that ends, batchFinished
// when the last running task has ended, uploadsStopped with the kind of account error.
class TinyImageInfoController : public QObject, private TaskPipeline::Host
{
    Q_OBJECT
    Q_PROPERTY(TaskListModel *taskList READ taskList CONSTANT)
    Q_PROPERTY(int taskCount READ taskCount NOTIFY taskCountChanged)
    Q_PROPERTY(double savedSize READ savedSize NOTIFY savedSizeChanged)
    // The month's compressions as the service last told them; -1 while unknown.
    Q_PROPERTY(qint64 compressionCount READ compressionCount NOTIFY compressionCountChanged)
    Q_PROPERTY(int runningTasks READ runningTasks NOTIFY runningTasksChanged)
    // Rows that failed or were stopped where a retry can help, which "Retry failed" would run again.
    Q_PROPERTY(int failedTasks READ failedTasks NOTIFY failedTasksChanged)

public:
    // Uses the process-wide settings store and the environment read at start.
    explicit TinyImageInfoController(QObject *parent = nullptr);
    TinyImageInfoController(SettingStore &settings, const AppEnvironment &environment,
                            QObject *parent = nullptr);
    // Stops the batch and waits for its pipelines (and the file work they started) to end,
    // so none resumes on a controller that is gone.
    ~TinyImageInfoController() override;
    // How long the window waits for a stopped batch to end before it quits anyway.
    static constexpr int DrainLimitMs = 4000;

    TaskListModel *taskList() const { return m_taskList; }
    SettingStore &settings() const { return m_settings; }
    int taskCount() const { return m_taskCount; }
    double savedSize() const { return m_savedSize; }
    qint64 compressionCount() const { return m_compressionCount; }
    // Pipelines still running.
    int runningTasks() const { return m_running; }
    int failedTasks() const;

    // One task per file, in order; every task is listed at once and waits for its turn.
    void refreshWithFileList(const QStringList &files);
    // The same, with the walked folder each file came from (empty for a file given by name).
    void refreshWithInputs(const QStringList &files, const QStringList &sourceRoots);
    // The same, every output placed as placement says rather than as stored (a watched folder's).
    void refreshWithInputs(const QStringList &files, const QStringList &sourceRoots,
                           const std::optional<OutputPlacement> &placement);

    // Whether a task for this file would end skipped now (compressed before to where the
    // placement puts it, or one of our own outputs): read and decided without a row.
    QCoro::Task<bool> alreadyDone(QString file, QString sourceRoot, std::optional<OutputPlacement> placement);
    // Ends the running batch: waiting tasks become cancelled, running transfers are aborted
    // and their partial outputs removed. Finished outputs are never touched.
    void stop();
    // Runs a failed or cancelled task again in its own row, where a retry can help.
    void retryTask(int row);
    void retryFailed();
    // Runs a skipped task again without skipping it.
    void compressAgain(int row);
    // Drops the rows of tasks that have ended; taskCount follows the rows.
    void clearFinished();

    // Never skip a file because it was compressed before (the terminal's --force).
    void setAlwaysCompress(bool always) { m_pipeline.setAlwaysCompress(always); }
    // The index of outputs already written; by default the one in the data folder.
    void setOutputIndex(std::shared_ptr<OutputIndex> index);
    // Placement used instead of the stored one (the terminal program's options); none: the
    // stored output mode, suffix and folder.
    void setPlacementOverride(std::optional<OutputPlacement> placement) { m_pipeline.setPlacementOverride(std::move(placement)); }
    // Options used instead of the stored ones (the terminal program's).
    void setOptionsOverride(std::optional<OutputOptions> options) { m_pipeline.setOptionsOverride(std::move(options)); }
    // "Keep file dates" instead of the stored one (the terminal's --keep-dates, --no-keep-dates).
    void setKeepDatesOverride(std::optional<bool> keep) { m_pipeline.setKeepDatesOverride(keep); }
    // The Trash that replaced originals go to; none: the system's.
    void setTrash(const TrashCan *trash) { m_pipeline.setTrash(trash); }
    // The calls that name outputs and replace originals; none: the system's.
    void setFileSystemCalls(const FileSystemCalls *calls) { m_pipeline.setFileSystemCalls(calls); }
    // The setting: a count or Automatic (ParallelTransfers).
    int parallelTransfers() const { return m_scheduler.isAutomatic() ? ParallelTransfers::Automatic : m_scheduler.limit(); }
    void setParallelTransfers(int count);
    // How many may be in their network stages now (in automatic mode, where it stands).
    int transfersAllowedNow() const { return m_scheduler.limit(); }
    // Timeouts and retry delays of the service requests (tests shorten them); each attempt's
    // outcome also goes to the scheduler.
    void setServiceLimits(const TinyServiceClient::Limits &limits);
    // "Compress with:" for this process instead of the stored choice; none: the stored one.
    void setEngineOverride(std::optional<EngineChoice::Choice> choice) { m_router.setChoiceOverride(choice); }
    std::optional<EngineChoice::Choice> engineOverride() const { return m_router.choiceOverride(); }
    // Pictures with more pixels are refused by this computer's engine from their header.
    void setPixelLimit(qint64 pixels) { m_local.setPixelLimit(pixels); }

    // The pipeline of one task; completes when it ends.
    QCoro::Task<> beginCompressTask(TaskListModel::Item item);

signals:
    void taskCountChanged();
    void savedSizeChanged();
    void runningTasksChanged();
    void compressionCountChanged();
    void failedTasksChanged();
    // Once for every task that ends, whatever its row shows meanwhile.
    void taskFinished(const TaskOutcome &outcome);
    // Once every task of a batch has ended.
    void batchFinished(const BatchSummary &summary);
    // The key was refused or the month is used up: the waiting tasks were ended.
    void uploadsStopped(ServiceFailure::Kind kind);
    // Automatic moved the rest of the batch to this computer, because of this failure. Once
    // a batch.
    void engineSwitched(ServiceFailure::Kind kind);
    // The index of outputs cannot be used (or written) for the rest of this run: nothing
    // already compressed is recognised (or remembered) until the next start. Once.
    void resumeUnavailable(const OutputIndex::Trouble &trouble);

private:
    // What the pipelines tell.
    void taskChanged(const TaskListModel::Item &item) override;
    void taskFailed(const TaskListModel::Item &item) override;
    void taskSucceeded(const TaskListModel::Item &item) override;
    void compressionCountTold(qint64 count) override;
    void accountFailed(const ServiceFailure &failure) override;
    std::optional<ServiceFailure> stoppedBy() const override { return m_uploadsStopped; }
    OutputIndex &outputIndex() override;

    // Tells of a task that ended and counts it into the batch.
    void taskEnded(const TaskListModel::Item &item);
    QCoro::Task<> loadCompressionCount();
    void setRunning(int running);

    SettingStore &m_settings;
    TinyServiceClient m_client;
    ServiceCompressor m_service;
    LocalEngine m_local;
    EngineRouter m_router;
    TransferScheduler m_scheduler{ParallelTransfers::Default};
    TaskPipeline m_pipeline;
    // Set by an account error; a new batch clears it (the key may have been fixed).
    std::optional<ServiceFailure> m_uploadsStopped;
    // Shared by every task started since the last stop(); stop() cancels it and starts anew.
    std::shared_ptr<CancelToken> m_stopToken = std::make_shared<CancelToken>();
    qint64 m_compressionCount = -1;
    std::shared_ptr<OutputIndex> m_index; // opened when first needed
    bool m_destroying = false;
    TaskListModel *m_taskList;
    int m_taskCount = 0;
    double m_savedSize = 0.0;
    QTimer m_summaryFrame; // one savedSizeChanged a frame at most
    // The count changes with every compression: it is kept (a rewrite of the preference file)
    // at most once in this time, and whenever a batch ends.
    static constexpr int KeepCountEveryMs = 1000;
    QTimer m_keepCount;
    qint64 m_keptCount = -1;
    void keepCompressionCount();
    int m_running = 0;
    int m_checking = 0; // alreadyDone() calls not yet answered
    BatchSummary m_batch;
    QElapsedTimer m_batchClock;
};
