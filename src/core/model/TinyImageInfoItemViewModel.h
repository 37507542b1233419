#pragma once

#include "TinyImageInfo.h"
#include "TinyImageInfoStatus.h"

#include <QColor>
#include <QString>

#include <optional>

// One compression task as a row shows it. A plain record: the pipeline changes it only
// through updateStatus and updateProgress, then asks the task list to refresh.
class TinyImageInfoItemViewModel
{
public:
    static constexpr QRgb red = 0xFFF44336;
    static constexpr QRgb grey = 0xFF9E9E9E;
    static constexpr QRgb greenAccent = 0xFF69F0AE;

    // An item for a picked file, at "Processing".
    explicit TinyImageInfoItemViewModel(const QString &file);

    void updateStatus(TinyImageInfoStatus status);
    // Back to a waiting task at "Processing", for another run of the same row.
    void resetForRetry();
    void updateProgress(qint64 received, qint64 total);

    QString file;
    QString fileName;
    // The walked folder the file came from; empty for a file given by name.
    QString sourceRoot;
    QString statusText = QStringLiteral("Processing");
    QColor statusColor = QColor::fromRgba(grey);
    TinyImageInfoStatus status = TinyImageInfoStatus::uploading;
    std::optional<TinyImageInfo> imageInfo;
    double savedKB = 0.0;
    // Why the task failed, in plain words; empty while it runs or when it succeeded.
    QString failureReason;
    // The output under its final name (for a skipped task, the output made before); empty
    // until there is one.
    QString outputPath;
    // Compress even when it was compressed before ("Compress again").
    bool force = false;
};
