// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputOptions.h"
#include "OutputPlacement.h"
#include "ServiceFailure.h"
#include "TaskOutcome.h"
#include "TinyImageInfo.h"
#include "TinyImageInfoStatus.h"

#include <QString>

#include <optional>

// One compression task: what it works on and how far it got, as data. A plain record: the
// pipeline changes it only through its operations, then asks the task list to refresh; the
// words and colours a row shows are made from it by the window.
class TinyImageInfoItemViewModel
{
public:
    // An item for a picked file, waiting for its turn ("Processing").
    explicit TinyImageInfoItemViewModel(const QString &file);

    // Moves to a stage; success computes savedKB from the result record.
    void updateStatus(TinyImageInfoStatus status);
    // Bytes of the output received so far and the total (-1 or 0 when unknown); kept only
    // while downloading.
    void updateProgress(qint64 received, qint64 total);
    // A retry of the current request is coming (1-based, of retries).
    void noteRetry(int retry, int retries);
    // Back to a waiting task, for another run of the same row.
    void resetForRetry();
    // Ends the task as failed (or cancelled) with why.
    void fail(TinyImageInfoStatus status, ServiceFailure::Kind service, TaskOutcome::LocalFailure local,
              const QString &reason);
    // Whether Retry can make it end otherwise (TaskOutcome::retryCanHelp).
    bool retryCanHelp() const { return TaskOutcome::retryCanHelp(status, serviceFailure, localFailure); }
    // The saving in percent of the original, from the result record's ratio; none without one.
    std::optional<double> savedPercent() const;

    QString file;
    QString fileName;
    // The walked folder the file came from; empty for a file given by name.
    QString sourceRoot;
    // Where its output goes when the file's source has its own place (a watched folder);
    // none: the stored or given placement.
    std::optional<OutputPlacement> placement;
    TinyImageInfoStatus status = TinyImageInfoStatus::uploading;
    // False until the pipeline first moves it: the task is still waiting for its turn.
    bool started = false;
    std::optional<TinyImageInfo> imageInfo;
    double savedKB = 0.0;
    bool progressKnown = false; // a progress report came for the current download
    qint64 received = 0;
    qint64 total = -1;
    int retry = 0; // of retries, while a retry is pending or running; 0 otherwise
    int retries = 0;
    // Why the task failed: kinds to decide on, words to show; empty while it runs or when it
    // succeeded.
    ServiceFailure::Kind serviceFailure = ServiceFailure::Kind::None;
    TaskOutcome::LocalFailure localFailure = TaskOutcome::LocalFailure::None;
    QString failureReason;
    int tries = 0;
    // The output under its final name (for a skipped task, the output made before); empty
    // until there is one.
    QString outputPath;
    // The earlier output of the same bytes that this one's output was copied from; empty when
    // it was compressed.
    QString copiedFrom;
    // Compress even when it was compressed before ("Compress again").
    bool force = false;
    // What the service was asked to do besides compressing, and what came back.
    OutputOptions options;
    std::optional<qint64> outputBytes; // when they differ from the result record's output size
    QString outputType;
    std::optional<qint64> outputWidth;
    std::optional<qint64> outputHeight;
    // Which engine made the output ("tinypng", "local"); empty until one did.
    QString engine;
    // The output is the original's bytes (nothing smaller, or an animation left as it is).
    bool keptOriginal = false;
    QString note; // why it was left as it is
    // Made on this computer: how far the output looks from the original (Butteraugli's
    // 3-norm); none when every pixel is kept or the service made it.
    std::optional<double> distance;
};
