// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AsyncMutex.h"
#include "Compressor.h"
#include "OutputFile.h"
#include "OutputIndex.h"
#include "OutputPlacement.h"
#include "ReadAheadPlace.h"
#include "TaskListModel.h"
#include "TaskPlan.h"
#include "TransferScheduler.h"
#include "Trash.h"
#include "TurnOrder.h"
#include "TwinRegistry.h"

#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSet>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class SettingStore;

// One task's journey, stage by stage: plan it (the settings read once), read and hash the
// original, decide (skip, copy an earlier output, compress; twins one at a time), wait for a
// turn (asked for in list order), compress through an engine, publish the checked output
// (sync, Trash swap, a name that never replaces) and record it. The controller owns the list,
// the scheduler and the batch; the pipeline tells it what happened through Host.
class TaskPipeline
{
public:
    // What the pipeline tells its owner and asks of it.
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual void taskChanged(const TaskListModel::Item &item) = 0;
        virtual void taskFailed(const TaskListModel::Item &item) = 0;
        virtual void taskSucceeded(const TaskListModel::Item &item) = 0;
        virtual void compressionCountTold(qint64 count) = 0;
        // The key was refused or the month is used up: every later upload would fail so.
        virtual void accountFailed(const ServiceFailure &failure) = 0;
        virtual std::optional<ServiceFailure> stoppedBy() const = 0;
        virtual OutputIndex &outputIndex() = 0;
    };

    TaskPipeline(Host &host, SettingStore &settings, Compressor &compressor, TransferScheduler &scheduler);
    ~TaskPipeline();

    // Runs one task to its end; the cancel token is Stop's.
    QCoro::Task<> run(TaskListModel::Item item, std::shared_ptr<CancelToken> cancel);
    // Whether run() would end the task skipped as things stand: its original read and decided
    // on, nothing told. An unreadable file is not done.
    QCoro::Task<bool> alreadyDone(TaskListModel::Item item);

    void setAlwaysCompress(bool always) { m_alwaysCompress = always; }
    void setPlacementOverride(std::optional<OutputPlacement> placement) { m_placementOverride = std::move(placement); }
    void setOptionsOverride(std::optional<OutputOptions> options) { m_optionsOverride = std::move(options); }
    void setKeepDatesOverride(std::optional<bool> keep) { m_keepDatesOverride = keep; }
    // The Trash that replaced originals go to; the system's unless a test gives its own.
    void setTrash(const TrashCan *trash) { m_trash = trash ? trash : &TrashCan::system(); }
    // The calls that name outputs and replace originals; the system's unless a test gives its own.
    void setFileSystemCalls(const FileSystemCalls *calls) { m_calls = calls ? calls : &FileSystemCalls::system(); }

    // How many tasks may be between their start and their turn at once: enough to keep the
    // most parallel transfers fed.
    static constexpr int ReadAhead = 2 * ParallelismPolicy::Ceiling;

private:
    // Where one output goes: its folder, the first name to try and how counters are added.
    struct Target
    {
        QString folder;
        QString name;
        bool keepStem = false;
    };
    // The original as read for the decision.
    struct Original
    {
        QByteArray sha256;
        qint64 size = -1;
    };
    // What the decision found.
    struct Decision
    {
        enum class Kind { Compress, Skip, Copy };
        Kind kind = Kind::Compress;
        OutputIndex::Output earlier; // Skip: the output already there; Copy: the one to copy
        // Skip, Copy: which engine made that earlier output.
        Compressor::Engine madeBy = Compressor::Engine::Service;
    };
    class Line;

    // The stages, in the order run() takes them.
    QCoro::Task<TaskPlan> plan(TaskListModel::Item item);
    QCoro::Task<std::optional<Original>> readOriginal(TaskListModel::Item item, const TaskPlan &plan,
                                                      std::shared_ptr<CancelToken> cancel);
    // Decided while holding the twins' key, so a twin deciding meanwhile waits; with a
    // compression ahead, *twins keeps holding it until the output is recorded. None: the task
    // has ended (stopped while a twin ran).
    QCoro::Task<std::optional<Decision>> decideAsOne(TaskListModel::Item item, const TaskPlan &plan, Original original,
                                                     Line &line, std::shared_ptr<CancelToken> cancel,
                                                     TwinRegistry::Hold *twins);
    QCoro::Task<bool> trashUsable(TaskListModel::Item item);
    // The task's turn on the network, when its route needs one; false: the task has ended.
    QCoro::Task<bool> takeTurn(TaskListModel::Item item, const TaskPlan &plan, Line &line,
                               std::shared_ptr<CancelToken> cancel, std::optional<TransferScheduler::Slot> *slot);
    // The output, compressed by the engine or copied from the earlier one.
    QCoro::Task<Compressor::Result> produce(TaskListModel::Item item, const TaskPlan &plan, Decision decision,
                                           Original original, std::shared_ptr<CancelToken> cancel,
                                           std::optional<TransferScheduler::Slot> *slot, std::optional<Target> *target);
    // Whether an output came back; otherwise the task is ended with why.
    bool produced(const TaskListModel::Item &item, const Compressor::Result &result);
    QCoro::Task<bool> publish(TaskListModel::Item item, const TaskPlan &plan, Target target, Compressor::Result result,
                              Original original);

    // skip, copy or compress, for each engine whose outputs count, in the route's order, until
    // one finds an earlier output.
    QCoro::Task<Decision> decide(TaskListModel::Item item, const TaskPlan &plan, Original original);
    QCoro::Task<Decision> decideFor(TaskListModel::Item item, const TaskPlan &plan, Original original,
                                    Compressor::Engine engine);
    QCoro::Task<Compressor::Result> copyEarlier(TaskListModel::Item item, const TaskPlan &plan,
                                               OutputIndex::Output earlier, Original original,
                                               std::shared_ptr<CancelToken> cancel, std::optional<Target> *target);
    // Where the item's output goes, its folder made; none with the item failed.
    std::optional<Target> prepareOutput(const TaskListModel::Item &item, const TaskPlan &plan);
    // The output's place made (into *target) and a temporary file there; none with the item failed.
    QCoro::Task<std::shared_ptr<OutputFile::Temporary>> openOutput(TaskListModel::Item item, const TaskPlan &plan,
                                                                   std::optional<Target> *target);
    // A locked temporary file in the folder, after clearing what killed runs left there.
    QCoro::Task<std::shared_ptr<OutputFile::Temporary>> temporaryIn(QString folder, QString *error);
    QCoro::Task<> sweepOnce(QString folder);
    // Whether a recorded output is still there as it was written.
    QCoro::Task<bool> intact(OutputIndex::Output output);

    void fail(const TaskListModel::Item &item, TinyImageInfoStatus status, const ServiceFailure &failure);
    void failHere(const TaskListModel::Item &item, TinyImageInfoStatus status, TaskOutcome::LocalFailure kind,
                  const QString &reason);
    void cancelTask(const TaskListModel::Item &item);
    // Ends the task here when the user stopped it or an account error stopped the batch.
    bool endedBeforeWork(const TaskListModel::Item &item, const CancelToken &cancel);
    void skip(const TaskListModel::Item &item, const QString &existingOutput);
    OutputIndex &outputIndex() { return m_host.outputIndex(); }

    Host &m_host;
    SettingStore &m_settings;
    Compressor &m_compressor;
    TransferScheduler &m_scheduler;
    const TrashCan *m_trash = &TrashCan::system();
    std::optional<OutputPlacement> m_placementOverride;
    std::optional<OutputOptions> m_optionsOverride;
    std::optional<bool> m_keepDatesOverride;
    bool m_alwaysCompress = false;
    const FileSystemCalls *m_calls = &FileSystemCalls::system();
    // Folders cleared of what killed runs left, once per process: each task there waits for it.
    QHash<QString, QFuture<QHash<QString, QString>>> m_sweeps;
    // Originals whose replacement a sweep finished, and the outputs now in their place.
    QHash<QString, QString> m_replaced;
    // Folders whose originals were found able to go to a Trash, and why the others cannot.
    QHash<QString, QString> m_trashChecked;
    TwinRegistry m_twins;
    TurnOrder m_turns; // transfer turns are asked for in list order
    // Places for tasks between their start and their transfer turn (or their work on this
    // computer): they read, hash and decide ahead of the network only so far, so a batch of
    // thousands does not swamp the event loop with every task's first steps before the first
    // one is sent.
    AsyncSemaphore m_ahead{ReadAhead};
};
