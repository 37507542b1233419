// SPDX-License-Identifier: GPL-3.0-or-later
#include "ServiceCompressor.h"

#include "Console.h"

#include <QCoreApplication>

// Takes one picture through the service in two steps: an upload, then a download into a temporary
// file that the job opens in between. Both requests share the job's cancel token and one retry
// callback, and their attempts are added up. Each early exit returns a Result that says what
// stopped it, and once the file is open, such an exit discards it. The client is held by
// reference, so it must outlive this object and its running tasks.
ServiceCompressor::ServiceCompressor(TinyServiceClient &client)
    : m_client(client)
{
}

QCoro::Task<Compressor::Result> ServiceCompressor::compress(Job job)
{
    Result result;
    // The callbacks below each capture a copy of the listener, whose members may be unset and are
    // tested before each call.
    const Listener listener = job.listener;
    const auto tellCount = [listener](std::optional<qint64> count) {
        if (count && listener.compressionCount)
            listener.compressionCount(*count);
    };
    const TinyServiceClient::RetryCallback onRetry = [listener](int retry, int retries) {
        if (listener.retrying)
            listener.retrying(retry, retries);
    };
    if (listener.stage)
        listener.stage(Stage::Uploading);

    const TinyServiceClient::UploadSource source{job.original};
    TinyServiceClient::UploadResult uploaded = co_await m_client.upload(source, onRetry, job.cancel);
    tellCount(uploaded.compressionCount);
    result.attempts = uploaded.attempts;
    // Tested before the other failures, so that a stopped upload is reported as cancelled and not
    // as an error.
    if (uploaded.failure.kind == ServiceFailure::Kind::Cancelled) {
        result.outcome = Result::Outcome::Cancelled;
        co_return result;
    }
    // The trouble is with the local file, so the detail goes into localReason and failure is left
    // alone.
    if (uploaded.unreadable) {
        result.localFailure = TaskOutcome::LocalFailure::Unreadable;
        result.localReason = uploaded.failure.detail;
        co_return result;
    }
    if (!uploaded.info) {
        result.failure = uploaded.failure;
        co_return result;
    }
    // What the service compressed is what counts, even if the file changed between a hash
    // taken before and the sending.
    result.originalSha256 = uploaded.sha256;
    result.originalSize = uploaded.size;
    result.record = *uploaded.info;
    result.compressions = job.options.compressionsPerImage();
    if (listener.compressed)
        listener.compressed(result.record);
    if (listener.stage)
        listener.stage(Stage::Downloading);

    // Opened only after the upload has succeeded: a refused picture leaves no temporary file to
    // clear away.
    std::shared_ptr<OutputFile::Temporary> temporary = co_await job.openOutput();
    if (!temporary) {
        result.outcome = Result::Outcome::NoOutput;
        co_return result;
    }
    // Opening is awaited, so the job may have been cancelled meanwhile; this stops it before the
    // download is requested.
    if (job.cancel && job.cancel->isCancelled()) {
        temporary->discard();
        result.outcome = Result::Outcome::Cancelled;
        co_return result;
    }
    // Set from here on, for cancelled and completed downloads too: it tells the stage reached and
    // is no sign of failure by itself.
    result.failedWhileWriting = true;
    const TinyServiceClient::ProgressCallback onProgress = [listener](qint64 received, qint64 total) {
        if (listener.progress)
            listener.progress(received, total);
    };
    // Written through the descriptor that made the file: never a path looked up again.
    const TinyServiceClient::DownloadResult downloaded = co_await m_client.download(
        result.record, temporary->descriptor(), job.options, onProgress, onRetry, job.cancel);
    // Added to the upload's count: 2 attempts there and 3 here make 5.
    result.attempts += downloaded.attempts;
    tellCount(downloaded.compressionCount);
    if (downloaded.failure.kind == ServiceFailure::Kind::Cancelled) {
        temporary->discard();
        result.outcome = Result::Outcome::Cancelled;
        co_return result;
    }
    if (!downloaded.saved) {
        // A failed write is a local matter and is reported with the folder; other kinds are passed
        // on as the service's failure.
        if (downloaded.failure.kind == ServiceFailure::Kind::WriteFailed) {
            result.localFailure = TaskOutcome::LocalFailure::Write;
            result.localReason = QCoreApplication::translate("ServiceCompressor", "Cannot write to %1: %2").arg(temporary->folder(), downloaded.failure.detail);
        } else {
            result.failure = downloaded.failure;
        }
        temporary->discard();
        Console::line(QStringLiteral("false save File: '") + temporary->path() + QLatin1Char('\''));
        co_return result;
    }
    result.outcome = Result::Outcome::Compressed;
    // The one exit that hands the temporary file to the caller, not discarded.
    result.output = std::move(temporary);
    result.outputSha256 = downloaded.sha256;
    result.outputSize = downloaded.size;
    result.outputType = downloaded.contentType;
    result.width = downloaded.width;
    result.height = downloaded.height;
    co_return result;
}

// The answer is the same for all options, so the parameter has no name.
QCoro::Task<Compressor::Route> ServiceCompressor::route(const OutputOptions &)
{
    // Every request of the job is a transfer: it waits for its turn on the network.
    co_return Route{Engine::Service, {Engine::Service}, true, false};
}
