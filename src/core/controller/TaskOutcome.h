// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputOptions.h"
#include "ServiceFailure.h"
#include "TinyImageInfoStatus.h"

#include <QMetaType>
#include <QString>

#include <optional>

// How one task ended, as the controller tells it: data for a row, a terminal line, a JSON
// object or a notice, each of which makes its own words. Reason is the core's plain-words
// default, for callers with nothing better to say; nothing decides on it.
struct TaskOutcome
{
    // Failures that happen here rather than at the service.
    enum class LocalFailure {
        None,
        NotAnImage,     // given by name, without an image's ending
        Unreadable,     // the picked file could not be read (missing, not a regular file, too large, ...)
        NoOutputFolder, // none chosen
        OutputFolder,   // the output folder (or a kept sub-folder) cannot be made
        Write,          // the output could not be written or named
        Trash,          // the original it replaces could not go to the Trash
        // Compressing on this computer:
        Unsupported, // not a picture the codecs read
        TooLarge,    // more pixels than the limit, or more memory than there is
        Damaged,     // truncated or corrupt
        Encode,      // a codec refused to write the output
        SizeUnreachable, // nothing within the size limit looks as good as Smallest asks
    };

    QString input;  // the picked file
    QString output; // the output under its final name; for a skipped task, the one made before
    QString copiedFrom; // the earlier output this one is a copy of; empty when it was compressed
    TinyImageInfoStatus status = TinyImageInfoStatus::uploadFail;
    ServiceFailure::Kind serviceFailure = ServiceFailure::Kind::None;
    LocalFailure localFailure = LocalFailure::None;
    QString reason;
    std::optional<qint64> inputSize;  // bytes, when known
    std::optional<qint64> outputSize; // bytes of the output written
    int tries = 0;                    // requests made to the service for it, retries included
    OutputOptions options;            // what the service was asked to do besides compressing
    QString outputType;               // the output's media type
    std::optional<qint64> width;      // the output's dimensions, when the service told them
    std::optional<qint64> height;
    // Which engine made the output; none when nothing was made.
    std::optional<QString> engine; // "tinypng" or "local"
    // The output is the original's bytes: nothing smaller could be made, or it was left as it is.
    bool keptOriginal = false;
    QString note; // why it was left as it is (an animation); empty otherwise
    // Made on this computer: how far it looks from the original (Butteraugli's 3-norm); none
    // when every pixel is kept or the service made it.
    std::optional<double> distance;

    // Whether running a task that ended so again can end otherwise. Not when the file itself
    // is the trouble: the service refused its bytes (an empty file, a text file), or this
    // computer found it no picture it can read, damaged or too large. The rest (the network,
    // the service, the key, a folder, the disk, a file that was missing, a size limit nothing
    // met, a stop) may be different next time, or with other settings.
    static bool retryCanHelp(TinyImageInfoStatus status, ServiceFailure::Kind service, LocalFailure local)
    {
        if (!hasFailed(status))
            return false;
        if (status == TinyImageInfoStatus::uploadFail && service == ServiceFailure::Kind::Rejected)
            return false;
        return local != LocalFailure::NotAnImage && local != LocalFailure::Unsupported
            && local != LocalFailure::Damaged && local != LocalFailure::TooLarge;
    }

    bool succeeded() const { return status == TinyImageInfoStatus::success; }
    bool skipped() const { return status == TinyImageInfoStatus::skipped; }
    bool cancelled() const { return status == TinyImageInfoStatus::cancelled; }
    bool failed() const { return !succeeded() && !skipped() && !cancelled(); }
};

// A batch is every task that ran from the moment one started while none ran until the last of
// them ended, stopped ones included.
struct BatchSummary
{
    int succeeded = 0;
    int skipped = 0;
    int failed = 0;
    int cancelled = 0;
    qint64 bytesIn = 0;  // of the originals that were compressed
    qint64 bytesOut = 0; // of their outputs
    qint64 elapsedMs = 0;
    qint64 compressionCount = -1; // the month's, as the service last told it; -1 unknown
    int local = 0;                // outputs made on this computer
    // Automatic moved to this computer during the batch (the month used up, the service out of
    // reach): why, as the service's failure kind; None when it did not.
    ServiceFailure::Kind switchedToLocal = ServiceFailure::Kind::None;

    int total() const { return succeeded + skipped + failed + cancelled; }
    qint64 bytesSaved() const { return bytesIn - bytesOut; }
};

Q_DECLARE_METATYPE(TaskOutcome)
Q_DECLARE_METATYPE(BatchSummary)
