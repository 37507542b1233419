#include "CliBatch.h"

#include "InputCollector.h"
#include "TinyImageInfoStatus.h"

#include <QFileInfo>

namespace {

std::optional<qint64> sizeOnDisk(const QString &file)
{
    const QFileInfo info(file);
    return info.isFile() ? std::optional<qint64>(info.size()) : std::nullopt;
}

} // namespace

CliBatch::CliBatch(CliOptions options, CliReporter::Style style, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_controller(m_settings, AppEnvironment::current())
    , m_reporter(style, stdout, stderr)
{
    connect(m_controller.taskList(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                rowsChanged(topLeft.row(), bottomRight.row());
            });
    connect(&m_controller, &TinyImageInfoController::runningTasksChanged, this, &CliBatch::batchProgressed);
    connect(&m_controller, &TinyImageInfoController::uploadsStopped, this, [this](const QString &reason) {
        if (m_stoppedReason)
            return;
        m_stoppedReason = reason;
        m_reporter.error(QStringLiteral("uploads stopped: ") + reason);
    });
}

CliBatch::~CliBatch() = default;

void CliBatch::start()
{
    begin();
}

QCoro::Task<> CliBatch::begin()
{
    // Every path is checked before anything is sent: a missing one is a usage error.
    const InputCollector::Result inputs = InputCollector::collect(m_options.paths);
    if (!inputs.missing.isEmpty()) {
        for (const QString &path : inputs.missing)
            m_reporter.error(path + QStringLiteral(": no such file or folder"));
        end(UsageError);
        co_return;
    }

    // The key from the environment is used for this run only: never stored, never shown.
    const QString environmentKey = qEnvironmentVariable("QUILLBY_API_KEY");
    if (!environmentKey.isEmpty())
        m_settings.setApiKeyOverride(environmentKey);

    std::optional<OutputPlacement> placement;
    int jobs = TinyImageInfoController::DefaultParallelTransfers;
    try {
        const std::optional<QString> key = co_await m_settings.getApiKey();
        if (m_interruptedBy) {
            end(128 + *m_interruptedBy);
            co_return;
        }
        if (!key || key->isEmpty()) {
            m_reporter.error(QStringLiteral("no API key: set QUILLBY_API_KEY or save a key in quillby's settings"));
            end(UsageError);
            co_return;
        }

        OutputPlacement stored;
        const std::optional<QString> storedMode = co_await m_settings.getOutputMode();
        stored.mode = OutputPlacement::modeFromName(storedMode.value_or(QString()))
                          .value_or(OutputPlacement::Mode::OutputFolder);
        const std::optional<QString> storedSuffix = co_await m_settings.getOutputSuffix();
        if (storedSuffix)
            stored.suffix = *storedSuffix;
        if (m_options.suffix) {
            placement = stored;
            placement->mode = OutputPlacement::Mode::NextToOriginal;
            placement->suffix = *m_options.suffix;
        } else if (m_options.outputFolder) {
            // The folder replaces the stored one; kept sub-folders stay kept under it.
            placement = stored;
            if (placement->mode == OutputPlacement::Mode::NextToOriginal)
                placement->mode = OutputPlacement::Mode::OutputFolder;
            placement->folder = *m_options.outputFolder;
        }
        const OutputPlacement effective = placement.value_or(stored);
        if (effective.mode != OutputPlacement::Mode::NextToOriginal && !effective.folder) {
            const std::optional<QString> savePath = co_await m_settings.getSavePath();
            if (!savePath || savePath->isEmpty()) {
                m_reporter.error(QStringLiteral("no output folder: give --output DIR or choose one in quillby"));
                end(UsageError);
                co_return;
            }
        }

        if (m_options.jobs) {
            jobs = *m_options.jobs;
        } else {
            const std::optional<int> storedJobs = co_await m_settings.getParallelTransfers();
            if (storedJobs)
                jobs = *storedJobs;
        }
    } catch (const SettingsError &e) {
        m_reporter.error(QStringLiteral("cannot read the settings: ") + QString::fromUtf8(e.what()));
        end(UsageError);
        co_return;
    } catch (const std::exception &e) {
        m_reporter.error(QString::fromUtf8(e.what()));
        end(SomeFailed);
        co_return;
    }
    if (m_interruptedBy) {
        end(128 + *m_interruptedBy);
        co_return;
    }

    // A file given by name must look like an image, as in the app; folders only give images.
    QStringList files, roots, invalid;
    for (qsizetype i = 0; i < inputs.files.size(); ++i) {
        const QString &file = inputs.files.at(i);
        const QString &root = inputs.sourceRoots.at(i);
        if (root.isEmpty() && !InputCollector::hasImageExtension(file)) {
            invalid << file;
            continue;
        }
        files << file;
        roots << root;
    }

    m_controller.setParallelTransfers(jobs);
    m_controller.setPlacementOverride(placement);
    m_reporter.begin(int(invalid.size() + files.size()));
    for (const QString &file : invalid) {
        FileOutcome outcome;
        outcome.file = file;
        outcome.status = TinyImageInfoStatus::uploadFail;
        outcome.inputSize = sizeOnDisk(file);
        outcome.reason = QStringLiteral("invalid image file");
        m_reporter.fileDone(outcome);
    }

    m_reported.assign(size_t(files.size()), false);
    if (!files.isEmpty())
        m_controller.refreshWithInputs(files, roots);
    m_started = true;
    batchProgressed();
}

void CliBatch::batchProgressed()
{
    if (!m_started || m_ended || m_controller.runningTasks() > 0)
        return;
    m_controller.taskList()->flush();
    for (int row = 0; row < m_controller.taskList()->size(); ++row)
        reportRow(row);
    m_reporter.finish(m_stoppedReason, m_interruptedBy.has_value());

    if (m_interruptedBy)
        end(128 + *m_interruptedBy);
    else if (m_stoppedReason)
        end(UploadsStopped);
    else
        end(m_reporter.unsuccessful() > 0 ? SomeFailed : AllDone);
}

void CliBatch::end(int exitCode)
{
    if (m_ended)
        return;
    m_ended = true;
    emit finished(exitCode);
}

void CliBatch::interrupt(int signalNumber)
{
    if (m_interruptedBy)
        return;
    m_interruptedBy = signalNumber;
    if (m_started)
        m_controller.stop();
}

void CliBatch::rowsChanged(int first, int last)
{
    for (int row = first; row <= last; ++row)
        reportRow(row);
}

void CliBatch::reportRow(int row)
{
    if (row < 0 || size_t(row) >= m_reported.size() || m_reported[size_t(row)])
        return;
    const TaskListModel::Item &item = m_controller.taskList()->at(row);
    if (!hasEnded(item->status))
        return;
    m_reported[size_t(row)] = true;

    FileOutcome outcome;
    outcome.file = item->file;
    outcome.status = item->status;
    if (item->imageInfo && item->imageInfo->input)
        outcome.inputSize = item->imageInfo->input->size;
    else
        outcome.inputSize = sizeOnDisk(item->file);
    switch (outcome.kind()) {
    case FileOutcome::Kind::Succeeded:
        if (item->imageInfo && item->imageInfo->output)
            outcome.outputSize = item->imageInfo->output->size;
        outcome.output = item->outputPath;
        break;
    case FileOutcome::Kind::Skipped:
        outcome.output = item->outputPath;
        outcome.reason = item->failureReason;
        break;
    case FileOutcome::Kind::Failed:
        outcome.reason = item->failureReason;
        break;
    case FileOutcome::Kind::Cancelled:
        outcome.reason = item->failureReason;
        break;
    }
    m_reporter.fileDone(outcome);
}
