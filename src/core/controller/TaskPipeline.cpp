// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskPipeline.h"

#include "AsyncMutex.h"
#include "Console.h"
#include "FileExtention.h"
#include "ImageFormat.h"
#include "InputFile.h"
#include "KeepDates.h"
#include "OutputCommit.h"
#include "OutputName.h"
#include "Replacement.h"
#include "SettingStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Reading and hashing: a few threads, as many as the disk serves well.
template<typename Work>
auto inFilePool(Work work)
{
    return QtConcurrent::run(&InputFile::pool(), std::move(work));
}

// Syncs, renames and the Trash mostly wait for the disk: many at once keep it busy.
template<typename Work>
auto inWaitPool(Work work)
{
    return QtConcurrent::run(&OutputFile::syncPool(), std::move(work));
}

// The media type a file's ending names; empty for one we do not know.
QString mediaTypeByName(const QString &path)
{
    const ImageFormat *format = ImageFormat::byPath(path);
    return format ? QLatin1String(format->mediaType) : QString();
}

// The row's status for an engine's stage.
TinyImageInfoStatus statusOf(Compressor::Stage stage)
{
    switch (stage) {
    case Compressor::Stage::Uploading:
        break;
    case Compressor::Stage::Downloading:
        return TinyImageInfoStatus::downloading;
    case Compressor::Stage::CompressingHere:
        return TinyImageInfoStatus::compressing;
    }
    return TinyImageInfoStatus::uploading;
}

// The file a replaced original really is: a link's target is replaced, the link stays.
QString realOriginal(const QString &file)
{
    const QString real = QFileInfo(file).canonicalFilePath();
    return real.isEmpty() ? QFileInfo(file).absoluteFilePath() : real;
}

} // namespace

// A task's place in the line of tasks that read and decide ahead of their transfer turn: its
// ticket for the turn and its place ahead. It leaves the line once, one of three ways.
class TaskPipeline::Line
{
public:
    Line(TurnOrder::Ticket ticket, ReadAheadPlace ahead)
        : m_ticket(std::move(ticket))
        , m_ahead(std::move(ahead))
    {
    }

    // The route takes no turn on the network: the rows after this one need not wait for it.
    void noTurnNeeded() { m_ticket.pass(); }
    // Waiting for a twin, or at work without the network: the rows after this one go on.
    void stepAside()
    {
        m_ticket.pass();
        m_ahead.release();
    }
    // Its turn, once the tasks listed before it have asked for theirs; the request is queued
    // before the next row may make its own. Whether the scheduler granted one.
    QCoro::Task<bool> turn(TransferScheduler &scheduler, std::optional<TransferScheduler::Slot> *slot)
    {
        co_await m_ticket.turn();
        const QCoro::Task<bool> asking = scheduler.acquire();
        m_ticket.pass();
        const bool granted = co_await asking;
        slot->emplace(scheduler, granted);
        m_ahead.release();
        co_return granted;
    }
    QCoro::Task<> ticketTurn() { co_await m_ticket.turn(); }

private:
    TurnOrder::Ticket m_ticket;
    ReadAheadPlace m_ahead;
};

TaskPipeline::TaskPipeline(Host &host, SettingStore &settings, Compressor &compressor, TransferScheduler &scheduler)
    : m_host(host)
    , m_settings(settings)
    , m_compressor(compressor)
    , m_scheduler(scheduler)
{
}

TaskPipeline::~TaskPipeline() = default;

QCoro::Task<> TaskPipeline::run(TaskListModel::Item item, std::shared_ptr<CancelToken> cancel)
{
    // A ticket for the turn and a place ahead, taken before anything else so both go in list
    // order (a later task never holds a place that an earlier task's turn waits for).
    // Nothing made in the co_await's own expression: g++ 12 destroys such temporaries twice.
    TurnOrder::Ticket ticket = m_turns.take();
    ReadAheadPlace ahead = co_await ReadAheadPlace::take(m_ahead);
    Line line(std::move(ticket), std::move(ahead));

    // 1. The plan: the settings as they are now, for the whole task.
    const TaskPlan plan = co_await this->plan(item);
    if (!plan.route().needsTransferTurn)
        line.noTurnNeeded();

    // 2. Read and hash the original: before the turn, so a task holding one is never kept
    // waiting by its file or the index (the file pool bounds how many read at once). A
    // replacement that a killed run left beside it is finished or undone first.
    if (plan.replacing()) {
        const QString real = realOriginal(item->file);
        co_await sweepOnce(QFileInfo(real).absolutePath());
        // Its replacement was finished just now: its output is the one.
        if (m_replaced.contains(real) && !QFileInfo::exists(real)) {
            skip(item, m_replaced.value(real));
            co_return;
        }
    }
    std::optional<Original> original = co_await readOriginal(item, plan, cancel);
    if (!original || endedBeforeWork(item, *cancel))
        co_return;

    // 3. Decide: skip, copy an earlier output, or compress; twins one after another.
    TwinRegistry::Hold twins;
    const std::optional<Decision> decision = co_await decideAsOne(item, plan, *original, line, cancel, &twins);
    if (!decision)
        co_return;
    if (decision->kind == Decision::Kind::Skip) {
        skip(item, decision->earlier.path);
        co_return;
    }
    // Replacing: the Trash is checked before anything is paid for.
    if (plan.replacing() && !co_await trashUsable(item))
        co_return;

    // 4. A turn on the network, when the route needs one.
    std::optional<TransferScheduler::Slot> slot;
    if (!co_await takeTurn(item, plan, line, cancel, &slot))
        co_return;

    // 5. Compress through the engine, or copy the earlier output, and check what came back.
    std::optional<Target> target;
    Compressor::Result result = co_await produce(item, plan, *decision, *original, cancel, &slot, &target);
    if (!produced(item, result))
        co_return;
    // The costly part is over; a whole, paid-for output is kept even if Stop comes now.
    slot.reset();
    if (result.originalSize >= 0) {
        // What the engine compressed is what the index records.
        original->sha256 = result.originalSha256;
        original->size = result.originalSize;
    }

    // 6. Publish and record; twins waiting for this one go on once it is recorded.
    if (!co_await publish(item, plan, *target, result, *original))
        co_return;
    twins.release();
    item->updateStatus(TinyImageInfoStatus::success);
    m_host.taskChanged(item);
    m_host.taskSucceeded(item);
    Console::line(QStringLiteral("true save File: '") + item->outputPath + QLatin1Char('\''));
}

QCoro::Task<TaskPlan> TaskPipeline::plan(TaskListModel::Item item)
{
    TaskPlan::Parts parts;
    parts.original = item->file;
    parts.sourceRoot = item->sourceRoot;
    if (item->placement)
        parts.placement = *item->placement;
    else if (m_placementOverride)
        parts.placement = *m_placementOverride;
    else
        parts.placement = co_await OutputPlacement::stored(m_settings);
    if (m_optionsOverride)
        parts.options = *m_optionsOverride;
    else
        parts.options = co_await OutputOptions::stored(m_settings);
    if (!parts.placement.besideOriginal()) {
        // Not a ?: around the co_await: g++ 12 destroys the copy it makes there twice.
        parts.outputFolder = parts.placement.folder;
        if (!parts.outputFolder) {
            parts.outputFolder = co_await m_settings.getSavePath();
            if (parts.outputFolder)
                parts.defaultOutputFolder = co_await m_settings.isDefaultSavePath(*parts.outputFolder);
        }
    }
    parts.route = co_await m_compressor.route(parts.options);
    if (m_keepDatesOverride)
        parts.keepDates = *m_keepDatesOverride;
    else
        parts.keepDates = co_await m_settings.value(Settings::keepDates);
    parts.alwaysCompress = m_alwaysCompress || item->force;
    co_return TaskPlan(std::move(parts));
}

QCoro::Task<bool> TaskPipeline::alreadyDone(TaskListModel::Item item)
{
    if (m_alwaysCompress || item->force)
        co_return false;
    const auto digestOf = [path = item->file] { return InputFile::digest(path); };
    QFuture<InputFile::Digest> digesting = inFilePool(digestOf);
    const InputFile::Digest read = co_await digesting;
    if (!read.error.isNull())
        co_return false;
    const TaskPlan plan = co_await this->plan(item);
    const Original original{read.sha256, read.size};
    const Decision decision = co_await decide(item, plan, original);
    co_return decision.kind == Decision::Kind::Skip;
}

QCoro::Task<std::optional<TaskPipeline::Original>> TaskPipeline::readOriginal(TaskListModel::Item item,
                                                                            const TaskPlan &plan,
                                                                            std::shared_ptr<CancelToken> cancel)
{
    // The hash for the index, read in pieces: an upload streams the file again, so no file
    // is ever held whole.
    // A batch stopped meanwhile reads nothing more: the caller sees the stop.
    const auto digestOf = [path = item->file, cancel] {
        return cancel->isCancelled() ? InputFile::Digest() : InputFile::digest(path);
    };
    QFuture<InputFile::Digest> digesting = inFilePool(digestOf);
    const InputFile::Digest picked = co_await digesting;
    if (cancel->isCancelled())
        co_return Original{picked.sha256, picked.size};
    if (!picked.error.isNull()) {
        Console::line(QStringLiteral("compress task error cannot read ") + item->file + QStringLiteral(": ")
                      + picked.error);
        // Bound for this computer, nothing was to be uploaded: it failed here.
        const TinyImageInfoStatus status = plan.route().engine == Compressor::Engine::Local
            ? TinyImageInfoStatus::compressFail
            : TinyImageInfoStatus::uploadFail;
        failHere(item, status, TaskOutcome::LocalFailure::Unreadable, picked.error);
        co_return std::nullopt;
    }
    co_return Original{picked.sha256, picked.size};
}

QCoro::Task<std::optional<TaskPipeline::Decision>> TaskPipeline::decideAsOne(TaskListModel::Item item,
                                                                           const TaskPlan &plan, Original original,
                                                                           Line &line,
                                                                           std::shared_ptr<CancelToken> cancel,
                                                                           TwinRegistry::Hold *twins)
{
    // Compressing whatever was made before: nothing to wait for, nothing to find.
    if (plan.alwaysCompress())
        co_return Decision();
    const QString key = plan.twinKey(original.sha256, original.size);
    // Every process on this index takes the same keys.
    m_twins.shareThrough(outputIndex().twinLockPath());
    std::optional<TwinRegistry::Hold> held = m_twins.tryEnter(key);
    if (!held) {
        // A twin is being compressed, here or in another process: the rows after this one go
        // on meanwhile.
        line.stepAside();
        // Nothing made in the co_await's own expression: g++ 12 destroys such temporaries twice.
        QCoro::Task<TwinRegistry::Hold> entering = m_twins.enter(key, cancel);
        held = co_await entering;
        if (cancel->isCancelled()) {
            cancelTask(item);
            co_return std::nullopt;
        }
    }
    const Decision decision = co_await decide(item, plan, original);
    if (decision.kind == Decision::Kind::Compress)
        *twins = std::move(*held);
    co_return decision;
}

QCoro::Task<TaskPipeline::Decision> TaskPipeline::decide(TaskListModel::Item item, const TaskPlan &plan,
                                                         Original original)
{
    Decision decision;
    if (plan.alwaysCompress())
        co_return decision;
    for (const Compressor::Engine engine : plan.route().counted) {
        decision = co_await decideFor(item, plan, original, engine);
        if (decision.kind != Decision::Kind::Compress)
            break;
    }
    co_return decision;
}

QCoro::Task<TaskPipeline::Decision> TaskPipeline::decideFor(TaskListModel::Item item, const TaskPlan &plan,
                                                            Original original, Compressor::Engine engine)
{
    Decision decision;
    decision.madeBy = engine;
    const QString key = plan.optionsKey(engine);
    const OutputIndex::Known known = co_await outputIndex().lookUp(original.sha256, original.size, key);
    // One of our own outputs picked again: compressing it twice would cost a compression.
    if (known.isOutput) {
        decision.kind = Decision::Kind::Skip;
        co_return decision;
    }
    const std::optional<QString> folder = plan.recordedFolder();
    const QString self = QFileInfo(item->file).absoluteFilePath();
    std::optional<OutputIndex::Output> copyable;
    for (const OutputIndex::Original &made : known.originals) {
        const bool mine = made.originalPath == self && folder && made.targetFolder == *folder;
        if (!mine && copyable)
            continue;
        if (!co_await intact(made.output))
            continue;
        if (mine) {
            // This original's own output, where this run would put it.
            decision.kind = Decision::Kind::Skip;
            decision.earlier = made.output;
            co_return decision;
        }
        copyable = made.output;
    }
    if (copyable) {
        decision.kind = Decision::Kind::Copy;
        decision.earlier = *copyable;
    }
    co_return decision;
}

QCoro::Task<bool> TaskPipeline::takeTurn(TaskListModel::Item item, const TaskPlan &plan, Line &line,
                                         std::shared_ptr<CancelToken> cancel,
                                         std::optional<TransferScheduler::Slot> *slot)
{
    if (!plan.route().needsTransferTurn) {
        // Work on this computer: its own pool and memory budget bound it.
        line.stepAside();
        co_return !endedBeforeWork(item, *cancel);
    }
    // At most so many tasks transfer at once, granted in list order.
    co_await line.ticketTurn();
    if (endedBeforeWork(item, *cancel))
        co_return false;
    const bool granted = co_await line.turn(m_scheduler, slot);
    if (cancel->isCancelled()) {
        cancelTask(item);
        co_return false;
    }
    if (!granted || m_host.stoppedBy()) {
        fail(item, TinyImageInfoStatus::uploadFail, m_host.stoppedBy().value_or(ServiceFailure()));
        co_return false;
    }
    co_return true;
}

QCoro::Task<Compressor::Result> TaskPipeline::produce(TaskListModel::Item item, const TaskPlan &plan,
                                                     Decision decision, Original original,
                                                     std::shared_ptr<CancelToken> cancel,
                                                     std::optional<TransferScheduler::Slot> *slot,
                                                     std::optional<Target> *target)
{
    if (decision.kind == Decision::Kind::Copy) {
        Compressor::Result result = co_await copyEarlier(item, plan, decision.earlier, original, cancel, target);
        result.engine = decision.madeBy;
        if (result.outcome == Compressor::Result::Outcome::Compressed)
            item->copiedFrom = decision.earlier.path;
        co_return result;
    }
    TaskListModel::Item listed = item;
    Host *host = &m_host;
    Compressor::Job job;
    job.original = item->file;
    job.options = plan.options();
    job.route = plan.route();
    job.cancel = cancel;
    job.endTurn = [slot] { slot->reset(); };
    job.listener.stage = [listed, host](Compressor::Stage stage) {
        listed->updateStatus(statusOf(stage));
        host->taskChanged(listed);
    };
    job.listener.compressed = [listed, host](const TinyImageInfo &record) {
        listed->imageInfo = record;
        host->taskChanged(listed);
    };
    job.listener.progress = [listed, host](qint64 received, qint64 total) {
        listed->updateProgress(received, total);
        host->taskChanged(listed);
    };
    job.listener.retrying = [listed, host](int retry, int retries) {
        listed->noteRetry(retry, retries);
        host->taskChanged(listed);
    };
    job.listener.compressionCount = [host](qint64 count) { host->compressionCountTold(count); };
    // The output's place is made once there is an output, where the plan says.
    job.openOutput = [this, listed, &plan, target] { return openOutput(listed, plan, target); };
    co_return co_await m_compressor.compress(std::move(job));
}

bool TaskPipeline::produced(const TaskListModel::Item &item, const Compressor::Result &result)
{
    item->tries += result.attempts;
    switch (result.outcome) {
    case Compressor::Result::Outcome::Compressed:
        break;
    case Compressor::Result::Outcome::Cancelled:
        cancelTask(item);
        return false;
    case Compressor::Result::Outcome::NoOutput:
        return false; // already failed with its reason
    case Compressor::Result::Outcome::Failed: {
        // Work on this computer fails as itself: nothing was uploaded or downloaded.
        const TinyImageInfoStatus status = result.engine == Compressor::Engine::Local ? TinyImageInfoStatus::compressFail
            : result.failedWhileWriting                                               ? TinyImageInfoStatus::downloadFail
                                                                                      : TinyImageInfoStatus::uploadFail;
        if (result.localFailure != TaskOutcome::LocalFailure::None) {
            failHere(item, status, result.localFailure, result.localReason);
            return false;
        }
        if (result.failure.isAccountError())
            m_host.accountFailed(result.failure);
        fail(item, status, result.failure);
        return false;
    }
    }
    item->engine = Compressor::engineName(result.engine);
    item->keptOriginal = result.keptOriginal;
    item->note = result.leftAsIs;
    item->distance = result.distance;
    item->outputType = result.outputType;
    item->outputWidth = result.width;
    item->outputHeight = result.height;
    if (!item->imageInfo)
        item->imageInfo = result.record;
    if (!item->imageInfo->output || result.outputSize != item->imageInfo->output->size)
        item->outputBytes = result.outputSize;
    return true;
}

QCoro::Task<bool> TaskPipeline::trashUsable(TaskListModel::Item item)
{
    const QString real = realOriginal(item->file);
    const QString folder = QFileInfo(real).absolutePath();
    if (!m_trashChecked.contains(folder)) {
        const TrashCan *trash = m_trash;
        const auto check = [trash, real] { return trash->unusableReason(real); };
        QFuture<QString> checking = inWaitPool(check);
        const QString why = co_await checking;
        m_trashChecked.insert(folder, why);
    }
    const QString why = m_trashChecked.value(folder);
    if (why.isEmpty())
        co_return true;
    failHere(item, TinyImageInfoStatus::downloadFail, TaskOutcome::LocalFailure::Trash,
             QCoreApplication::translate("TaskPipeline", "Cannot move the original to the Trash: %1").arg(why));
    co_return false;
}

QCoro::Task<Compressor::Result> TaskPipeline::copyEarlier(TaskListModel::Item item, const TaskPlan &plan,
                                                         OutputIndex::Output earlier, Original original,
                                                         std::shared_ptr<CancelToken> cancel,
                                                         std::optional<Target> *target)
{
    Compressor::Result result;
    std::shared_ptr<OutputFile::Temporary> temporary = co_await openOutput(item, plan, target);
    if (!temporary) {
        result.outcome = Compressor::Result::Outcome::NoOutput;
        co_return result;
    }
    if (cancel->isCancelled()) {
        temporary->discard();
        result.outcome = Compressor::Result::Outcome::Cancelled;
        co_return result;
    }
    // Copied through the temporary file's own descriptor, and checked against what the index
    // recorded: a copy is as whole as the output it came from.
    const auto copy = [temporary, earlier] { return temporary->copyFrom(earlier.path); };
    QFuture<InputFile::Digest> copying = inFilePool(copy);
    const InputFile::Digest copied = co_await copying;
    result.failedWhileWriting = true;
    if (!copied.error.isNull() || copied.sha256 != earlier.sha256 || copied.size != earlier.size) {
        temporary->discard();
        result.localFailure = TaskOutcome::LocalFailure::Write;
        result.localReason = copied.error.isNull()
            ? QCoreApplication::translate("TaskPipeline", "The earlier output %1 changed while it was copied").arg(earlier.path)
            : QCoreApplication::translate("TaskPipeline", "Cannot copy %1: %2").arg(earlier.path, copied.error);
        co_return result;
    }
    result.outcome = Compressor::Result::Outcome::Compressed;
    result.output = std::move(temporary);
    result.outputSha256 = copied.sha256;
    result.outputSize = copied.size;
    result.outputType = mediaTypeByName(earlier.path);
    Input in;
    in.size = original.size;
    in.type = mediaTypeByName(item->file);
    Output out;
    out.size = copied.size;
    out.type = result.outputType;
    if (original.size > 0)
        out.ratio = double(copied.size) / double(original.size);
    result.record.input = in;
    result.record.output = out;
    item->imageInfo = result.record;
    co_return result;
}

QCoro::Task<bool> TaskPipeline::publish(TaskListModel::Item item, const TaskPlan &plan, Target target,
                                        Compressor::Result result, Original original)
{
    item->options = plan.options();
    OutputCommit::Request request;
    request.output = result.output;
    request.original = item->file;
    request.folder = target.folder;
    request.name = target.name;
    request.keepStem = target.keepStem;
    request.replacing = plan.replacing();
    request.keepDates = plan.keepDates();
    // A converted output takes the ending of the type that came back.
    request.converted = plan.options().convert != OutputOptions::Convert::Keep;
    request.outputType = item->outputType;
    if (request.converted && !request.replacing)
        request.name = OutputName::withEndingOf(target.name, item->outputType);
    request.originalSha256 = original.sha256;
    request.originalSize = original.size;
    request.optionsKey = plan.optionsKey(result.engine);
    // Where the decision looks for this original's output next time: the folder of the plan.
    request.recordedFolder = plan.recordedFolder().value_or(target.folder);
    request.outputSha256 = result.outputSha256;
    request.outputSize = result.outputSize;
    OutputCommit commit(outputIndex(), *m_trash, *m_calls);
    const OutputCommit::Result published = co_await commit.publish(std::move(request));
    if (!published.path) {
        failHere(item, TinyImageInfoStatus::downloadFail, published.failure, published.reason);
        co_return false;
    }
    item->outputPath = *published.path;
    co_return true;
}

std::optional<TaskPipeline::Target> TaskPipeline::prepareOutput(const TaskListModel::Item &item, const TaskPlan &plan)
{
    const std::optional<QString> folder = plan.targetFolder();
    if (!folder) {
        failHere(item, TinyImageInfoStatus::downloadFail, TaskOutcome::LocalFailure::NoOutputFolder,
                 QCoreApplication::translate("TaskPipeline", "No output folder chosen"));
        return std::nullopt;
    }
    if (!plan.placement().besideOriginal()) {
        // Only the last component of a folder the user chose is made: a missing parent is a
        // failure, not something to invent. Our own default folder is made whole.
        const QString path = *plan.outputFolder();
        if (!QFileInfo(path).isDir()) {
            Console::line(QStringLiteral("no directory try create"));
            const bool made = !path.isEmpty() && (plan.defaultOutputFolder() ? QDir().mkpath(path) : QDir().mkdir(path));
            if (!made) {
                failHere(item, TinyImageInfoStatus::downloadFail, TaskOutcome::LocalFailure::OutputFolder,
                         QCoreApplication::translate("TaskPipeline", "Cannot create the output folder %1").arg(path));
                return std::nullopt;
            }
        }
        // A kept sub-folder may be several levels deep; the output folder itself exists by now.
        if (*folder != path && !QFileInfo(*folder).isDir() && !QDir().mkpath(*folder)) {
            failHere(item, TinyImageInfoStatus::downloadFail, TaskOutcome::LocalFailure::OutputFolder,
                     QCoreApplication::translate("TaskPipeline", "Cannot create the folder %1").arg(*folder));
            return std::nullopt;
        }
    }
    Target target;
    target.folder = *folder;
    target.name = plan.targetName();
    target.keepStem = plan.placement().besideOriginal();
    return target;
}

QCoro::Task<std::shared_ptr<OutputFile::Temporary>> TaskPipeline::openOutput(TaskListModel::Item item,
                                                                             const TaskPlan &plan,
                                                                             std::optional<Target> *target)
{
    *target = prepareOutput(item, plan);
    if (!*target)
        co_return std::shared_ptr<OutputFile::Temporary>();
    const QString folder = (*target)->folder;
    QString why;
    std::shared_ptr<OutputFile::Temporary> temporary = co_await temporaryIn(folder, &why);
    if (!temporary)
        failHere(item, TinyImageInfoStatus::downloadFail, TaskOutcome::LocalFailure::Write,
                 QCoreApplication::translate("TaskPipeline", "Cannot write to %1: %2").arg(folder, why));
    co_return temporary;
}

QCoro::Task<std::shared_ptr<OutputFile::Temporary>> TaskPipeline::temporaryIn(QString folder, QString *error)
{
    co_await sweepOnce(folder);
    struct Made
    {
        std::shared_ptr<OutputFile::Temporary> temporary;
        QString error;
    };
    const FileSystemCalls *calls = m_calls;
    const auto make = [folder, calls] {
        Made made;
        made.temporary = OutputFile::createTemporary(folder, &made.error, *calls);
        return made;
    };
    QFuture<Made> making = inFilePool(make);
    Made made = co_await making;
    *error = made.error;
    co_return std::move(made.temporary);
}

QCoro::Task<> TaskPipeline::sweepOnce(QString folder)
{
    if (!m_sweeps.contains(folder)) {
        // Once per process and folder: what killed runs left there, a replacement cut short
        // among it, is cleared before anything there is read or written.
        const TrashCan *trash = m_trash;
        const FileSystemCalls *calls = m_calls;
        const auto sweep = [folder, trash, calls] {
            const QHash<QString, QString> finished = Replacement::recover(folder, *trash, *calls);
            const int swept = OutputFile::sweep(folder);
            if (!finished.isEmpty())
                Console::line(QStringLiteral("finished %1 replacements left in %2").arg(finished.size()).arg(folder));
            if (swept > 0)
                Console::line(QStringLiteral("removed %1 unfinished outputs left in %2").arg(swept).arg(folder));
            return finished;
        };
        m_sweeps.insert(folder, inWaitPool(sweep));
    }
    QFuture<QHash<QString, QString>> sweeping = m_sweeps.value(folder);
    const QHash<QString, QString> finished = co_await sweeping;
    m_replaced.insert(finished);
}

QCoro::Task<bool> TaskPipeline::intact(OutputIndex::Output output)
{
    const auto check = [output] {
        // The size first: most changed or replaced files differ there, and it costs no read.
        if (QFileInfo(output.path).size() != output.size || !QFileInfo(output.path).isFile())
            return false;
        const InputFile::Digest digest = InputFile::digest(output.path);
        return digest.error.isNull() && digest.size == output.size && digest.sha256 == output.sha256;
    };
    QFuture<bool> checking = inFilePool(check);
    co_return co_await checking;
}

void TaskPipeline::fail(const TaskListModel::Item &item, TinyImageInfoStatus status, const ServiceFailure &failure)
{
    item->fail(status, failure.kind, TaskOutcome::LocalFailure::None, failure.reason());
    m_host.taskChanged(item);
    m_host.taskFailed(item);
}

void TaskPipeline::failHere(const TaskListModel::Item &item, TinyImageInfoStatus status,
                            TaskOutcome::LocalFailure kind, const QString &reason)
{
    // The output's place failed while this computer was compressing: no download failed.
    if (item->status == TinyImageInfoStatus::compressing && status != TinyImageInfoStatus::cancelled)
        status = TinyImageInfoStatus::compressFail;
    item->fail(status, ServiceFailure::Kind::None, kind, reason);
    m_host.taskChanged(item);
    m_host.taskFailed(item);
}

bool TaskPipeline::endedBeforeWork(const TaskListModel::Item &item, const CancelToken &cancel)
{
    if (cancel.isCancelled()) {
        cancelTask(item);
        return true;
    }
    if (const std::optional<ServiceFailure> stopped = m_host.stoppedBy()) {
        fail(item, TinyImageInfoStatus::uploadFail, *stopped);
        return true;
    }
    return false;
}

void TaskPipeline::cancelTask(const TaskListModel::Item &item)
{
    item->outputPath.clear();
    ServiceFailure stopped;
    stopped.kind = ServiceFailure::Kind::Cancelled;
    fail(item, TinyImageInfoStatus::cancelled, stopped);
}

void TaskPipeline::skip(const TaskListModel::Item &item, const QString &existingOutput)
{
    Console::line(QStringLiteral("already compressed ") + item->file);
    item->outputPath = existingOutput;
    item->updateStatus(TinyImageInfoStatus::skipped);
    m_host.taskChanged(item);
}
