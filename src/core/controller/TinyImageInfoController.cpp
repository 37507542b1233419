#include "TinyImageInfoController.h"

#include "Console.h"
#include "FileExtention.h"
#include "InputFile.h"
#include "PathProviderUtil.h"
#include "SettingStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace {

QString candidatePath(const QString &folderPath, const QString &fileName, int counter, bool keepStem)
{
    const QString separator = PathProviderUtil::platformDirectoryLine();
    if (counter == 0)
        return folderPath + separator + fileName;
    const qsizetype firstDot = keepStem ? fileName.lastIndexOf(QLatin1Char('.')) : fileName.indexOf(QLatin1Char('.'));
    const qsizetype lastDot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = firstDot < 0 ? fileName : fileName.left(firstDot);
    const QString extension = lastDot < 0 ? fileName : fileName.mid(lastDot + 1);
    return folderPath + separator + base + QLatin1Char('_') + QString::number(counter) + QLatin1Char('.')
        + extension;
}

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
    TransferEngine::instance().setConnectionLimit(m_scheduler.limit());
    m_summaryFrame.setSingleShot(true);
    m_summaryFrame.setInterval(TaskListModel::FrameMs);
    connect(&m_summaryFrame, &QTimer::timeout, this, &TinyImageInfoController::savedSizeChanged);
    loadCompressionCount();
}

TinyImageInfoController::~TinyImageInfoController() = default;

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
    m_uploadsStoppedReason.reset();
    // Each pipeline suspends before its first change, so every item is listed before it changes.
    for (const TaskListModel::Item &item : items)
        beginCompressTask(item);
    m_taskList->append(items);
    m_taskCount = m_taskList->size();
    emit taskCountChanged();
}

QCoro::Task<> TinyImageInfoController::beginCompressTask(TaskListModel::Item item)
{
    setRunning(m_running + 1);
    QPointer<TinyImageInfoController> self(this);
    try {
        co_await runPipeline(item, m_stopToken);
    } catch (const std::exception &e) {
        Console::line(QStringLiteral("compress task error ") + QString::fromUtf8(e.what()));
    }
    if (self)
        setRunning(m_running - 1);
}

void TinyImageInfoController::setParallelTransfers(int count)
{
    m_scheduler.setLimit(qBound(1, count, 32));
    TransferEngine::instance().setConnectionLimit(m_scheduler.limit());
}

void TinyImageInfoController::fail(const TaskListModel::Item &item, TinyImageInfoStatus status,
                                   const QString &reason)
{
    item->failureReason = reason;
    item->updateStatus(status);
    m_taskList->refresh(item.get());
    emit failedTasksChanged();
}

void TinyImageInfoController::cancelTask(const TaskListModel::Item &item, const QString &partialOutput)
{
    // Made by this task and not finished: never a file anyone else wrote.
    if (!partialOutput.isEmpty())
        QFile::remove(partialOutput);
    item->outputPath.clear();
    fail(item, TinyImageInfoStatus::cancelled, QStringLiteral("Stopped"));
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
    m_uploadsStoppedReason.reset(); // the key may have been fixed meanwhile
    item->resetForRetry();
    m_taskList->refresh(item.get());
    emit failedTasksChanged();
    beginCompressTask(item);
}

void TinyImageInfoController::retryFailed()
{
    for (int row = 0; row < m_taskList->size(); ++row)
        retryTask(row);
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
    if (m_uploadsStoppedReason)
        return;
    m_uploadsStoppedReason = failure.reason();
    // Every later upload would be refused the same way.
    Console::line(QStringLiteral("stopping uploads: ") + *m_uploadsStoppedReason);
    m_scheduler.endWaiting();
    emit uploadsStopped(*m_uploadsStoppedReason);
}

QCoro::Task<> TinyImageInfoController::runPipeline(TaskListModel::Item item, std::shared_ptr<TransferCancel> cancel)
{
    const bool granted = co_await m_scheduler.acquire();
    TransferScheduler::Slot slot(m_scheduler, granted);
    if (cancel->isCancelled()) {
        cancelTask(item);
        co_return;
    }
    if (!granted || m_uploadsStoppedReason) {
        fail(item, TinyImageInfoStatus::uploadFail, m_uploadsStoppedReason.value_or(QString()));
        co_return;
    }

    // Named, not temporaries inside the co_await: g++ 12 destroys those twice.
    struct Picked
    {
        InputFile::Read read;
        QByteArray hash;
    };
    const auto readAndHash = [path = item->file] {
        Picked picked{InputFile::read(path), {}};
        if (picked.read.error.isNull())
            picked.hash = OutputIndex::hashOf(picked.read.bytes);
        return picked;
    };
    QFuture<Picked> reading = QtConcurrent::run(&InputFile::pool(), readAndHash);
    const Picked picked = co_await reading;
    const InputFile::Read &read = picked.read;
    if (!read.error.isNull()) {
        Console::line(QStringLiteral("compress task error cannot read ") + item->file + QStringLiteral(": ")
                      + read.error);
        fail(item, TinyImageInfoStatus::uploadFail, read.error);
        co_return;
    }
    if (cancel->isCancelled()) {
        cancelTask(item);
        co_return;
    }
    if (m_uploadsStoppedReason) {
        fail(item, TinyImageInfoStatus::uploadFail, *m_uploadsStoppedReason);
        co_return;
    }
    // One of our own outputs picked again: compressing it twice would cost a compression.
    if (outputIndex().contains(picked.hash, read.bytes.size())) {
        Console::line(QStringLiteral("already compressed ") + item->file);
        item->updateStatus(TinyImageInfoStatus::skipped);
        m_taskList->refresh(item.get());
        co_return;
    }

    TaskListModel *taskList = m_taskList;
    item->updateStatus(TinyImageInfoStatus::uploading);
    m_taskList->refresh(item.get());
    const TinyServiceClient::RetryCallback onUploadRetry = [item, taskList](int retry, int retries) {
        item->statusText = QStringLiteral("uploading, retry %1 of %2").arg(retry).arg(retries);
        taskList->refresh(item.get());
    };
    TinyServiceClient::UploadResult uploaded = co_await m_client.upload(read.bytes, onUploadRetry, cancel);
    noteCompressionCount(uploaded.compressionCount);
    if (uploaded.failure.kind == ServiceFailure::Kind::Cancelled) {
        cancelTask(item);
        co_return;
    }
    if (!uploaded.info) {
        if (uploaded.failure.isAccountError())
            stopUploads(uploaded.failure);
        fail(item, TinyImageInfoStatus::uploadFail, uploaded.failure.reason());
        co_return;
    }

    item->imageInfo = std::move(uploaded.info);
    item->updateStatus(TinyImageInfoStatus::downloading);
    m_taskList->refresh(item.get());

    // Prepared after the upload, so a folder chosen meanwhile is used for this file.
    const std::optional<QString> outputPath = co_await prepareOutput(item);
    if (!outputPath)
        co_return;
    if (cancel->isCancelled()) {
        cancelTask(item, *outputPath);
        co_return;
    }
    item->outputPath = *outputPath;

    // Named, not a temporary inside the co_await: g++ 12 destroys a lambda temporary there twice.
    const TinyServiceClient::ProgressCallback onProgress = [item, taskList](qint64 received, qint64 total) {
        item->updateProgress(received, total);
        taskList->refresh(item.get());
    };
    const TinyServiceClient::RetryCallback onDownloadRetry = [item, taskList](int retry, int retries) {
        item->statusText = QStringLiteral("downloading, retry %1 of %2").arg(retry).arg(retries);
        taskList->refresh(item.get());
    };
    const TinyServiceClient::DownloadResult downloaded =
        co_await m_client.download(*item->imageInfo, *outputPath, onProgress, onDownloadRetry, cancel);
    if (downloaded.failure.kind == ServiceFailure::Kind::Cancelled) {
        cancelTask(item, *outputPath);
        co_return;
    }
    const bool saved = downloaded.saved;
    if (saved) {
        item->updateStatus(TinyImageInfoStatus::success);
        m_taskList->refresh(item.get());
        m_savedSize += item->savedKB;
        if (!m_summaryFrame.isActive())
            m_summaryFrame.start();
        const auto hashOutput = [path = *outputPath] {
            return std::make_pair(OutputIndex::hashOfFile(path), QFileInfo(path).size());
        };
        QFuture<std::pair<std::optional<QByteArray>, qint64>> hashing = QtConcurrent::run(&InputFile::pool(), hashOutput);
        const auto [hash, size] = co_await hashing;
        if (hash)
            outputIndex().add(*hash, size);
    } else {
        fail(item, TinyImageInfoStatus::downloadFail, downloaded.failure.reason());
    }
    Console::line((saved ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(" save File: '")
                  + *outputPath + QLatin1Char('\''));
}

QCoro::Task<OutputPlacement> TinyImageInfoController::placement()
{
    if (m_placementOverride)
        co_return OutputPlacement(*m_placementOverride); // a copy: QCoro moves from what it is given
    OutputPlacement stored;
    const std::optional<QString> mode = co_await m_settings.getOutputMode();
    stored.mode = OutputPlacement::modeFromName(mode.value_or(QString())).value_or(OutputPlacement::Mode::OutputFolder);
    if (const std::optional<QString> suffix = co_await m_settings.getOutputSuffix())
        stored.suffix = *suffix;
    co_return stored;
}

QCoro::Task<std::optional<QString>> TinyImageInfoController::prepareOutput(TaskListModel::Item item)
{
    const OutputPlacement where = co_await placement();
    QString outputFolder;
    if (where.mode != OutputPlacement::Mode::NextToOriginal) {
        // Not a ?: around the co_await: g++ 12 destroys the copy it makes there twice.
        std::optional<QString> savePath = where.folder;
        if (!savePath)
            savePath = co_await m_settings.getSavePath();
        if (!savePath) {
            fail(item, TinyImageInfoStatus::downloadFail, QStringLiteral("No output folder chosen"));
            co_return std::nullopt;
        }
        const std::optional<QString> folder = co_await createDirectory(*savePath);
        if (!folder) {
            fail(item, TinyImageInfoStatus::downloadFail,
                 QStringLiteral("Cannot create the output folder %1").arg(*savePath));
            co_return std::nullopt;
        }
        outputFolder = *folder;
    }
    const QString target = where.targetFolder(outputFolder, item->file, item->sourceRoot);
    // A kept sub-folder may be several levels deep; the output folder itself exists by now.
    if (target != outputFolder && !QFileInfo(target).isDir() && !QDir().mkpath(target)) {
        fail(item, TinyImageInfoStatus::downloadFail, QStringLiteral("Cannot create the folder %1").arg(target));
        co_return std::nullopt;
    }
    const bool besideOriginal = where.mode == OutputPlacement::Mode::NextToOriginal;
    const std::optional<QString> outputPath =
        co_await createFile(target, where.targetName(FileExtention::fileName(item->file)), besideOriginal);
    if (!outputPath)
        fail(item, TinyImageInfoStatus::downloadFail, QStringLiteral("Cannot write to %1").arg(target));
    co_return outputPath;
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

QCoro::Task<std::optional<QString>> TinyImageInfoController::createFile(QString folderPath, QString fileName,
                                                                        bool keepStem)
{
    for (int counter = 0;; ++counter) {
        const QString candidate = candidatePath(folderPath, fileName, counter, keepStem);
        // Anything at the path, a folder included, makes the name taken.
        const bool exists = QFileInfo::exists(candidate);
        Console::line(QStringLiteral("try create path ") + candidate + QStringLiteral(" isExist ")
                      + (exists ? QStringLiteral("true") : QStringLiteral("false")));
        if (exists)
            continue;
        // Exclusive creation: whoever wins a race to the same name, nothing is overwritten.
        QFile file(candidate);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
            co_return candidate;
        }
        if (!QFileInfo::exists(candidate))
            co_return std::nullopt; // not a name clash: an unwritable folder would loop forever
    }
}

QCoro::Task<bool> TinyImageInfoController::checkHaveApiKey()
{
    co_return (co_await m_settings.getApiKey()).has_value();
}

QCoro::Task<bool> TinyImageInfoController::checkHaveSavePath()
{
    co_return (co_await m_settings.getSavePath()).has_value();
}

QCoro::Task<std::optional<TinyImageInfo>> TinyImageInfoController::uploadOriginImage(QByteArray bytes)
{
    co_return co_await m_client.uploadOriginImage(std::move(bytes));
}

QCoro::Task<bool> TinyImageInfoController::downloadOutputImage(TinyImageInfo info, QString filePath,
                                                               TinyServiceClient::ProgressCallback onProgress)
{
    co_return co_await m_client.downloadOutputImage(std::move(info), std::move(filePath), std::move(onProgress));
}

void TinyImageInfoController::setRunning(int running)
{
    m_running = running;
    emit runningTasksChanged();
}
