#include "TransferScheduler.h"

#include <QMetaObject>

#include <algorithm>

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

TransferScheduler::TransferScheduler(int limit)
    : m_limit(std::max(1, limit))
{
}

TransferScheduler::~TransferScheduler() = default;

void TransferScheduler::setLimit(int limit)
{
    m_limit = std::max(1, limit);
    grant();
}

QCoro::Task<bool> TransferScheduler::acquire()
{
    if (m_active < m_limit && m_waiters.empty()) {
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
    ended.swap(m_waiters);
    for (const auto &waiter : ended) {
        QMetaObject::invokeMethod(
            &m_context, [waiter] { waiter->handle.resume(); }, Qt::QueuedConnection);
    }
}

void TransferScheduler::grant()
{
    while (m_active < m_limit && !m_waiters.empty()) {
        std::shared_ptr<Waiter> waiter = m_waiters.front();
        m_waiters.pop_front();
        waiter->granted = true;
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
    m_held = false;
}
