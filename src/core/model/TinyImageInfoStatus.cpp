// SPDX-License-Identifier: GPL-3.0-or-later
#include "TinyImageInfoStatus.h"

// Gives each stage of a task a fixed text, finds the stage again from that text, and sorts stages
// by outcome. The reverse lookup compares against the forward one, so the two cannot differ in
// spelling. The predicates split the nine stages without overlap: three still run, four have
// failed, two have an output.
QString statusName(TinyImageInfoStatus status)
{
    switch (status) {
    case TinyImageInfoStatus::uploading:
        return QStringLiteral("uploading");
    case TinyImageInfoStatus::uploadFail:
        return QStringLiteral("uploadFail");
    case TinyImageInfoStatus::downloading:
        return QStringLiteral("downloading");
    case TinyImageInfoStatus::downloadFail:
        return QStringLiteral("downloadFail");
    case TinyImageInfoStatus::success:
        return QStringLiteral("success");
    case TinyImageInfoStatus::skipped:
        return QStringLiteral("skipped");
    case TinyImageInfoStatus::cancelled:
        return QStringLiteral("cancelled");
    case TinyImageInfoStatus::compressing:
        return QStringLiteral("compressing");
    case TinyImageInfoStatus::compressFail:
        return QStringLiteral("compressFail");
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return {};
}

std::optional<TinyImageInfoStatus> statusFromName(const QString &name)
{
    // The list is kept by hand: an enumerator left out would have a name but never be found by it.
    for (const TinyImageInfoStatus status :
         {TinyImageInfoStatus::uploading, TinyImageInfoStatus::uploadFail, TinyImageInfoStatus::downloading,
          TinyImageInfoStatus::downloadFail, TinyImageInfoStatus::success, TinyImageInfoStatus::skipped,
          TinyImageInfoStatus::cancelled, TinyImageInfoStatus::compressing, TinyImageInfoStatus::compressFail}) {
        // Exact and case-sensitive: "Success" finds nothing.
        if (statusName(status) == name)
            return status;
    }
    return std::nullopt;
}

bool hasEnded(TinyImageInfoStatus status)
{
    // Named by exclusion, so a new running stage must be added here or it counts as ended.
    return status != TinyImageInfoStatus::uploading && status != TinyImageInfoStatus::downloading
        && status != TinyImageInfoStatus::compressing;
}

bool hasFailed(TinyImageInfoStatus status)
{
    return status == TinyImageInfoStatus::uploadFail || status == TinyImageInfoStatus::downloadFail
        || status == TinyImageInfoStatus::compressFail || status == TinyImageInfoStatus::cancelled;
}

bool hasOutput(TinyImageInfoStatus status)
{
    return status == TinyImageInfoStatus::success || status == TinyImageInfoStatus::skipped;
}
