// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How many tasks may be in their network stages at once: a fixed number, or (automatic) a
// number that follows how the service copes. No clock and no I/O: it only hears what happened
// to each request attempt, so any run of outcomes can be replayed against it.
//
// Automatic works like TCP's congestion window. It starts at `start`. While no attempt has
// failed it adds a slot per `probeSuccessesPerSlot` successes (a task makes two requests,
// upload and download, so 2 doubles it every round of tasks), but only while tasks wait for a
// slot. A transient failure (a 5xx, a reset, a timeout) halves it, not below 1; the attempts
// already under way then (as many as the limit was) neither grow it nor halve it again: they
// answer for the old limit. After that it adds a slot per `limit × successesPerSlot`
// successes, so it lingers just under the service's own limit instead of bouncing off it.
// It never goes past Ceiling.
// The constants of automatic; bench/transfers measured them (see the README).
struct ParallelismTuning
{
    int start = 8;
    int probeSuccessesPerSlot = 2;
    int successesPerSlot = 2;
};

class ParallelismPolicy
{
public:
    static constexpr int Ceiling = 32;

    using Tuning = ParallelismTuning;
    static constexpr int Start = Tuning{}.start;

    // A fixed limit (clamped to 1..Ceiling) that never adapts.
    static ParallelismPolicy fixed(int limit);
    static ParallelismPolicy automatic(Tuning tuning = {});

    bool isAutomatic() const { return m_automatic; }
    int limit() const { return m_limit; }

    // One request attempt went through; `waiting` tasks still wait for a slot.
    void succeeded(int waiting);
    // One request attempt failed in a way worth another try.
    void failedTransiently();

private:
    ParallelismPolicy(bool automatic, int limit, Tuning tuning);

    bool m_automatic;
    int m_limit;
    Tuning m_tuning;
    bool m_probing = true; // no failure yet: grow fast
    int m_credit = 0;      // successes towards the next slot
    int m_settling = 0;    // outcomes still due from before the last halving
};
