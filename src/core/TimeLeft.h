// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// How long the rest of a batch should take at the pace of what is done, and how to write it:
// one rule for the window's batch line and the terminal's bar.
class TimeLeft
{
public:
    // Seconds for the files not done yet, at the rate of the done ones; none before any is.
    static std::optional<qint64> seconds(int done, int total, qint64 elapsedMs);
    // "0:42", "12:05", "1:02:03".
    static QString clock(qint64 seconds);
};
