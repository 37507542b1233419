#pragma once

#include <QObject>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <deque>
#include <memory>

// Caps how many tasks are in their network stages at once. A task waits for a slot before
// it reads its file, so memory and open connections follow the cap, not the batch; waiters
// get slots in the order they asked.
class TransferScheduler
{
public:
    explicit TransferScheduler(int limit);
    ~TransferScheduler();

    int limit() const { return m_limit; }
    // A raised limit hands out slots at once; a lowered one takes effect as slots free up.
    void setLimit(int limit);

    int active() const { return m_active; }
    int waiting() const { return int(m_waiters.size()); }

    // Completes with true holding a slot, or with false when the wait was ended by
    // endWaiting() (no slot is held then).
    QCoro::Task<bool> acquire();
    void release();
    // Every task still waiting gets false; later acquires wait as usual.
    void endWaiting();

    // Releases its slot when it goes out of scope.
    class Slot
    {
    public:
        Slot(TransferScheduler &scheduler, bool held);
        ~Slot();
        Slot(const Slot &) = delete;
        Slot &operator=(const Slot &) = delete;
        bool held() const { return m_held; }
        // Gives the slot back before going out of scope.
        void release();

    private:
        TransferScheduler &m_scheduler;
        bool m_held;
    };

private:
    struct Waiter;
    class Wait;
    void grant();

    QObject m_context; // resumes waiters from the event loop, never inside release()
    int m_limit;
    int m_active = 0;
    std::deque<std::shared_ptr<Waiter>> m_waiters;
};
