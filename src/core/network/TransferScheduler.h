// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ParallelismPolicy.h"
#include "ParallelTransfers.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <coroutine>
#include <deque>
#include <functional>
#include <memory>

// Caps how many tasks are in their network stages at once. A task asks for a slot once it
// has decided to compress, right before it uploads, so open connections follow the cap, not
// the batch; waiters get slots in the order they asked. The cap is fixed, or automatic (ParallelismPolicy): then
// it follows the outcomes that the tasks report with transferSucceeded() and
// transferFailedTransiently().
class TransferScheduler
{
public:
    // A fixed limit; ParallelTransfers::Automatic means automatic.
    explicit TransferScheduler(int limit);
    ~TransferScheduler();

    // The current cap (in automatic mode, where it stands now).
    int limit() const { return m_policy.limit(); }
    bool isAutomatic() const { return m_policy.isAutomatic(); }
    // A fixed limit (clamped); ParallelTransfers::Automatic switches to automatic, starting over. A raised
    // limit hands out slots at once; a lowered one takes effect as slots free up.
    void setLimit(int limit);
    // Any policy, e.g. automatic with other constants (benchmarks).
    void setPolicy(const ParallelismPolicy &policy);
    // Called with the new cap whenever it changes (the engine's connection cap follows it).
    void setLimitListener(std::function<void(int limit)> listener);

    // What happened to one request attempt of a task holding a slot. Only automatic mode
    // listens: a success may raise the cap while tasks wait; a transient failure (a 5xx, a
    // reset, a timeout) halves it.
    void transferSucceeded();
    void transferFailedTransiently();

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

    void applyPolicy(int before);

    QObject m_context; // resumes waiters from the event loop, never inside release()
    ParallelismPolicy m_policy;
    std::function<void(int)> m_listener;
    int m_active = 0;
    std::deque<std::shared_ptr<Waiter>> m_waiters;
};
