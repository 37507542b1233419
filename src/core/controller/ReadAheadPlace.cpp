// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReadAheadPlace.h"

// Waits for a semaphore place and wraps it, so that release hands it back only once.
QCoro::Task<ReadAheadPlace> ReadAheadPlace::take(AsyncSemaphore &places)
{
    co_await places.acquire();
    co_return ReadAheadPlace(places);
}

void ReadAheadPlace::release()
{
    if (AsyncSemaphore *held = std::exchange(m_places, nullptr))
        held->release();
}
