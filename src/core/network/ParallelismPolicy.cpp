// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParallelismPolicy.h"

#include <algorithm>

ParallelismPolicy::ParallelismPolicy(bool automatic, int limit, Tuning tuning)
    : m_automatic(automatic)
    , m_limit(std::clamp(limit, 1, Ceiling))
    , m_tuning(tuning)
{
    m_tuning.probeSuccessesPerSlot = std::max(1, m_tuning.probeSuccessesPerSlot);
    m_tuning.successesPerSlot = std::max(1, m_tuning.successesPerSlot);
}

ParallelismPolicy ParallelismPolicy::fixed(int limit)
{
    return ParallelismPolicy(false, limit, Tuning{});
}

ParallelismPolicy ParallelismPolicy::automatic(Tuning tuning)
{
    return ParallelismPolicy(true, tuning.start, tuning);
}

void ParallelismPolicy::succeeded(int waiting)
{
    if (!m_automatic)
        return;
    if (m_settling > 0) {
        --m_settling;
        return;
    }
    // Slots nobody waits for would only be taken by the next burst all at once.
    if (waiting <= 0 || m_limit >= Ceiling)
        return;
    const int needed = m_probing ? m_tuning.probeSuccessesPerSlot : m_limit * m_tuning.successesPerSlot;
    if (++m_credit >= needed) {
        m_credit = 0;
        ++m_limit;
    }
}

void ParallelismPolicy::failedTransiently()
{
    if (!m_automatic)
        return;
    if (m_settling > 0) {
        // The same overload as the one that halved it.
        --m_settling;
        return;
    }
    m_settling = m_limit;
    m_limit = std::max(1, m_limit / 2);
    m_probing = false;
    m_credit = 0;
}
