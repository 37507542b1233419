// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// Stop's word to the work it ends (a batch, one task), set once from any thread and read from
// any: the pipeline between its stages, the transfers, the engines, and the codecs (through
// CancelScope, on the thread a picture is compressed on). What sleeps while it waits, as the
// network thread does, gives a waker, so it ends at once.
class CancelToken
{
public:
    // Something to wake when cancelled; whoever gives one clears it when it goes.
    class Waker
    {
    public:
        virtual ~Waker() = default;
        virtual void wake() = 0;
    };

    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }
    // Woken at cancel(); one that watches after it is not, so look at isCancelled() then.
    void watch(const std::shared_ptr<Waker> &waker);

private:
    std::atomic<bool> m_cancelled{false};
    std::mutex m_mutex;
    std::vector<std::weak_ptr<Waker>> m_wakers;
};
