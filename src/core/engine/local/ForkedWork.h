// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <functional>

// Runs one long codec call in a child of this process and hands back the bytes it made. The
// call cannot be interrupted from inside (libavif's encoder has no progress report), but its
// process can: once CancelScope's flag is up, the child is killed and reaped within a poll
// interval. A crash in the call ends the child only. The work may use any library already
// loaded; it must not load one (the dynamic loader's locks may be held by a thread the child
// does not have).
class ForkedWork
{
public:
    // Throws LocalError: Cancelled when stopped, EncodeFailed with the work's own detail (a
    // LocalError it threw) or with how the child ended.
    static QByteArray run(const std::function<QByteArray()> &work);
};
