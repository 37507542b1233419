// SPDX-License-Identifier: GPL-3.0-or-later
#include "Transfer.h"

#include <QMetaObject>

void Transfer::resumeCaller()
{
    QMetaObject::invokeMethod(
        caller, [transfer = shared_from_this()] { transfer->waiter.resume(); }, Qt::QueuedConnection);
}

void Transfer::postProgress()
{
    // One report in flight at a time: a fast download does not flood the calling thread,
    // and the report shows the latest count when it is handled.
    if (progressPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        caller,
        [transfer = shared_from_this()] {
            transfer->progressPosted.store(false);
            const qint64 received = transfer->progressReceived.load();
            if (received <= transfer->lastReported || !transfer->onProgress)
                return;
            transfer->lastReported = received;
            transfer->onProgress(received, transfer->progressTotal.load());
        },
        Qt::QueuedConnection);
}
