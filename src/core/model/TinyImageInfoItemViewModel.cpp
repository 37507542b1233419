// SPDX-License-Identifier: GPL-3.0-or-later
#include "TinyImageInfoItemViewModel.h"

#include "Console.h"
#include "FileExtention.h"

// Keeps the state of one file's task and derives the savings figures from it. updateStatus()
// computes savedKB at the moment of success, so imageInfo and outputBytes must be set before that
// call. fail() stores its reasons and then goes through updateStatus(), while resetForRetry()
// clears what an earlier attempt left.
TinyImageInfoItemViewModel::TinyImageInfoItemViewModel(const QString &file)
    : file(file)
    , fileName(FileExtention::fileName(file))
{
}

void TinyImageInfoItemViewModel::updateStatus(TinyImageInfoStatus newStatus)
{
    status = newStatus;
    started = true;
    retry = 0;
    Console::line(QStringLiteral("setting status"));
    // outputBytes, when set, wins over the size in the record: input 4096 and outputBytes 1024
    // give 3.0. A larger output gives a negative value.
    if (newStatus == TinyImageInfoStatus::success && imageInfo && imageInfo->input && imageInfo->output)
        savedKB = double(imageInfo->input->size - outputBytes.value_or(imageInfo->output->size)) / 1024.0;
}

void TinyImageInfoItemViewModel::updateProgress(qint64 newReceived, qint64 newTotal)
{
    // A progress report that arrives in another status is dropped, so it cannot alter the
    // counters.
    if (status != TinyImageInfoStatus::downloading)
        return;
    progressKnown = true;
    received = newReceived;
    total = newTotal;
    retry = 0;
}

void TinyImageInfoItemViewModel::noteRetry(int newRetry, int newRetries)
{
    retry = newRetry;
    retries = newRetries;
}

void TinyImageInfoItemViewModel::resetForRetry()
{
    // Set directly, since updateStatus() would turn started on.
    status = TinyImageInfoStatus::uploading;
    started = false;
    imageInfo.reset();
    savedKB = 0.0;
    progressKnown = false;
    received = 0;
    total = -1;
    retry = 0;
    retries = 0;
    serviceFailure = ServiceFailure::Kind::None;
    localFailure = TaskOutcome::LocalFailure::None;
    failureReason.clear();
    copiedFrom.clear();
    tries = 0;
    outputPath.clear();
    outputBytes.reset();
    outputType.clear();
    outputWidth.reset();
    outputHeight.reset();
    engine.clear();
    keptOriginal = false;
    note.clear();
    distance.reset();
}

void TinyImageInfoItemViewModel::fail(TinyImageInfoStatus newStatus, ServiceFailure::Kind service,
                                      TaskOutcome::LocalFailure local, const QString &reason)
{
    serviceFailure = service;
    localFailure = local;
    failureReason = reason;
    updateStatus(newStatus);
}

// None without an output record. With input 1000, recorded output 400 and outputBytes 250 the
// result is 75; when outputBytes is unset or also 400, a ratio of 0.4 gives 60.
std::optional<double> TinyImageInfoItemViewModel::savedPercent() const
{
    if (!imageInfo || !imageInfo->output)
        return std::nullopt;
    // A converted or resized output is not the one the ratio was given for.
    if (outputBytes && *outputBytes != imageInfo->output->size && imageInfo->input && imageInfo->input->size > 0)
        return (1.0 - double(*outputBytes) / double(imageInfo->input->size)) * 100.0;
    return (1.0 - imageInfo->output->ratio.value_or(0.0)) * 100.0;
}
