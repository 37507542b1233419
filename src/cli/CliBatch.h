// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CliOptions.h"
#include "CliReporter.h"
#include "SettingStore.h"
#include "TinyImageInfoController.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class FolderWatcher;

// One run of quillby-cli: checks the paths, the key and where outputs go, then hands the
// files to the app's own pipeline and reports each file as the controller says it ended.
// With --watch the files come from a FolderWatcher until the run is stopped.
class CliBatch : public QObject
{
    Q_OBJECT
public:
    enum ExitCode {
        AllDone = 0,        // every file succeeded or was skipped
        SomeFailed = 1,
        UsageError = 2,     // a bad option, no key, a path that does not exist
        UploadsStopped = 3, // the key was refused or the month is used up
    };

    CliBatch(CliOptions options, CliReporter::Style style, QObject *parent = nullptr);
    ~CliBatch() override;

    // Starts the run; finished() tells how it ended.
    void start();
    // Ctrl-C, SIGTERM or SIGHUP: transfers are aborted, partial outputs removed, then the run
    // ends.
    void interrupt(int signalNumber);

signals:
    // Once: the exit status (128 + the signal's number when interrupted).
    void finished(int exitCode);

private:
    QCoro::Task<> begin();
    // Where the outputs of the watched folders go: the options given, else the folders'
    // saved placement, else the stored one; none with an error told when they disagree.
    QCoro::Task<std::optional<OutputPlacement>> watchedPlacement(OutputPlacement stored);
    // Starts watching; false with the run ended.
    bool startWatching(const OutputPlacement &placement, const QString &outputFolder);
    void batchEnded();
    void end(int exitCode);

    CliOptions m_options;
    SettingStore m_settings;
    TinyImageInfoController m_controller;
    CliReporter m_reporter;
    std::optional<ServiceFailure::Kind> m_stoppedBy;
    std::optional<int> m_interruptedBy;
    bool m_ended = false;
    std::unique_ptr<FolderWatcher> m_watcher;
    bool m_watchFailed = false; // the index could not be used: the watch ends
};
