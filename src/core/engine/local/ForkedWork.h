// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>

// Runs one long codec call in a child of this process and hands back the bytes it made. The
// call cannot be interrupted from inside (libavif's encoder has no progress report), but its
// process can: once CancelScope's token is cancelled, or its deadline has passed, the child is killed
// and reaped within a poll interval. A crash in the call ends the child only. The work may use any library already
// loaded; it must not load one (the dynamic loader's locks may be held by a thread the child
// does not have).
class ForkedWork
{
public:
    struct Limits
    {
        // How much memory the child may take beyond what it shares with this process at the
        // fork (its address space is capped there); 0 for no cap. The caller counts it in
        // its memory budget.
        qint64 memoryBytes = 0;
        // How long the work may take before its process is ended; 0 for no end.
        int deadlineMs = 0;
    };

    // Throws LocalError: Cancelled when stopped, EncodeFailed with the work's own detail (a
    // LocalError it threw), with the limit it ran into or with how the child ended.
    static QByteArray run(const std::function<QByteArray()> &work, Limits limits);
    static QByteArray run(const std::function<QByteArray()> &work) { return run(work, Limits()); }
};
