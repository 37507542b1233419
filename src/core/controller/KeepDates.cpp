// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeepDates.h"


// Converts the flag to its stored text and back; parse() compares with name(), so both share one
// spelling.
QString KeepDates::name(bool keep)
{
    return keep ? QStringLiteral("true") : QStringLiteral("false");
}

std::optional<bool> KeepDates::parse(const QString &text)
{
    for (const bool keep : {true, false}) {
        if (text == name(keep))
            return keep;
    }
    return std::nullopt;
}
