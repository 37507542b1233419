// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ParallelismPolicy.h"

#include <QString>

#include <optional>

// The "Parallel transfers" setting: a fixed count of tasks in their network stages at once,
// or Automatic (the count follows how the service copes, ParallelismPolicy). The window, the
// terminal's -j, the stored preference and the controller all go by these.
struct ParallelTransfers
{
    static constexpr int Automatic = 0;
    static constexpr int Min = 1;
    static constexpr int Max = ParallelismPolicy::Ceiling;
    static constexpr int Default = Automatic;

    // Automatic stays; any other count is brought into Min..Max.
    static int clamp(int count);
    // How a count is written down (the preference, -j): "auto" or the number.
    static QString text(int count);
    static QString automaticText() { return QStringLiteral("auto"); }
    // "auto" or plain decimal digits in Min..Max; anything else (signs, spaces, fractions) is none.
    static std::optional<int> parse(const QString &text);
};
