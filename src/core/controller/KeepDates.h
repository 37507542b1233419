// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// "Keep file dates": an output takes its original's modified time, in every output mode. On by
// default; off, an output is dated when it was made.
struct KeepDates
{
    static constexpr bool Default = true;
    // "true" or "false" in the preference file (Settings::keepDates).
    static QString name(bool keep);
    // None for any other text.
    static std::optional<bool> parse(const QString &text);
};
