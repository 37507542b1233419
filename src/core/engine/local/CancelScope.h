// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CancelToken.h"
#include "LocalFailure.h"

// The cancel token of the compression running on this thread, for the codecs: their own
// callbacks (libjpeg's progress monitor, libwebp's progress hook, libimagequant's), the quality
// search and the loops deep below the calls that take it, so Stop reaches a long encode
// without every signature carrying the token.
class CancelScope
{
public:
    explicit CancelScope(const CancelToken &token)
        : m_previous(s_current)
    {
        s_current = &token;
    }
    ~CancelScope() { s_current = m_previous; }
    CancelScope(const CancelScope &) = delete;
    CancelScope &operator=(const CancelScope &) = delete;

    // The token of this thread's compression; one never cancelled outside any.
    static const CancelToken &current()
    {
        static const CancelToken never;
        return s_current ? *s_current : never;
    }
    static bool cancelled() { return s_current && s_current->isCancelled(); }
    // Throws LocalError(Cancelled) once the token is cancelled.
    static void check()
    {
        if (cancelled())
            throw LocalError(LocalFailure::Cancelled, QString());
    }

private:
    const CancelToken *m_previous;
    static inline thread_local const CancelToken *s_current = nullptr;
};
