// SPDX-License-Identifier: GPL-3.0-or-later
#include "AsyncMutex.h"

#include <QCoreApplication>
#include <QMetaObject>

// A lock for coroutines: a free one is taken without suspending, otherwise the handle queues and
// unlock() passes ownership on in arrival order.
bool AsyncMutex::LockAwaiter::await_ready() noexcept
{
    if (m_mutex.m_locked)
        return false;
    m_mutex.m_locked = true;
    return true;
}

void AsyncMutex::LockAwaiter::await_suspend(std::coroutine_handle<> waiter)
{
    m_mutex.m_waiters.push_back(waiter);
}

void AsyncMutex::unlock()
{
    if (m_waiters.empty()) {
        m_locked = false;
        return;
    }
    // Ownership passes to the next waiter: the lock stays taken.
    const std::coroutine_handle<> next = m_waiters.front();
    m_waiters.pop_front();
    // Without an application object there is nothing to post to, so the waiter runs inside
    // unlock() itself.
    if (!QCoreApplication::instance()) {
        next.resume();
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}
