#pragma once

#include "AppEnvironment.h"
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

    struct Limits
    {
        int connectTimeoutMs = 30000;
        int idleTimeoutS = 60;
        QList<int> retryDelaysMs{500, 1000, 2000}; // one entry per retry
    };

    struct UploadResult
    {
        std::optional<TinyImageInfo> info;
        ServiceFailure failure; // set when info is none
        std::optional<qint64> compressionCount; // from the last answer, when it carried one
        int attempts = 0; // requests made, retries included
    };

    struct DownloadResult
    {
        bool saved = false; // status 200, whole body in the file
        ServiceFailure failure;
        QByteArray sha256; // of the saved bytes
        qint64 size = 0;
        int attempts = 0;
    };

    // What the service says of a key, asked without spending a compression.
    struct KeyCheck
    {
        enum class Result { Valid, LimitReached, Refused, Unknown };
        Result result = Result::Unknown;
        std::optional<qint64> compressionCount;
        QString detail; // why it could not be checked
    };

    TinyServiceClient(SettingStore &settings, AppEnvironment environment,
                      TransferEngine &engine = TransferEngine::instance());

    void setLimits(const Limits &limits) { m_limits = limits; }
    const Limits &limits() const { return m_limits; }

    // POST the bytes to https://<api host>/shrink under the stored key. No request without a
    // non-empty key. Throws SettingsError only when the settings store cannot be read.
    QCoro::Task<UploadResult> upload(QByteArray bytes, RetryCallback onRetry = {},
                                     std::shared_ptr<TransferCancel> cancel = {}) const;
    // GET the record's output url into filePath (on the network thread). A failure leaves no
    // file there.
    QCoro::Task<DownloadResult> download(TinyImageInfo info, QString filePath, ProgressCallback onProgress,
                                         RetryCallback onRetry = {},
                                         std::shared_ptr<TransferCancel> cancel = {}) const;

    // A POST to /shrink with no body under this key: 400 (no input) means the key is valid,
    // 429 valid with the month used up, 401 refused; anything else cannot tell.
    QCoro::Task<KeyCheck> checkKey(QString key) const;

    // The record, or none on any failure.
    QCoro::Task<std::optional<TinyImageInfo>> uploadOriginImage(QByteArray bytes) const;
    // True only for status 200 with the whole body saved.
    QCoro::Task<bool> downloadOutputImage(TinyImageInfo info, QString filePath,
                                          ProgressCallback onProgress) const;

private:
    std::optional<QByteArray> shrinkUrl() const;
    static QList<QByteArray> uploadHeaders(const QString &key);
    QCoro::Task<TransferResult> runWithRetries(TransferRequest request, ProgressCallback onProgress,
                                               RetryCallback onRetry, int &attempts,
                                               bool &anyFileOpened) const;

    SettingStore &m_settings;
    AppEnvironment m_environment;
    TransferEngine &m_engine;
    Limits m_limits;
};
