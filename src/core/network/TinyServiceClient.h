// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AppEnvironment.h"
#include "DownloadCheck.h"
#include "InputFile.h"
#include "OutputOptions.h"
#include "ServiceFailure.h"
#include "TinyImageInfo.h"
#include "TransferEngine.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class SettingStore;

// The two requests to the compression service, run by the process's one transfer engine.
// Transient failures (no answer, a broken connection, a timeout, a 5xx answer) are tried
// again after growing, jittered delays; other answers are taken as they come.
class TinyServiceClient
{
public:
    using ProgressCallback = TransferEngine::ProgressCallback;
    // Told before each retry: which retry it is (1-based) and how many there can be.
    using RetryCallback = std::function<void(int retry, int retries)>;

    // How one request attempt (upload or download, retries each counted) went, for whoever
    // sizes the parallelism: an answer that is not a 5xx, or a failure worth another try (no
    // answer, a reset, a timeout, a 5xx). Other ends (cancelled, a local file error) are not told.
    enum class Attempt { Succeeded, FailedTransiently };
    using AttemptCallback = std::function<void(Attempt)>;

    struct Limits
    {
        int connectTimeoutMs = 30000;
        int idleTimeoutS = 60;
        QList<int> retryDelaysMs{500, 1000, 2000}; // one entry per retry
        // Told after every attempt; e.g. TransferScheduler::transferSucceeded() and
        // transferFailedTransiently() for the automatic parallel transfers.
        AttemptCallback onAttempt;
    };

    // An upload's body read from a file as it is sent, never held whole.
    struct UploadSource
    {
        QString path;
        qint64 limit = InputFile::DefaultLimit;
    };

    struct UploadResult
    {
        std::optional<TinyImageInfo> info;
        ServiceFailure failure; // set when info is none
        std::optional<qint64> compressionCount; // from the last answer, when it carried one
        int attempts = 0; // requests made, retries included
        // From an UploadSource: the file could not be read, or changed while it was sent
        // (failure.kind is Unusable, failure.detail the plain words).
        bool unreadable = false;
        QByteArray sha256; // from an UploadSource: of the bytes the service took
        qint64 size = -1;  // from an UploadSource: how many
    };

    struct DownloadResult
    {
        bool saved = false; // status 200, whole body in the file
        ServiceFailure failure;
        QByteArray sha256; // of the saved bytes
        qint64 size = 0;
        int attempts = 0;
        QString contentType; // of the saved bytes, as the service named it
        std::optional<qint64> width;  // of the saved image, when the service told it
        std::optional<qint64> height;
        std::optional<qint64> compressionCount;
    };

    // What the service says of a key, asked without spending a compression.
    struct KeyCheck
    {
        enum class Result { Valid, LimitReached, Refused, Unreachable, Unknown };
        Result result = Result::Unknown;
        std::optional<qint64> compressionCount;
        QString detail; // why it could not be checked
    };

    // Through the process-wide engine, started at the first request.
    TinyServiceClient(SettingStore &settings, AppEnvironment environment);
    TinyServiceClient(SettingStore &settings, AppEnvironment environment, TransferEngine &engine);

    void setLimits(const Limits &limits) { m_limits = limits; }
    const Limits &limits() const { return m_limits; }

    // POST the file to https://<api host>/shrink under the stored key, its body streamed on the
    // network thread (see TransferRequest::uploadPath); each retry opens the file again. No
    // request without a non-empty key. Throws SettingsError only when the settings store
    // cannot be read.
    QCoro::Task<UploadResult> upload(UploadSource source, RetryCallback onRetry = {},
                                     std::shared_ptr<CancelToken> cancel = {}) const;
    // The record's output written through fd, a file open for writing (the network thread
    // writes through a duplicate of it, so fd stays the caller's): a plain GET, or with
    // options a POST of them to the output url under the key, which only ever goes to the API
    // host. Only the image announced counts (see DownloadCheck); any other answer to a 200 is
    // tried again like a 5xx. A failure leaves the file empty.
    QCoro::Task<DownloadResult> download(TinyImageInfo info, int fd, OutputOptions options,
                                         ProgressCallback onProgress, RetryCallback onRetry = {},
                                         std::shared_ptr<CancelToken> cancel = {}) const;

    // A POST to /shrink with no body under this key: 400 (no input) means the key is valid,
    // 429 valid with the month used up, 401 refused; anything else cannot tell.
    QCoro::Task<KeyCheck> checkKey(QString key) const;

private:
    std::optional<QByteArray> shrinkUrl() const;
    // Whether url has the API host's scheme, host and port: the only place the key may go.
    bool onApiHost(const QUrl &url) const;
    static QByteArray authorization(const QString &key);
    static QList<QByteArray> uploadHeaders(const QString &key);
    // With a check, a completed 2xx answer it refuses is tried again too; *refused then says
    // why the last one was not the image (kind None when it was). *fileTouched: whether any
    // try started writing the download file.
    QCoro::Task<TransferResult> runWithRetries(TransferRequest request, ProgressCallback onProgress,
                                               RetryCallback onRetry, int &attempts,
                                               const DownloadCheck *check = nullptr,
                                               ServiceFailure *refused = nullptr, bool *fileTouched = nullptr) const;

    TransferEngine &engine() const { return m_engine ? *m_engine : TransferEngine::instance(); }

    SettingStore &m_settings;
    AppEnvironment m_environment;
    TransferEngine *m_engine = nullptr; // none: the process-wide one
    Limits m_limits;
};
