// SPDX-License-Identifier: GPL-3.0-or-later
#include "TransferScheduler.h"

#include <QMetaObject>

#include <algorithm>

// Shares a capped number of slots among coroutines. acquire() takes a free slot at once, or queues
// a waiter and suspends; release() and a changed cap both run grant(), which serves the queue from
// the front. Waiters are resumed through the event loop, and the granted flag tells each whether
// it woke with a slot or because endWaiting() ended its wait. The count and the queue have no
// lock, so calls belong on one thread.
struct TransferScheduler::Waiter
{
    std::coroutine_handle<> handle;
    bool granted = false;
};

class TransferScheduler::Wait
{
public:
    explicit Wait(std::shared_ptr<Waiter> waiter)
        : m_waiter(std::move(waiter))
    {
    }
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { m_waiter->handle = handle; }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<Waiter> m_waiter;
};

namespace {

ParallelismPolicy policyFor(int limit)
{
    return limit == ParallelTransfers::Automatic ? ParallelismPolicy::automatic() : ParallelismPolicy::fixed(limit);
}

} // namespace

TransferScheduler::TransferScheduler(int limit)
    : m_policy(policyFor(limit))
{
}

TransferScheduler::~TransferScheduler() = default;

void TransferScheduler::setLimit(int limit)
{
    setPolicy(policyFor(limit));
}

void TransferScheduler::setPolicy(const ParallelismPolicy &policy)
{
    // Read before the policy is replaced: applyPolicy() detects a change only by comparing caps.
    const int before = m_policy.limit();
    m_policy = policy;
    applyPolicy(before);
}

void TransferScheduler::setLimitListener(std::function<void(int)> listener)
{
    m_listener = std::move(listener);
    if (m_listener)
        m_listener(limit());
}

void TransferScheduler::transferSucceeded()
{
    const int before = m_policy.limit();
    m_policy.succeeded(waiting());
    applyPolicy(before);
}

void TransferScheduler::transferFailedTransiently()
{
    const int before = m_policy.limit();
    m_policy.failedTransiently();
    applyPolicy(before);
}

void TransferScheduler::applyPolicy(int before)
{
    if (m_policy.limit() == before)
        return;
    if (m_listener)
        m_listener(m_policy.limit());
    // After a cut from 4 to 2 with 4 active, nothing is granted until releases bring the count to
    // 1.
    grant();
}

QCoro::Task<bool> TransferScheduler::acquire()
{
    // A newcomer must not overtake queued tasks, even when a slot is free.
    if (m_active < limit() && m_waiters.empty()) {
        ++m_active;
        co_return true;
    }
    auto waiter = std::make_shared<Waiter>();
    m_waiters.push_back(waiter);
    Wait wait(waiter); // named: g++ 12 destroys a temporary in a co_await expression twice
    co_await wait;
    co_return waiter->granted;
}

void TransferScheduler::release()
{
    --m_active;
    grant();
}

void TransferScheduler::endWaiting()
{
    std::deque<std::shared_ptr<Waiter>> ended;
    // These waiters keep granted false and m_active is untouched, so they hold nothing to release.
    ended.swap(m_waiters);
    for (const auto &waiter : ended) {
        QMetaObject::invokeMethod(
            &m_context, [waiter] { waiter->handle.resume(); }, Qt::QueuedConnection);
    }
}

void TransferScheduler::grant()
{
    while (m_active < limit() && !m_waiters.empty()) {
        std::shared_ptr<Waiter> waiter = m_waiters.front();
        m_waiters.pop_front();
        waiter->granted = true;
        // Counted now, not on resumption, so an acquire() running in between cannot take the same
        // slot.
        ++m_active;
        QMetaObject::invokeMethod(
            &m_context, [waiter] { waiter->handle.resume(); }, Qt::QueuedConnection);
    }
}

TransferScheduler::Slot::Slot(TransferScheduler &scheduler, bool held)
    : m_scheduler(scheduler)
    , m_held(held)
{
}

TransferScheduler::Slot::~Slot()
{
    release();
}

void TransferScheduler::Slot::release()
{
    if (m_held)
        m_scheduler.release();
    // Makes the destructor do nothing after an early release.
    m_held = false;
}
