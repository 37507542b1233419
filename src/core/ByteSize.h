// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// A number of bytes as people read it, everywhere the app or the terminal program shows one:
// units of 1024 named B, KB, MB, GB, TB, PB, EB; below 1024 the exact count ("812 B"), above
// it one decimal ("12.3 KB"), both as the user's locale writes numbers ("12,3 KB" in German:
// NumberText). The unit is chosen after rounding, so a figure never reads
// 1024 of one unit: 1048575 bytes is "1.0 MB", not "1024.0 KB". A negative count (an output
// larger than its original) keeps its sign.
class ByteSize
{
public:
    static QString text(qint64 bytes);
    // A size as people write one: "250000", "500K", "500 KB", "1.5M", "2 GB" (units of 1024,
    // upper or lower case); none for anything else, zero or less included.
    static std::optional<qint64> parse(const QString &text);
};
