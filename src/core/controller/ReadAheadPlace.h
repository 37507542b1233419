// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "AsyncMutex.h"

#include <QCoro/QCoroTask>

#include <utility>

// A task's place among those that read and decide ahead of their transfer turn: taken in list
// order, given back once, when the task leaves the line (its turn came, it waits for a twin,
// it needs no turn, it ended).
class ReadAheadPlace
{
public:
    ReadAheadPlace() = default;
    ReadAheadPlace(ReadAheadPlace &&other) noexcept : m_places(std::exchange(other.m_places, nullptr)) {}
    ReadAheadPlace &operator=(ReadAheadPlace &&other) noexcept
    {
        if (this != &other) {
            release();
            m_places = std::exchange(other.m_places, nullptr);
        }
        return *this;
    }
    ~ReadAheadPlace() { release(); }

    // A place of these, once one is free.
    static QCoro::Task<ReadAheadPlace> take(AsyncSemaphore &places);
    // Gives the place to the next task in line; again does nothing.
    void release();

private:
    explicit ReadAheadPlace(AsyncSemaphore &places) : m_places(&places) {}
    AsyncSemaphore *m_places = nullptr;
};
