// SPDX-License-Identifier: GPL-3.0-or-later
#include "CancelToken.h"

void CancelToken::cancel()
{
    m_cancelled.store(true);
    std::vector<std::weak_ptr<Waker>> wakers;
    {
        std::lock_guard lock(m_mutex);
        wakers = m_wakers;
    }
    for (const auto &weak : wakers) {
        if (const std::shared_ptr<Waker> waker = weak.lock())
            waker->wake();
    }
}

void CancelToken::watch(const std::shared_ptr<Waker> &waker)
{
    std::lock_guard lock(m_mutex);
    // Wakers that went away leave expired entries; drop them as new ones come.
    std::erase_if(m_wakers, [](const std::weak_ptr<Waker> &weak) { return weak.expired(); });
    for (const auto &weak : m_wakers) {
        if (weak.lock() == waker)
            return;
    }
    m_wakers.push_back(waker);
}
