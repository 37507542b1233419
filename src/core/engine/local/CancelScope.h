// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LocalFailure.h"

#include <atomic>

// The cancel flag of the compression running on this thread, for the codecs' own callbacks
// (libwebp's progress hook, libjpeg's progress monitor) and loops deep below the calls that
// take it: Stop reaches a long encode without every signature carrying the flag.
class CancelScope
{
public:
    explicit CancelScope(const std::atomic_bool &flag)
        : m_previous(s_current)
    {
        s_current = &flag;
    }
    ~CancelScope() { s_current = m_previous; }
    CancelScope(const CancelScope &) = delete;
    CancelScope &operator=(const CancelScope &) = delete;

    static bool cancelled() { return s_current && s_current->load(std::memory_order_relaxed); }
    // Throws LocalError(Cancelled) once the flag is set.
    static void check()
    {
        if (cancelled())
            throw LocalError(LocalFailure::Cancelled, QString());
    }

private:
    const std::atomic_bool *m_previous;
    static inline thread_local const std::atomic_bool *s_current = nullptr;
};
