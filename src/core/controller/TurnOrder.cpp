// SPDX-License-Identifier: GPL-3.0-or-later
#include "TurnOrder.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <map>
#include <set>

// Shared with the tickets, which may outlive the order that gave them out.
struct TurnOrder::Line
{
    quint64 next = 0;
    std::set<quint64> open; // taken, not yet passed
    std::map<quint64, std::coroutine_handle<>> waiting;

    bool isTurnOf(quint64 number) const { return open.empty() || *open.begin() >= number; }
};

TurnOrder::TurnOrder()
    : m_line(std::make_shared<Line>())
{
}

TurnOrder::~TurnOrder() = default;

TurnOrder::Ticket TurnOrder::take()
{
    const quint64 number = m_line->next++;
    m_line->open.insert(number);
    return Ticket(m_line, number);
}

TurnOrder::Ticket::Ticket(std::shared_ptr<Line> line, quint64 number)
    : m_line(std::move(line))
    , m_number(number)
{
}

TurnOrder::Ticket::Ticket(Ticket &&other) noexcept
    : m_line(std::move(other.m_line))
    , m_number(other.m_number)
{
}

TurnOrder::Ticket &TurnOrder::Ticket::operator=(Ticket &&other) noexcept
{
    if (this != &other) {
        pass();
        m_line = std::move(other.m_line);
        m_number = other.m_number;
    }
    return *this;
}

void TurnOrder::Ticket::pass()
{
    if (!m_line)
        return;
    const std::shared_ptr<Line> line = std::move(m_line);
    line->open.erase(m_number);
    line->waiting.erase(m_number); // a coroutine that ends while it waits is not resumed
    if (line->open.empty())
        return;
    const auto waiter = line->waiting.find(*line->open.begin());
    if (waiter == line->waiting.end())
        return;
    const std::coroutine_handle<> next = waiter->second;
    line->waiting.erase(waiter);
    // From the event loop, not from inside pass(): a long line would otherwise grow the stack.
    if (!QCoreApplication::instance()) {
        next.resume();
        return;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}

bool TurnOrder::Ticket::Awaiter::await_ready() const
{
    return !m_ticket.m_line || m_ticket.m_line->isTurnOf(m_ticket.m_number);
}

void TurnOrder::Ticket::Awaiter::await_suspend(std::coroutine_handle<> waiter)
{
    m_ticket.m_line->waiting[m_ticket.m_number] = waiter;
}
