// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#ifndef Q_MOC_RUN // moc cannot parse the standard library's concepts
#include <coroutine>
#endif
#include <deque>

// A first-in, first-out lock for coroutines on one thread's event loop. Whoever awaits
// lock() first gets it first; unlock() hands it straight to the next waiter, so nobody can
// slip in between. The next waiter is resumed from the event loop, not from inside unlock(),
// which keeps long queues from growing the stack.
class AsyncMutex
{
public:
    AsyncMutex() = default;
    AsyncMutex(const AsyncMutex &) = delete;
    AsyncMutex &operator=(const AsyncMutex &) = delete;

    class LockAwaiter
    {
    public:
        explicit LockAwaiter(AsyncMutex &mutex) : m_mutex(mutex) {}
        bool await_ready() noexcept;
        void await_suspend(std::coroutine_handle<> waiter);
        void await_resume() const noexcept {}

    private:
        AsyncMutex &m_mutex;
    };

    // co_await lock(); ... unlock();
    LockAwaiter lock() { return LockAwaiter(*this); }
    void unlock();
    bool isLocked() const { return m_locked; }

private:
    bool m_locked = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};

// Unlocks when it goes out of scope, whichever way the coroutine leaves.
class AsyncMutexHolder
{
public:
    explicit AsyncMutexHolder(AsyncMutex &mutex) : m_mutex(mutex) {}
    ~AsyncMutexHolder() { m_mutex.unlock(); }
    AsyncMutexHolder(const AsyncMutexHolder &) = delete;
    AsyncMutexHolder &operator=(const AsyncMutexHolder &) = delete;

private:
    AsyncMutex &m_mutex;
};
