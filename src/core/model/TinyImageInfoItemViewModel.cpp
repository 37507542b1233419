#include "TinyImageInfoItemViewModel.h"

#include "Console.h"
#include "FileExtention.h"

TinyImageInfoItemViewModel::TinyImageInfoItemViewModel(const QString &file)
    : file(file)
    , fileName(FileExtention::fileName(file))
{
}

void TinyImageInfoItemViewModel::updateStatus(TinyImageInfoStatus newStatus)
{
    status = newStatus;
    Console::line(QStringLiteral("setting status"));
    statusText = statusName(newStatus);
    switch (newStatus) {
    case TinyImageInfoStatus::uploadFail:
    case TinyImageInfoStatus::downloadFail:
        statusColor = QColor::fromRgba(red);
        break;
    case TinyImageInfoStatus::uploading:
    case TinyImageInfoStatus::downloading:
    case TinyImageInfoStatus::cancelled:
        statusColor = QColor::fromRgba(grey);
        break;
    case TinyImageInfoStatus::skipped:
        statusColor = QColor::fromRgba(greenAccent);
        statusText = QStringLiteral("Already compressed");
        break;
    case TinyImageInfoStatus::success:
        statusColor = QColor::fromRgba(greenAccent);
        if (imageInfo && imageInfo->input && imageInfo->output) {
            const qint64 saved = imageInfo->input->size - imageInfo->output->size;
            savedKB = double(saved) / 1024.0;
            const double percent = (1.0 - imageInfo->output->ratio.value_or(0.0)) * 100.0;
            // The leading "-" is a fixed mark, not the number's sign.
            statusText = QStringLiteral("-") + QString::number(savedKB, 'f', 2) + QStringLiteral("K(")
                + QString::number(percent, 'f', 1) + QStringLiteral("%)");
        }
        break;
    }
}

void TinyImageInfoItemViewModel::resetForRetry()
{
    statusText = QStringLiteral("Processing");
    statusColor = QColor::fromRgba(grey);
    status = TinyImageInfoStatus::uploading;
    imageInfo.reset();
    savedKB = 0.0;
    failureReason.clear();
    outputPath.clear();
}

void TinyImageInfoItemViewModel::updateProgress(qint64 received, qint64 total)
{
    if (status != TinyImageInfoStatus::downloading)
        return;
    if (total <= 0) {
        // Length not announced: a percentage would be meaningless, show what arrived.
        statusText = QStringLiteral("downloading ") + QString::number(double(received) / 1024.0, 'f', 2)
            + QStringLiteral("KB");
        return;
    }
    statusText = QStringLiteral("downloading ") + QString::number(double(received) * 100.0 / double(total), 'f', 2)
        + QStringLiteral("%");
}
