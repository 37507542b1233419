// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// The stage a compression task has reached. Compared only for identity.
enum class TinyImageInfoStatus {
    uploading,
    uploadFail,
    downloading,
    downloadFail,
    success,
    skipped,   // nothing to do: the file is already one of our outputs
    cancelled, // stopped by the user before it ended
    compressing, // being compressed on this computer
    compressFail, // failed while compressing (or writing the output) on this computer
};

// The value's own name ("uploading", "uploadFail", ...), as views and console lines use it.
QString statusName(TinyImageInfoStatus status);
// The status a name stands for; none for a text that names none.
std::optional<TinyImageInfoStatus> statusFromName(const QString &name);
// Whether a task in this status has stopped for good (until it is retried).
bool hasEnded(TinyImageInfoStatus status);
// Whether a task in this status can be retried.
bool hasFailed(TinyImageInfoStatus status);
// Whether a task in this status ended with an output to show (compressed, or an earlier one).
bool hasOutput(TinyImageInfoStatus status);
