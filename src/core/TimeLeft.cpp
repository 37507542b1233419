// SPDX-License-Identifier: GPL-3.0-or-later
#include "TimeLeft.h"

#include <algorithm>

// Estimates the remaining seconds from the average time per finished file, and formats seconds as
// a clock text.
std::optional<qint64> TimeLeft::seconds(int done, int total, qint64 elapsedMs)
{
    if (done <= 0 || elapsedMs <= 0 || total < done)
        return std::nullopt;
    const double perFile = double(elapsedMs) / 1000.0 / double(done);
    // Adding 0.5 rounds to nearest: 3 of 10 done in 4500 ms is 1.5 s each, so 7 left give 10.5,
    // returned as 11.
    return qint64(double(total - done) * perFile + 0.5);
}

QString TimeLeft::clock(qint64 seconds)
{
    seconds = std::max<qint64>(0, seconds);
    if (seconds >= 3600)
        return QStringLiteral("%1:%2:%3")
            .arg(seconds / 3600)
            .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
