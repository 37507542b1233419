// SPDX-License-Identifier: GPL-3.0-or-later
#include "TurnOrder.h"

#include <QtTest>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Waits for its turn, notes it, then passes unless the test keeps the ticket.
QCoro::Task<> waitTurn(TurnOrder::Ticket ticket, int number, QList<int> *order, QList<int> *passing)
{
    co_await ticket.turn();
    order->append(number);
    if (!passing->contains(number))
        co_return; // kept until the test passes it
    ticket.pass();
}

} // namespace

// Places in a line: a turn comes only after every earlier ticket is passed, whatever order
// the tickets are waited on or passed in.
class TestTurnOrder : public QObject
{
    Q_OBJECT

private slots:
    void turnsComeInTicketOrder_data()
    {
        QTest::addColumn<QList<int>>("awaited"); // the order the tickets' turns are waited on
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("in order") << QList<int>{0, 1, 2, 3} << QList<int>{0, 1, 2, 3};
        QTest::newRow("reversed") << QList<int>{3, 2, 1, 0} << QList<int>{0, 1, 2, 3};
        QTest::newRow("mixed") << QList<int>{2, 0, 3, 1} << QList<int>{0, 1, 2, 3};
    }

    void turnsComeInTicketOrder()
    {
        QFETCH(QList<int>, awaited);
        QFETCH(QList<int>, order);
        TurnOrder line;
        std::vector<TurnOrder::Ticket> tickets;
        for (int i = 0; i < awaited.size(); ++i)
            tickets.push_back(line.take());
        QList<int> seen;
        QList<int> passing{0, 1, 2, 3};
        std::vector<QCoro::Task<>> waits;
        for (const int number : awaited)
            waits.push_back(waitTurn(std::move(tickets[size_t(number)]), number, &seen, &passing));
        QTRY_COMPARE(seen, order);
    }

    // A ticket passed before its turn came (a task that waits for a twin, or ends early) lets
    // the later ones go; a later ticket does not get ahead of an earlier one still held.
    void passedOrEndedTicketsLetLaterOnesGo()
    {
        TurnOrder line;
        TurnOrder::Ticket first = line.take();
        TurnOrder::Ticket second = line.take();
        TurnOrder::Ticket third = line.take();
        TurnOrder::Ticket fourth = line.take();
        QList<int> seen;
        QList<int> passing{3};
        std::optional<QCoro::Task<>> waitingThird;
        waitingThird.emplace(waitTurn(std::move(third), 2, &seen, &passing));
        QCoro::Task<> waitingFourth = waitTurn(std::move(fourth), 3, &seen, &passing);
        second.pass();
        QTest::qWait(20);
        QCOMPARE(seen, QList<int>()); // the first is still held
        {
            const TurnOrder::Ticket ended = std::move(first); // ends without being passed by hand
        }
        QTRY_COMPARE(seen, QList<int>{2});
        QTest::qWait(20);
        QCOMPARE(seen, QList<int>{2}); // the third holds its ticket
        // The third's task goes, and its ticket with it: the fourth's turn comes.
        waitingThird.reset();
        QTRY_COMPARE(seen, (QList<int>{2, 3}));
    }
};

QTEST_GUILESS_MAIN(TestTurnOrder)
#include "tst_turn_order.moc"
