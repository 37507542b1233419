// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#ifndef Q_MOC_RUN // moc cannot parse the standard library's concepts
#include <coroutine>
#endif
#include <deque>

// So many places, handed out first-in, first-out to coroutines on one thread's event loop.
// Whoever awaits acquire() first gets a place first; release() hands the place straight to
// the next waiter, so nobody can slip in between. The next waiter is resumed from the event
// loop, not from inside release(), which keeps long queues from growing the stack.
class AsyncSemaphore
{
public:
    explicit AsyncSemaphore(int places)
        : m_free(places)
    {
    }
    AsyncSemaphore(const AsyncSemaphore &) = delete;
    AsyncSemaphore &operator=(const AsyncSemaphore &) = delete;

    class Awaiter
    {
    public:
        explicit Awaiter(AsyncSemaphore &semaphore) : m_semaphore(semaphore) {}
        bool await_ready() noexcept;
        void await_suspend(std::coroutine_handle<> waiter);
        void await_resume() const noexcept {}

    private:
        AsyncSemaphore &m_semaphore;
    };

    // co_await acquire(); ... release();
    Awaiter acquire() { return Awaiter(*this); }
    // A place now, without waiting; false when none is free.
    bool tryAcquire()
    {
        if (m_free == 0)
            return false;
        --m_free;
        return true;
    }
    void release();
    int freePlaces() const { return m_free; }

private:
    int m_free;
    std::deque<std::coroutine_handle<>> m_waiters;
};

// A first-in, first-out lock: a semaphore of one place.
class AsyncMutex
{
public:
    AsyncMutex() = default;
    AsyncMutex(const AsyncMutex &) = delete;
    AsyncMutex &operator=(const AsyncMutex &) = delete;

    // co_await lock(); ... unlock();
    AsyncSemaphore::Awaiter lock() { return m_place.acquire(); }
    bool tryLock() { return m_place.tryAcquire(); }
    void unlock() { m_place.release(); }
    bool isLocked() const { return m_place.freePlaces() == 0; }

private:
    AsyncSemaphore m_place{1};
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
