// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CancelToken.h"

#include <QtGlobal>

#include <condition_variable>
#include <mutex>

// How much memory the pictures being decoded may take together. Each compression asks for
// what its header says it will need before it decodes; while the rest of the budget is too
// small it waits, so a batch of large photos runs one or two at a time and small pictures
// fill every core. A picture larger than the whole budget runs alone.
class MemoryBudget
{
public:
    explicit MemoryBudget(qint64 bytes);

    // Blocking; false when cancelled while waiting (nothing is then held).
    bool acquire(qint64 bytes, const CancelToken &cancel);
    void release(qint64 bytes);

    qint64 total() const { return m_total; }
    // The default: a quarter of the machine's memory, between 128 and 384 MiB: with
    // what the program itself takes, a batch of 50-megapixel photos stays under 500 MiB.
    static qint64 defaultBytes();

private:
    const qint64 m_total;
    qint64 m_used = 0;
    std::mutex m_mutex;
    std::condition_variable m_freed;
};
