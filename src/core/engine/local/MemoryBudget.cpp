// SPDX-License-Identifier: GPL-3.0-or-later
#include "MemoryBudget.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>

// Counts bytes in use under one mutex: acquire waits until its request fits beside what is held,
// and release, given the same number, takes it off and wakes all waiters.
MemoryBudget::MemoryBudget(qint64 bytes)
    : m_total(std::max<qint64>(bytes, 1))
{
}

bool MemoryBudget::acquire(qint64 bytes, const CancelToken &cancel)
{
    // Caps a request at the total, or it could wait for ever: 500 against a total of 384 counts as
    // 384 and runs once m_used is 0.
    bytes = std::clamp<qint64>(bytes, 0, m_total);
    std::unique_lock lock(m_mutex);
    // Woken by every release; the token is looked at often enough for Stop to be quick.
    while (m_used + bytes > m_total) {
        if (cancel.isCancelled())
            return false;
        m_freed.wait_for(lock, std::chrono::milliseconds(50));
    }
    if (cancel.isCancelled())
        return false;
    m_used += bytes;
    return true;
}

void MemoryBudget::release(qint64 bytes)
{
    bytes = std::clamp<qint64>(bytes, 0, m_total);
    {
        std::lock_guard lock(m_mutex);
        m_used = std::max<qint64>(0, m_used - bytes);
    }
    m_freed.notify_all();
}

qint64 MemoryBudget::defaultBytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    const qint64 physical = pages > 0 && pageSize > 0 ? qint64(pages) * pageSize : qint64(4) << 30;
    return std::clamp<qint64>(physical / 4, qint64(128) << 20, qint64(384) << 20);
}
