// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskStates.h"

#include "TinyImageInfoStatus.h"

TaskStates::TaskStates(QObject *parent)
    : QObject(parent)
{
}

bool TaskStates::hasOutput(const QString &status) const
{
    const std::optional<TinyImageInfoStatus> known = statusFromName(status);
    // An unknown name gives false. The :: picks the free function; unqualified, the name would
    // find this method.
    return known && ::hasOutput(*known);
}
