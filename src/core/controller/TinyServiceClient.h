#pragma once

#include "AppEnvironment.h"
#include "TinyImageInfo.h"

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class SettingStore;

// The two requests to the compression service. Each request makes its own
// QNetworkAccessManager and releases it when done; nothing is shared between calls.
class TinyServiceClient
{
public:
    using ProgressCallback = std::function<void(qint64 received, qint64 total)>;

    TinyServiceClient(SettingStore &settings, AppEnvironment environment);

    // POST the bytes to https://<api host>/shrink under the stored key.
    // None on a missing/empty key (no request), any status but 201, or any failure.
    // Throws SettingsError only when the settings store cannot be read.
    QCoro::Task<std::optional<TinyImageInfo>> uploadOriginImage(QByteArray bytes) const;

    // GET the output url into filePath, streaming chunk by chunk.
    // True only for status 200 with the whole body saved.
    QCoro::Task<bool> downloadOutputImage(TinyImageInfo info, QString filePath,
                                          ProgressCallback onProgress) const;

private:
    SettingStore &m_settings;
    AppEnvironment m_environment;
};
