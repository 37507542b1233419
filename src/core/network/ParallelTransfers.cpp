// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParallelTransfers.h"

#include <algorithm>

// Limits, prints and parses the setting, with 0 standing for Automatic. clamp() turns 50 into 32
// and -3 into 1, whereas parse() refuses counts out of range.
int ParallelTransfers::clamp(int count)
{
    return count == Automatic ? count : std::clamp(count, Min, Max);
}

QString ParallelTransfers::text(int count)
{
    return count == Automatic ? automaticText() : QString::number(count);
}

std::optional<int> ParallelTransfers::parse(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    if (text == automaticText())
        return Automatic;
    // toInt() alone would also take signs and surrounding spaces. "0" gets past this test but is
    // below Min, so Automatic can only be written as "auto".
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const int count = text.toInt(&ok);
    if (!ok || count < Min || count > Max)
        return std::nullopt;
    return count;
}
