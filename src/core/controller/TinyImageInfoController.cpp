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

// Waits for at most this long when the controller goes away mid-batch.
constexpr int DrainLimitMs = 4000;

// "photo.png" for an output of type image/webp becomes "photo.webp"; a name that already ends
// as that type keeps its ending (".jpeg" stays for a JPEG).
QString withExtensionOf(const QString &name, const QString &mediaType)
{
    const QString extension = OutputOptions::extensionFor(mediaType);
    if (extension.isEmpty())
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString current = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    if (current == extension || (extension == QLatin1String("jpg") && current == QLatin1String("jpeg")))
        return name;
    return (dot > 0 ? name.left(dot) : name) + QLatin1Char('.') + extension;
}

template<typename Work>
auto inFilePool(Work work)
{
    return QtConcurrent::run(&InputFile::pool(), std::move(work));
}

const int s_outcomeTypes = [] {
    qRegisterMetaType<TaskOutcome>();
    qRegisterMetaType<BatchSummary>();
    return 0;
}();

} // namespace

TinyImageInfoController::TinyImageInfoController(QObject *parent)
    : TinyImageInfoController(SettingStore::instance(), AppEnvironment::current(), parent)
{
}

TinyImageInfoController::TinyImageInfoController(SettingStore &settings, const AppEnvironment &environment,
                                                 QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_client(settings, environment)
    , m_taskList(new TaskListModel(this))
{
    // Connections follow the number of tasks allowed on the network, automatic or not.
    m_scheduler.setLimitListener([](int limit) { TransferEngine::instance().setConnectionLimit(limit); });
    setServiceLimits(m_client.limits());
    m_summaryFrame.setSingleShot(true);
    m_summaryFrame.setInterval(TaskListModel::FrameMs);
    connect(&m_summaryFrame, &QTimer::timeout, this, &TinyImageInfoController::savedSizeChanged);
    loadCompressionCount();
}

TinyImageInfoController::~TinyImageInfoController()
{
    if (m_running == 0)
        return;
    m_destroying = true;
    stop();
    // The pipelines resume from posted events; let them reach their ends here rather than
    // later on freed memory. Nothing waits on a network: every transfer was just aborted.
    QElapsedTimer clock;
    clock.start();
    while (m_running > 0 && clock.elapsed() < DrainLimitMs)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 50);
    if (m_running > 0)
        Console::line(QStringLiteral("controller gone with %1 pipelines still running").arg(m_running));
}

void TinyImageInfoController::refreshWithFileList(const QStringList &files)
{
    refreshWithInputs(files, {});
}

void TinyImageInfoController::refreshWithInputs(const QStringList &files, const QStringList &sourceRoots)
{
    std::vector<TaskListModel::Item> items;
    items.reserve(size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        items.push_back(std::make_shared<TinyImageInfoItemViewModel>(files[i]));
        items.back()->sourceRoot = sourceRoots.value(i);
    }
    m_uploadsStopped.reset();
    // Held while the pipelines start: one that ends at once must not end the batch.
    setRunning(m_running + 1);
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

QCoro::Task<> TinyImageInfoController::beginCompressTask(TaskListModel::Item item)
{
    setRunning(m_running + 1);
    QPointer<TinyImageInfoController> self(this);
    try {
        co_await runPipeline(item, m_stopToken);
    } catch (const std::exception &e) {
        // An unreadable settings store: the task cannot go on, and must not look as if it ran.
        Console::line(QStringLiteral("compress task error ") + QString::fromUtf8(e.what()));
        if (self && !hasEnded(item->status)) {
            ServiceFailure failure;
            failure.kind = ServiceFailure::Kind::Unusable;
            failure.detail = QStringLiteral("Settings unavailable: ") + QString::fromUtf8(e.what());
            self->fail(item, item->status == TinyImageInfoStatus::downloading ? TinyImageInfoStatus::downloadFail
                                                                               : TinyImageInfoStatus::uploadFail,
                       failure);
        }
    }
    if (!self)
        co_return;
    taskEnded(item);
    setRunning(m_running - 1);
}

void TinyImageInfoController::taskEnded(const TaskListModel::Item &item)
{
    TaskOutcome outcome;
    outcome.input = item->file;
    outcome.output = item->outputPath;
    outcome.status = item->status;
    outcome.serviceFailure = item->serviceFailure;
    outcome.localFailure = item->localFailure;
    outcome.reason = outcome.skipped() ? QStringLiteral("Already compressed") : item->failureReason;
    outcome.tries = item->tries;
    outcome.options = item->options;
    outcome.outputType = item->outputType;
    outcome.width = item->outputWidth;
    outcome.height = item->outputHeight;
    if (item->imageInfo && item->imageInfo->input)
        outcome.inputSize = item->imageInfo->input->size;
    else if (const QFileInfo original(item->file); original.isFile() && !outcome.succeeded())
        outcome.inputSize = original.size();
    if (outcome.succeeded() && item->imageInfo && item->imageInfo->output)
        outcome.outputSize = item->outputBytes.value_or(item->imageInfo->output->size);

    if (outcome.succeeded()) {
        ++m_batch.succeeded;
        m_batch.bytesIn += outcome.inputSize.value_or(0);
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
    if (m_running == 0 && running > 0) {
        m_batch = BatchSummary();
        m_batchClock.start();
    }
    m_running = running;
    if (m_destroying)
        return;
    emit runningTasksChanged();
    if (running == 0) {
        m_batch.elapsedMs = m_batchClock.elapsed();
        m_batch.compressionCount = m_compressionCount;
        emit batchFinished(m_batch);
    }
}

void TinyImageInfoController::setParallelTransfers(int count)
{
    m_scheduler.setLimit(count == TransferScheduler::Automatic ? count : qBound(1, count, 32));
    TransferEngine::instance().setConnectionLimit(m_scheduler.limit());
}

void TinyImageInfoController::setServiceLimits(const TinyServiceClient::Limits &limits)
{
    TinyServiceClient::Limits withScheduler = limits;
    TransferScheduler *scheduler = &m_scheduler;
    withScheduler.onAttempt = [scheduler, also = limits.onAttempt](TinyServiceClient::Attempt attempt) {
        if (attempt == TinyServiceClient::Attempt::Succeeded)
            scheduler->transferSucceeded();
        else
            scheduler->transferFailedTransiently();
        if (also)
            also(attempt);
    };
    m_client.setLimits(withScheduler);
}

void TinyImageInfoController::fail(const TaskListModel::Item &item, TinyImageInfoStatus status,
                                   const ServiceFailure &failure)
{
    item->fail(status, failure.kind, TaskOutcome::LocalFailure::None, failure.reason());
    m_taskList->refresh(item.get());
    if (!m_destroying)
        emit failedTasksChanged();
}

void TinyImageInfoController::failHere(const TaskListModel::Item &item, TinyImageInfoStatus status,
                                       TaskOutcome::LocalFailure kind, const QString &reason)
{
    item->fail(status, ServiceFailure::Kind::None, kind, reason);
    m_taskList->refresh(item.get());
    if (!m_destroying)
        emit failedTasksChanged();
}

void TinyImageInfoController::cancelTask(const TaskListModel::Item &item)
{
    item->outputPath.clear();
    ServiceFailure stopped;
    stopped.kind = ServiceFailure::Kind::Cancelled;
    fail(item, TinyImageInfoStatus::cancelled, stopped);
}

void TinyImageInfoController::skip(const TaskListModel::Item &item, const QString &existingOutput)
{
    Console::line(QStringLiteral("already compressed ") + item->file);
    item->outputPath = existingOutput;
    item->updateStatus(TinyImageInfoStatus::skipped);
    m_taskList->refresh(item.get());
}

void TinyImageInfoController::stop()
{
    if (m_running == 0)
        return;
    Console::line(QStringLiteral("stopping the batch"));
    m_stopToken->cancel();
    m_stopToken = std::make_shared<TransferCancel>();
    m_scheduler.endWaiting();
}

void TinyImageInfoController::retryTask(int row)
{
    if (row < 0 || row >= m_taskList->size())
        return;
    const TaskListModel::Item item = m_taskList->at(row);
    if (!hasFailed(item->status))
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
    item->force = true;
    m_taskList->refresh(item.get());
    beginCompressTask(item);
}

void TinyImageInfoController::retryFailed()
{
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
    for (int row = 0; row < m_taskList->size(); ++row)
        failed += hasFailed(m_taskList->at(row)->status);
    return failed;
}

OutputIndex &TinyImageInfoController::outputIndex()
{
    if (!m_index)
        m_index = std::make_shared<OutputIndex>();
    return *m_index;
}

void TinyImageInfoController::noteCompressionCount(std::optional<qint64> count)
{
    if (!count || *count == m_compressionCount)
        return;
    m_compressionCount = *count;
    m_settings.setCompressionCount(*count);
    emit compressionCountChanged();
}

QCoro::Task<> TinyImageInfoController::loadCompressionCount()
{
    QPointer<TinyImageInfoController> self(this);
    std::optional<qint64> stored;
    try {
        stored = co_await m_settings.getCompressionCount();
    } catch (const std::exception &) {
        co_return; // an unreadable preference file shows no count
    }
    // An answer that came meanwhile is newer than the stored count.
    if (self && stored && m_compressionCount < 0) {
        m_compressionCount = *stored;
        emit compressionCountChanged();
    }
}

void TinyImageInfoController::stopUploads(const ServiceFailure &failure)
{
    if (m_uploadsStopped)
        return;
    m_uploadsStopped = failure;
    // Every later upload would be refused the same way.
    Console::line(QStringLiteral("stopping uploads: ") + failure.reason());
    m_scheduler.endWaiting();
    emit uploadsStopped(failure.kind);
}

QCoro::Task<> TinyImageInfoController::runPipeline(TaskListModel::Item item, std::shared_ptr<TransferCancel> cancel)
{
    const bool granted = co_await m_scheduler.acquire();
    TransferScheduler::Slot slot(m_scheduler, granted);
    if (cancel->isCancelled()) {
        cancelTask(item);
        co_return;
    }
    if (!granted || m_uploadsStopped) {
        fail(item, TinyImageInfoStatus::uploadFail, m_uploadsStopped.value_or(ServiceFailure()));
        co_return;
    }

    // The hash for the index, read in pieces: the upload streams the file again, so no file
    // is ever held whole.
    const auto digestOf = [path = item->file] { return InputFile::digest(path); };
    QFuture<InputFile::Digest> digesting = inFilePool(digestOf);
    const InputFile::Digest picked = co_await digesting;
    if (!picked.error.isNull()) {
        Console::line(QStringLiteral("compress task error cannot read ") + item->file + QStringLiteral(": ")
                      + picked.error);
        failHere(item, TinyImageInfoStatus::uploadFail, TaskOutcome::LocalFailure::Unreadable, picked.error);
        co_return;
    }
    if (cancel->isCancelled()) {
        cancelTask(item);
        co_return;
    }
    if (m_uploadsStopped) {
        fail(item, TinyImageInfoStatus::uploadFail, *m_uploadsStopped);
        co_return;
    }
    qint64 originalSize = picked.size;
    QByteArray originalHash = picked.sha256;
    if (!m_alwaysCompress && !item->force) {
        // One of our own outputs picked again: compressing it twice would cost a compression.
        if (outputIndex().contains(originalHash, originalSize)) {
            skip(item, QString());
            co_return;
        }
        // Compressed before with the same options, and its output is still as it was written.
        const OutputPlacement before = co_await placement();
        const OutputOptions beforeOptions = co_await options();
        if (const std::optional<OutputIndex::Output> previous =
                outputIndex().findOriginal(originalHash, originalSize, before.optionsKey(beforeOptions))) {
            const bool intact = co_await outputIntact(*previous);
            if (intact) {
                skip(item, previous->path);
                co_return;
            }
        }
        if (cancel->isCancelled()) {
            cancelTask(item);
            co_return;
        }
    }

    TaskListModel *taskList = m_taskList;
    item->updateStatus(TinyImageInfoStatus::uploading);
    m_taskList->refresh(item.get());
    const TinyServiceClient::RetryCallback onRetry = [item, taskList](int retry, int retries) {
        item->noteRetry(retry, retries);
        taskList->refresh(item.get());
    };
    const TinyServiceClient::UploadSource source{item->file};
    TinyServiceClient::UploadResult uploaded = co_await m_client.upload(source, onRetry, cancel);
    noteCompressionCount(uploaded.compressionCount);
    item->tries = uploaded.attempts;
    if (uploaded.failure.kind == ServiceFailure::Kind::Cancelled) {
        cancelTask(item);
        co_return;
    }
    if (uploaded.unreadable) {
        failHere(item, TinyImageInfoStatus::uploadFail, TaskOutcome::LocalFailure::Unreadable,
                 uploaded.failure.detail);
        co_return;
    }
    if (uploaded.info) {
        // What the service compressed is what the index records, even if the file changed
        // between the hash and the sending.
        originalHash = uploaded.sha256;
        originalSize = uploaded.size;
    }
    if (!uploaded.info) {
        if (uploaded.failure.isAccountError())
            stopUploads(uploaded.failure);
        fail(item, TinyImageInfoStatus::uploadFail, uploaded.failure);
        co_return;
    }

    item->imageInfo = std::move(uploaded.info);
    item->updateStatus(TinyImageInfoStatus::downloading);
    m_taskList->refresh(item.get());

    // Prepared after the upload, so a folder chosen meanwhile is used for this file.
    const std::optional<Target> target = co_await prepareOutput(item);
    if (!target)
        co_return;
    QString why;
    // Shared: the publishing steps hand it on; whatever ends without claiming it removes it.
    const std::shared_ptr<OutputFile::Temporary> temporary = co_await temporaryIn(target->folder, &why);
    if (!temporary) {
        failHere(item, TinyImageInfoStatus::downloadFail, TaskOutcome::LocalFailure::Write,
                 QStringLiteral("Cannot write to %1: %2").arg(target->folder, why));
        co_return;
    }
    if (cancel->isCancelled()) {
        cancelTask(item);
        co_return;
    }

    // Named, not a temporary inside the co_await: g++ 12 destroys a lambda temporary there twice.
    const TinyServiceClient::ProgressCallback onProgress = [item, taskList](qint64 received, qint64 total) {
        item->updateProgress(received, total);
        taskList->refresh(item.get());
    };
    // Written through the descriptor that made the file: never a path looked up again.
    const TinyServiceClient::DownloadResult downloaded = co_await m_client.download(
        *item->imageInfo, temporary->descriptor(), target->options, onProgress, onRetry, cancel);
    item->tries += downloaded.attempts;
    noteCompressionCount(downloaded.compressionCount);
    if (downloaded.failure.kind == ServiceFailure::Kind::Cancelled) {
        temporary->discard();
        cancelTask(item);
        co_return;
    }
    if (!downloaded.saved) {
        temporary->discard();
        if (downloaded.failure.kind == ServiceFailure::Kind::WriteFailed)
            failHere(item, TinyImageInfoStatus::downloadFail, TaskOutcome::LocalFailure::Write,
                     QStringLiteral("Cannot write to %1: %2").arg(target->folder, downloaded.failure.detail));
        else
            fail(item, TinyImageInfoStatus::downloadFail, downloaded.failure);
        Console::line(QStringLiteral("false save File: '") + temporary->path() + QLatin1Char('\''));
        co_return;
    }
    // The network part is over; a whole, paid-for output is kept even if Stop comes now.
    slot.release();

    item->options = target->options;
    item->outputType = downloaded.contentType;
    item->outputWidth = downloaded.width;
    item->outputHeight = downloaded.height;
    if (!item->imageInfo->output || downloaded.size != item->imageInfo->output->size)
        item->outputBytes = downloaded.size;
    const OutputIndex::Output output{QString(), downloaded.sha256, downloaded.size};
    const std::optional<QString> finalPath =
        co_await publish(item, *target, temporary, originalHash, originalSize, output);
    if (!finalPath)
        co_return;
    item->outputPath = *finalPath;
    item->updateStatus(TinyImageInfoStatus::success);
    m_taskList->refresh(item.get());
    m_savedSize += item->savedKB;
    if (!m_summaryFrame.isActive())
        m_summaryFrame.start();
    Console::line(QStringLiteral("true save File: '") + *finalPath + QLatin1Char('\''));
}

QCoro::Task<std::shared_ptr<OutputFile::Temporary>> TinyImageInfoController::temporaryIn(QString folder, QString *error)
{
    const bool sweep = !m_sweptFolders.contains(folder);
    m_sweptFolders.insert(folder);
    struct Made
    {
        std::shared_ptr<OutputFile::Temporary> temporary;
        QString error;
        int swept = 0;
    };
    const auto make = [folder, sweep] {
        Made made;
        if (sweep)
            made.swept = OutputFile::sweep(folder);
        made.temporary = OutputFile::createTemporary(folder, &made.error);
        return made;
    };
    QFuture<Made> making = inFilePool(make);
    Made made = co_await making;
    if (made.swept > 0)
        Console::line(QStringLiteral("removed %1 unfinished outputs left in %2").arg(made.swept).arg(folder));
    *error = made.error;
    co_return std::move(made.temporary);
}

QCoro::Task<bool> TinyImageInfoController::outputIntact(OutputIndex::Output output)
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

QCoro::Task<std::optional<QString>> TinyImageInfoController::publish(TaskListModel::Item item, Target target,
                                                                    std::shared_ptr<OutputFile::Temporary> temporary,
                                                                    QByteArray originalHash, qint64 originalSize,
                                                                    OutputIndex::Output output)
{
    const bool replacing = target.placement.mode == OutputPlacement::Mode::ReplaceOriginals;
    const std::function<bool(ReplaceStep)> fault = m_replaceFault;
    struct Prepared
    {
        QString error;
        Trash::Moved trashed; // where the original went
    };
    // Off the UI thread: the sync waits for the disk, the Trash may copy nothing but writes
    // its info file.
    const auto prepare = [temporary, original = item->file, replacing, fault] {
        Prepared prepared;
        if (!temporary->sync(&prepared.error))
            return prepared;
        if (!replacing)
            return prepared;
        // The output takes the original's place, so it keeps what the original had.
        if (!temporary->copyModeAndTimes(original, &prepared.error) || !temporary->sync(&prepared.error))
            return prepared;
        if (fault && fault(ReplaceStep::OutputSynced)) {
            prepared.error = QStringLiteral("injected failure");
            return prepared;
        }
        prepared.trashed = Trash::moveToTrash(original);
        if (!prepared.trashed.done)
            prepared.error = QStringLiteral("Cannot move the original to the Trash: ") + prepared.trashed.error;
        return prepared;
    };
    QFuture<Prepared> preparing = inFilePool(prepare);
    const Prepared prepared = co_await preparing;
    if (!prepared.error.isEmpty()) {
        temporary->discard();
        if (prepared.trashed.error.isEmpty())
            failHere(item, TinyImageInfoStatus::downloadFail, TaskOutcome::LocalFailure::Write,
                     QStringLiteral("Cannot write to %1: %2").arg(target.folder, prepared.error));
        else
            failHere(item, TinyImageInfoStatus::downloadFail, TaskOutcome::LocalFailure::Trash, prepared.error);
        co_return std::nullopt;
    }

    // The original is recorded before its output has a name: a run killed in between finds
    // no output there on the next start and compresses again, never making a twin.
    const QString options = target.placement.optionsKey(target.options);
    // A converted output takes the ending of the type that came back.
    if (target.options.convert != OutputOptions::Convert::Keep)
        target.name = withExtensionOf(target.name, item->outputType);
    std::optional<QString> finalPath;
    QString why = replacing && fault && fault(ReplaceStep::OriginalTrashed) ? QStringLiteral("injected failure")
                                                                            : QString();
    for (int counter = 0; why.isEmpty() && !finalPath; ++counter) {
        const QString candidate = OutputFile::candidate(target.folder, target.name, counter, target.keepStem);
        // Anything at the path, a folder included, makes the name taken.
        const bool exists = QFileInfo::exists(candidate);
        Console::line(QStringLiteral("try create path ") + candidate + QStringLiteral(" isExist ")
                      + (exists ? QStringLiteral("true") : QStringLiteral("false")));
        if (exists)
            continue;
        output.path = candidate;
        outputIndex().recordOriginal(originalHash, originalSize, options, output);
        switch (OutputFile::claim(*temporary, candidate, &why)) {
        case OutputFile::Claim::Done:
            finalPath = candidate;
            break;
        case OutputFile::Claim::Taken: // taken since it was looked at
        case OutputFile::Claim::Failed:
            break;
        }
    }
    if (!finalPath) {
        if (prepared.trashed.done) {
            // Never neither: the original comes back from the Trash to where it was.
            QString restoreError;
            if (Trash::restore(prepared.trashed, item->file, &restoreError))
                Console::line(QStringLiteral("original restored from the Trash: ") + item->file);
            else
                Console::line(QStringLiteral("original left in the Trash at %1: %2")
                                  .arg(prepared.trashed.inTrash, restoreError));
        }
        temporary->discard();
        failHere(item, TinyImageInfoStatus::downloadFail, TaskOutcome::LocalFailure::Write,
                 QStringLiteral("Cannot write to %1: %2").arg(target.folder, why));
        co_return std::nullopt;
    }
    outputIndex().add(output.sha256, output.size);

    const auto syncFolder = [folder = target.folder] { OutputFile::syncFolder(folder); };
    QFuture<void> syncing = inFilePool(syncFolder);
    co_await syncing;
    co_return finalPath;
}

QCoro::Task<OutputOptions> TinyImageInfoController::options()
{
    if (m_optionsOverride)
        co_return OutputOptions(*m_optionsOverride);
    co_return co_await OutputOptions::stored(m_settings);
}

QCoro::Task<OutputPlacement> TinyImageInfoController::placement()
{
    if (m_placementOverride)
        co_return OutputPlacement(*m_placementOverride); // a copy: QCoro moves from what it is given
    co_return co_await OutputPlacement::stored(m_settings);
}

QCoro::Task<std::optional<TinyImageInfoController::Target>> TinyImageInfoController::prepareOutput(TaskListModel::Item item)
{
    const OutputPlacement where = co_await placement();
    QString outputFolder;
    if (!where.besideOriginal()) {
        // Not a ?: around the co_await: g++ 12 destroys the copy it makes there twice.
        std::optional<QString> savePath = where.folder;
        if (!savePath)
            savePath = co_await m_settings.getSavePath();
        if (!savePath) {
            failHere(item, TinyImageInfoStatus::downloadFail, TaskOutcome::LocalFailure::NoOutputFolder,
                     QStringLiteral("No output folder chosen"));
            co_return std::nullopt;
        }
        const std::optional<QString> folder = co_await createDirectory(*savePath);
        if (!folder) {
            failHere(item, TinyImageInfoStatus::downloadFail, TaskOutcome::LocalFailure::OutputFolder,
                     QStringLiteral("Cannot create the output folder %1").arg(*savePath));
            co_return std::nullopt;
        }
        outputFolder = *folder;
    }
    Target target;
    target.placement = where;
    target.options = co_await options();
    target.folder = where.targetFolder(outputFolder, item->file, item->sourceRoot);
    // A kept sub-folder may be several levels deep; the output folder itself exists by now.
    if (target.folder != outputFolder && !QFileInfo(target.folder).isDir() && !QDir().mkpath(target.folder)) {
        failHere(item, TinyImageInfoStatus::downloadFail, TaskOutcome::LocalFailure::OutputFolder,
                 QStringLiteral("Cannot create the folder %1").arg(target.folder));
        co_return std::nullopt;
    }
    target.name = where.targetName(FileExtention::fileName(item->file));
    target.keepStem = where.besideOriginal();
    co_return target;
}

QCoro::Task<std::optional<QString>> TinyImageInfoController::createDirectory(QString path)
{
    if (QFileInfo(path).isDir())
        co_return path;
    Console::line(QStringLiteral("no directory try create"));
    // Only the last component: a missing parent is a failure, not something to invent.
    if (path.isEmpty() || !QDir().mkdir(path))
        co_return std::nullopt;
    co_return path;
}

QCoro::Task<bool> TinyImageInfoController::checkHaveApiKey()
{
    co_return (co_await m_settings.getApiKey()).has_value();
}

QCoro::Task<bool> TinyImageInfoController::checkHaveSavePath()
{
    co_return (co_await m_settings.getSavePath()).has_value();
}


