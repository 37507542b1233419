// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliBatch.h"

#include <QCoreApplication>

#include "FolderWatcher.h"
#include "InputCollector.h"
#include "OutputIndex.h"
#include "TinyImageInfoStatus.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>


namespace {

// Takes one command-line run from checked options to an exit code. begin() is a coroutine that
// checks the paths, reads the settings and works out where outputs go, then either hands one list
// of files to the controller or sets up a watcher that feeds it batch after batch. The
// controller's signals come back to the reporter and to batchEnded(), which decides whether the
// run is over. m_stoppedBy, m_interruptedBy and m_watchFailed hold the reason for ending, and
// end() emits finished() once at most.
QString stoppedWords(ServiceFailure::Kind kind)
{
    ServiceFailure failure;
    // The signals carry only a kind, while the words belong to ServiceFailure, so a failure is
    // built around the kind just to ask for its reason.
    failure.kind = kind;
    return failure.reason();
}

// These words follow "resume is off for this run: ", hence the lower case and no full stop. A free
// function has no tr() of its own, so the class's context is named by hand.
QString resumeOffWords(OutputIndex::Trouble::Kind kind)
{
    using Kind = OutputIndex::Trouble::Kind;
    // With no default, a compiler that warns about unhandled enumerators can point at a kind added
    // later. Failed leaves the switch for the general words below.
    switch (kind) {
    case Kind::NoDataFolder:
        return QCoreApplication::translate("CliBatch", "there is no data folder for its index");
    case Kind::Busy:
        return QCoreApplication::translate("CliBatch", "another quillby kept its index busy");
    case Kind::DamagedInUse:
        return QCoreApplication::translate("CliBatch", "its index is damaged and open in another program, so it is left as it is");
    case Kind::NoSpace:
        return QCoreApplication::translate("CliBatch", "the disk with its index is full");
    case Kind::ReadOnly:
        return QCoreApplication::translate("CliBatch", "its index cannot be written");
    case Kind::NewerLayout:
        return QCoreApplication::translate("CliBatch", "its index was written by a newer quillby");
    case Kind::ForeignLayout:
        return QCoreApplication::translate("CliBatch", "its index file is not quillby's");
    case Kind::Failed:
        break;
    }
    return QCoreApplication::translate("CliBatch", "its index cannot be used");
}

} // namespace

// Members are built in the order the class declares them, so m_settings exists by the time
// m_controller is given it; keep that order. m_watcher is still null here and stays so in a run
// without --watch, which is why the handlers test it.
CliBatch::CliBatch(CliOptions options, CliReporter::Style style, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_controller(m_settings, AppEnvironment::current())
    , m_reporter(style, stdout, stderr)
{
    connect(&m_controller, &TinyImageInfoController::taskFinished, &m_reporter, &CliReporter::fileDone);
    connect(&m_controller, &TinyImageInfoController::taskFinished, this, [this](const TaskOutcome &outcome) {
        // Our own output appearing in a watched folder is no news.
        if (m_watcher && !outcome.output.isEmpty())
            m_watcher->noteWritten(outcome.output);
    });
    connect(&m_controller, &TinyImageInfoController::batchFinished, this, &CliBatch::batchEnded);
    connect(&m_controller, &TinyImageInfoController::uploadsStopped, this, [this](ServiceFailure::Kind kind) {
        // Only the first kind is kept, so the error is told once and the final report names the
        // same cause.
        if (m_stoppedBy)
            return;
        m_stoppedBy = kind;
        m_reporter.error(tr("uploads stopped: %1").arg(stoppedWords(kind)));
        // Every later file would be refused the same way: the run ends with this batch.
        if (m_watcher)
            m_watcher->close();
    });
    // Unlike uploadsStopped, this leaves m_stoppedBy unset: the run goes on and its exit code does
    // not change because of the switch.
    connect(&m_controller, &TinyImageInfoController::engineSwitched, this, [this](ServiceFailure::Kind kind) {
        m_reporter.switchedToLocal(stoppedWords(kind));
    });
    // Files compressed in this run will not be known as done next time.
    connect(&m_controller, &TinyImageInfoController::resumeUnavailable, this,
            [this](const OutputIndex::Trouble &trouble) {
                m_reporter.error(tr("resume is off for this run: %1").arg(resumeOffWords(trouble.kind)));
                // Without the index a watch would compress its own outputs again and again.
                if (m_watcher) {
                    m_reporter.error(tr("the watch ends: without its index it would compress its own "
                                        "outputs again"));
                    m_watcher->close();
                    // Must be set before batchEnded() is called, which would otherwise take this
                    // for one more batch of a healthy watch and return. While tasks are running,
                    // the end of their batch finishes the run instead.
                    m_watchFailed = true;
                    if (m_controller.runningTasks() == 0)
                        batchEnded();
                }
            });
}

CliBatch::~CliBatch() = default;

void CliBatch::start()
{
    // The task is not awaited. It runs at once up to its first real wait, so a wrong path emits
    // finished() before start() returns: connect to finished() first.
    begin();
}

// Each way out before work is handed over calls end() itself, because no batch is running whose
// end could do it.
QCoro::Task<> CliBatch::begin()
{
    // Every path is checked before anything is sent: a missing one is a usage error.
    InputCollector::Result inputs;
    if (m_options.watch) {
        // The loop goes on after a bad path, so one run tells about all of them.
        bool usable = true;
        for (const QString &path : std::as_const(m_options.paths)) {
            const QFileInfo info(path);
            if (!info.isDir()) {
                m_reporter.error(path + (info.exists() ? tr(": not a folder (--watch watches folders)") : tr(": no such folder")));
                usable = false;
            }
        }
        if (!usable) {
            end(UsageError);
            co_return;
        }
    } else {
        inputs = InputCollector::collect(m_options.paths);
    }
    // For a watch, inputs was never filled, so this test lets it through.
    if (!inputs.missing.isEmpty()) {
        for (const QString &path : inputs.missing)
            m_reporter.error(path + tr(": no such file or folder"));
        end(UsageError);
        co_return;
    }

    // The key from the environment and the settings given are for this run only: never
    // stored, and the key never shown.
    const QString environmentKey = qEnvironmentVariable("QUILLBY_API_KEY");
    // An unset and an empty variable look the same here, and both leave the saved key in force.
    if (!environmentKey.isEmpty())
        m_settings.setOverride(Settings::apiKey, environmentKey);
    for (const auto &[setting, text] : std::as_const(m_options.given)) {
        // Placement options decide below, with the watched folders' own.
        if (setting != &Settings::savePath && setting != &Settings::outputSuffix)
            m_settings.setOverride(*setting, text);
    }

    // Empty means that no option chose a place; the stored placement then applies in a run without
    // --watch.
    std::optional<OutputPlacement> placement;
    QString outputFolder; // where the outputs go when not beside their originals
    OutputOptions options;
    int jobs = ParallelTransfers::Default;
    try {
        const std::optional<QString> key = co_await m_settings.getApiKey();
        // A signal can arrive during the wait above. With no batch and no watcher yet, interrupt()
        // only notes the number and stops the controller, so the run is ended here: SIGINT is 2,
        // which gives 130.
        if (m_interruptedBy) {
            end(128 + *m_interruptedBy);
            co_return;
        }
        const EngineChoice::Choice engine = co_await m_settings.value(Settings::engine);
        const bool haveKey = key && !key->isEmpty();
        // Without a key the service cannot be used, so choosing it outright is a usage error,
        // while Automatic goes on with a note.
        if (!haveKey && engine == EngineChoice::Choice::Service) {
            m_reporter.error(tr("no API key: set QUILLBY_API_KEY or save a key in quillby's settings"));
            end(UsageError);
            co_return;
        }
        if (!haveKey && engine == EngineChoice::Choice::Automatic)
            m_reporter.note(QCoreApplication::translate(
                "CliBatch", "no API key: compressing on this computer (--engine tinypng to use the service)"));
        // Chosen once for the whole run.
        m_controller.setEngineOverride(engine);
        if (m_options.pixelLimit)
            m_controller.setPixelLimit(*m_options.pixelLimit);

        options = co_await OutputOptions::stored(m_settings);
        const OutputPlacement stored = co_await OutputPlacement::stored(m_settings);
        // The three placement options exclude each other, which CliOptions::parse() has checked,
        // so the order of these branches does not matter. Each starts from a copy of the stored
        // placement and changes only what its option speaks of.
        if (m_options.replace) {
            placement = stored;
            placement->mode = OutputPlacement::Mode::ReplaceOriginals;
        } else if (const std::optional<QString> suffix = m_options.value(Settings::outputSuffix)) {
            placement = stored;
            placement->mode = OutputPlacement::Mode::NextToOriginal;
            placement->suffix = *suffix;
        } else if (const std::optional<QString> folder = m_options.value(Settings::savePath)) {
            // The folder replaces the stored one; kept sub-folders stay kept under it.
            placement = stored;
            // A mode that writes beside the originals would make the given folder pointless, so it
            // is changed; another mode is left alone.
            if (placement->besideOriginal())
                placement->mode = OutputPlacement::Mode::OutputFolder;
            placement->folder = *folder;
        }
        if (m_options.watch && !placement) {
            placement = co_await watchedPlacement(stored);
            // watchedPlacement() has already told the error, so none is added here.
            if (!placement) {
                end(UsageError);
                co_return;
            }
        }
        const OutputPlacement effective = placement.value_or(stored);
        // The saved output folder is needed only when outputs go elsewhere and the placement names
        // no folder of its own. Having neither ends the run before any file is touched.
        if (!effective.besideOriginal() && !effective.folder) {
            const std::optional<QString> savePath = co_await m_settings.getSavePath();
            if (!savePath || savePath->isEmpty()) {
                m_reporter.error(tr("no output folder: give --output DIR or choose one in quillby"));
                end(UsageError);
                co_return;
            }
            outputFolder = *savePath;
        }
        outputFolder = effective.folder.value_or(outputFolder);

        jobs = co_await m_settings.value(Settings::parallelTransfers);
    } catch (const SettingsError &e) {
        // Unreadable settings end with 2, like a wrong option; another exception ends with 1.
        m_reporter.error(tr("cannot read the settings: %1").arg(QString::fromUtf8(e.what())));
        end(UsageError);
        co_return;
    } catch (const std::exception &e) {
        m_reporter.error(QString::fromUtf8(e.what()));
        end(SomeFailed);
        co_return;
    }
    // Covers a signal during the waits after the first check. There is no further wait in begin(),
    // so the answer holds until the work is handed over.
    if (m_interruptedBy) {
        end(128 + *m_interruptedBy);
        co_return;
    }

    if (m_options.watch) {
        // The overrides come before the watcher starts, since its first files go straight to the
        // controller. Force is not passed on because parse() refuses it together with --watch.
        m_controller.setParallelTransfers(jobs);
        m_controller.setPlacementOverride(placement);
        m_controller.setOptionsOverride(options);
        m_controller.setKeepDatesOverride(m_options.value(Settings::keepDates));
        // placement is set by now: an option chose it, or watchedPlacement() did, whose empty
        // result ended the run. The returned bool can be ignored, as startWatching() calls end()
        // itself when it fails.
        startWatching(*placement, outputFolder);
        co_return;
    }

    // A file given by name must look like an image, as in the app; folders only give images.
    QStringList files, roots, invalid;
    // files and sourceRoots match by index, so a file that is left out must be left out together
    // with its root.
    for (qsizetype i = 0; i < inputs.files.size(); ++i) {
        const QString &file = inputs.files.at(i);
        const QString &root = inputs.sourceRoots.at(i);
        // An empty root marks a file given by name: notes.txt named on the command line is
        // reported as invalid.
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
    m_controller.setKeepDatesOverride(m_options.value(Settings::keepDates));
    m_controller.setAlwaysCompress(m_options.force);
    // The invalid files count too, since each is reported below: one invalid and three images
    // begin a run of 4.
    m_reporter.begin(int(invalid.size() + files.size()));
    for (const QString &file : invalid) {
        // These files never reach the controller, so no taskFinished will come for them; their
        // outcome is made by hand and given to the reporter directly.
        TaskOutcome outcome;
        outcome.input = file;
        outcome.status = TinyImageInfoStatus::uploadFail;
        outcome.localFailure = TaskOutcome::LocalFailure::NotAnImage;
        if (const QFileInfo info(file); info.isFile())
            outcome.inputSize = info.size();
        outcome.reason = tr("invalid image file");
        m_reporter.fileDone(outcome);
    }
    // With nothing for the controller to do, the run is closed here, and the outcomes just
    // reported decide the exit code.
    if (files.isEmpty()) {
        batchEnded();
        co_return;
    }
    m_controller.refreshWithInputs(files, roots);
}

// stored is taken by value because the coroutine can be suspended, and a reference might not
// outlive the wait.
QCoro::Task<std::optional<OutputPlacement>> CliBatch::watchedPlacement(OutputPlacement stored)
{
    const QList<WatchedFolder> saved = co_await m_settings.value(Settings::watchedFolders);
    const std::optional<QString> savePath = co_await m_settings.getSavePath();
    std::optional<OutputPlacement> chosen;
    QString chosenFor;
    for (const QString &path : std::as_const(m_options.paths)) {
        // Both sides are cleaned before they are compared: with /home/me as the current folder,
        // pics/ matches a saved /home/me/pics.
        const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        WatchedFolder entry; // a folder not saved goes where the stored placement says
        for (const WatchedFolder &savedEntry : saved) {
            if (QDir::cleanPath(savedEntry.folder) == folder) {
                entry = savedEntry;
                break;
            }
        }
        const OutputPlacement placement = entry.placement(stored, savePath);
        // The controller gets one placement for the whole run, so folders that differ in mode,
        // suffix or folder cannot share it.
        if (chosen && (chosen->mode != placement.mode || chosen->suffix != placement.suffix
                       || chosen->folder != placement.folder)) {
            m_reporter.error(tr("%1 and %2 are saved with different output places: watch them in "
                                "separate runs, or give -o, --suffix or --replace")
                                 .arg(chosenFor, path));
            co_return std::nullopt;
        }
        chosen = placement;
        chosenFor = path;
    }
    co_return chosen;
}

bool CliBatch::startWatching(const OutputPlacement &placement, const QString &outputFolder)
{
    // From here on a non-null m_watcher is what marks the run as a watch. The handlers are
    // connected before the first addFolder(), so a signal sent while adding is not missed.
    m_watcher = std::make_unique<FolderWatcher>();
    // Outputs are skipped by the index anyway; these spare reading them again. An output
    // folder is left out only below a watched folder: the watched folder itself, or one above
    // it, holds the pictures too.
    if (placement.mode == OutputPlacement::Mode::NextToOriginal) {
        m_watcher->setSkippedSuffix(placement.suffix);
    } else if (!placement.besideOriginal()) {
        const QString output = QDir::cleanPath(QFileInfo(outputFolder).absoluteFilePath());
        for (const QString &path : std::as_const(m_options.paths)) {
            const QString watched = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
            // The added slash keeps /pics-out from counting as below /pics. For the root it would
            // make "//", which no cleaned output path starts with, so the root has its own test.
            if (output.startsWith(watched + QLatin1Char('/')) || (watched == QLatin1String("/") && output != watched)) {
                m_watcher->setExcludedFolders({output});
                break;
            }
        }
    }
    connect(m_watcher.get(), &FolderWatcher::filesReady, this, [this](const QStringList &files, const QStringList &roots) {
        // Files that arrive once the run is ending must not start another batch.
        if (m_interruptedBy || m_stoppedBy)
            return;
        // The total grows before the controller starts, so outcomes are not counted against the
        // old one.
        m_reporter.more(int(files.size()));
        m_controller.refreshWithInputs(files, roots);
    });
    connect(m_watcher.get(), &FolderWatcher::folderLost, this, [this](const QString &folder) {
        m_reporter.note(folder + tr(": gone; waiting for it to come back"));
    });
    connect(m_watcher.get(), &FolderWatcher::folderBack, this, [this](const QString &folder) {
        m_reporter.note(tr("watching %1 again").arg(folder));
    });
    m_reporter.begin(0);
    for (const QString &path : std::as_const(m_options.paths)) {
        QString why;
        // One folder that cannot be watched ends the whole run; the watcher goes first, and with
        // it the folders already added.
        if (!m_watcher->addFolder(path, &why)) {
            m_reporter.error(path + QStringLiteral(": ") + why);
            m_watcher.reset();
            end(SomeFailed);
            return false;
        }
        m_reporter.note(tr("watching %1").arg(m_watcher->folders().constLast()));
    }
    return true;
}

// Called by the controller's signal and directly where no batch is left to end, so it can come
// more than once; the first test keeps the report from being repeated.
void CliBatch::batchEnded()
{
    if (m_ended)
        return;
    // A watch goes on after each batch, until a signal or an account error ends it; the
    // rows of finished files are not kept.
    if (m_watcher && !m_interruptedBy && !m_stoppedBy && !m_watchFailed) {
        m_controller.clearFinished();
        return;
    }
    m_reporter.finish(m_stoppedBy ? std::optional<QString>(stoppedWords(*m_stoppedBy)) : std::nullopt,
                      m_interruptedBy.has_value());
    // A signal outranks stopped uploads, and those outrank failed files: SIGTERM, 15, gives 143
    // even when some files failed.
    if (m_interruptedBy)
        end(128 + *m_interruptedBy);
    else if (m_stoppedBy)
        end(UploadsStopped);
    else
        end(m_reporter.unsuccessful() > 0 || m_watchFailed ? SomeFailed : AllDone);
}

void CliBatch::end(int exitCode)
{
    if (m_ended)
        return;
    // Set before the signal is emitted, so a slot that leads back here cannot emit it again.
    m_ended = true;
    emit finished(exitCode);
}

void CliBatch::interrupt(int signalNumber)
{
    if (m_interruptedBy)
        return;
    // Noted before stop(), because batchEnded() reads it and a batch may end as a result of
    // stopping. A second signal is ignored and the first number stays.
    m_interruptedBy = signalNumber;
    m_controller.stop();
    // Without a watcher, the end of the running batch or the checks in begin() finish the run.
    if (m_watcher) {
        m_watcher->close();
        // Nothing running: no batch will end to end the run.
        if (m_controller.runningTasks() == 0)
            batchEnded();
    }
}
