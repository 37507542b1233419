// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

#ifndef Q_MOC_RUN // moc cannot parse the standard library's concepts
#include <coroutine>
#endif
#include <memory>

// Places in a line for coroutines on one thread's event loop: a ticket's turn comes once every
// ticket taken before it has been passed. Tasks that get ready out of order (a small file
// hashed before a large one) still ask for their transfer turn in the order they were listed.
class TurnOrder
{
    struct Line;

public:
    TurnOrder();
    ~TurnOrder();
    TurnOrder(const TurnOrder &) = delete;
    TurnOrder &operator=(const TurnOrder &) = delete;

    class Ticket
    {
    public:
        Ticket() = default;
        Ticket(Ticket &&other) noexcept;
        Ticket &operator=(Ticket &&other) noexcept;
        ~Ticket() { pass(); }

        class Awaiter
        {
        public:
            explicit Awaiter(const Ticket &ticket) : m_ticket(ticket) {}
            bool await_ready() const;
            void await_suspend(std::coroutine_handle<> waiter);
            void await_resume() const noexcept {}

        private:
            const Ticket &m_ticket;
        };

        // co_await turn(): done at once for a passed ticket.
        Awaiter turn() const { return Awaiter(*this); }
        // Lets the next ticket's turn come; again does nothing.
        void pass();

    private:
        friend class TurnOrder;
        Ticket(std::shared_ptr<Line> line, quint64 number);
        std::shared_ptr<Line> m_line;
        quint64 m_number = 0;
    };

    // The next place in the line.
    Ticket take();

private:
    std::shared_ptr<Line> m_line;
};
