// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliBatch.h"

#include "InputCollector.h"
#include "TinyImageInfoStatus.h"

#include <QFileInfo>


namespace {

QString stoppedWords(ServiceFailure::Kind kind)
{
    ServiceFailure failure;
    failure.kind = kind;
    return failure.reason();
}

QString resumeOffWords(OutputIndex::Trouble::Kind kind)
{
    using Kind = OutputIndex::Trouble::Kind;
    switch (kind) {
    case Kind::NoDataFolder:
        return QStringLiteral("there is no data folder for its index");
    case Kind::Busy:
        return QStringLiteral("another quillby kept its index busy");
    case Kind::NoSpace:
        return QStringLiteral("the disk with its index is full");
    case Kind::ReadOnly:
        return QStringLiteral("its index cannot be written");
    case Kind::NewerLayout:
        return QStringLiteral("its index was written by a newer quillby");
    case Kind::ForeignLayout:
        return QStringLiteral("its index file is not quillby's");
    case Kind::Failed:
        break;
    }
    return QStringLiteral("its index cannot be used");
}

} // namespace

CliBatch::CliBatch(CliOptions options, CliReporter::Style style, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_controller(m_settings, AppEnvironment::current())
    , m_reporter(style, stdout, stderr)
{
    connect(&m_controller, &TinyImageInfoController::taskFinished, &m_reporter, &CliReporter::fileDone);
    connect(&m_controller, &TinyImageInfoController::batchFinished, this, &CliBatch::batchEnded);
    connect(&m_controller, &TinyImageInfoController::uploadsStopped, this, [this](ServiceFailure::Kind kind) {
        if (m_stoppedBy)
            return;
        m_stoppedBy = kind;
        m_reporter.error(QStringLiteral("uploads stopped: ") + stoppedWords(kind));
    });
    // Files compressed in this run will not be known as done next time.
    connect(&m_controller, &TinyImageInfoController::resumeUnavailable, this,
            [this](const OutputIndex::Trouble &trouble) {
                m_reporter.error(QStringLiteral("resume is off for this run: ") + resumeOffWords(trouble.kind));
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
    OutputOptions options;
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

        options = m_options.applyTo(co_await OutputOptions::stored(m_settings));
        const OutputPlacement stored = co_await OutputPlacement::stored(m_settings);
        if (m_options.replace) {
            placement = stored;
            placement->mode = OutputPlacement::Mode::ReplaceOriginals;
        } else if (m_options.suffix) {
            placement = stored;
            placement->mode = OutputPlacement::Mode::NextToOriginal;
            placement->suffix = *m_options.suffix;
        } else if (m_options.outputFolder) {
            // The folder replaces the stored one; kept sub-folders stay kept under it.
            placement = stored;
            if (placement->besideOriginal())
                placement->mode = OutputPlacement::Mode::OutputFolder;
            placement->folder = *m_options.outputFolder;
        }
        const OutputPlacement effective = placement.value_or(stored);
        if (!effective.besideOriginal() && !effective.folder) {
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
    m_controller.setOptionsOverride(options);
    m_controller.setAlwaysCompress(m_options.force);
    m_reporter.begin(int(invalid.size() + files.size()));
    for (const QString &file : invalid) {
        TaskOutcome outcome;
        outcome.input = file;
        outcome.status = TinyImageInfoStatus::uploadFail;
        outcome.localFailure = TaskOutcome::LocalFailure::NotAnImage;
        if (const QFileInfo info(file); info.isFile())
            outcome.inputSize = info.size();
        outcome.reason = QStringLiteral("invalid image file");
        m_reporter.fileDone(outcome);
    }
    if (files.isEmpty()) {
        batchEnded();
        co_return;
    }
    m_controller.refreshWithInputs(files, roots);
}

void CliBatch::batchEnded()
{
    if (m_ended)
        return;
    m_reporter.finish(m_stoppedBy ? std::optional<QString>(stoppedWords(*m_stoppedBy)) : std::nullopt,
                      m_interruptedBy.has_value());
    if (m_interruptedBy)
        end(128 + *m_interruptedBy);
    else if (m_stoppedBy)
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
    m_controller.stop();
}
