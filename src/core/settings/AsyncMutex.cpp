// SPDX-License-Identifier: GPL-3.0-or-later
#include "AsyncMutex.h"

#include <QCoreApplication>
#include <QMetaObject>

// Takes a free place without suspending, or queues the coroutine until release() resumes it with
// the place already its own.
bool AsyncSemaphore::Awaiter::await_ready() noexcept
{
    if (m_semaphore.m_free == 0)
        return false;
    --m_semaphore.m_free;
    return true;
}

void AsyncSemaphore::Awaiter::await_suspend(std::coroutine_handle<> waiter)
{
    m_semaphore.m_waiters.push_back(waiter);
}

void AsyncSemaphore::release()
{
    if (m_waiters.empty()) {
        ++m_free;
        return;
    }
    // The place passes to the next waiter: it stays taken.
    const std::coroutine_handle<> next = m_waiters.front();
    // Popped before resuming: a waiter resumed right here may call release() itself, which must
    // not find it still in front.
    m_waiters.pop_front();
    // Without an application object there is nothing to post the call to.
    if (!QCoreApplication::instance()) {
        next.resume();
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}
