// SPDX-License-Identifier: GPL-3.0-or-later
#include "ParallelismPolicy.h"
#include "TransferScheduler.h"

#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

// Replays a script against a policy and gives the limit after each step, the start first.
// Steps: "s<w>" a success with w tasks waiting, "f" a transient failure; "x<n>" repeats a
// step n times and reports once after them.
QList<int> replay(ParallelismPolicy policy, const QString &script)
{
    QList<int> limits{policy.limit()};
    for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype times = step.indexOf(QLatin1Char('x'));
        const int repeat = times < 0 ? 1 : step.mid(times + 1).toInt();
        const QString event = times < 0 ? step : step.left(times);
        for (int i = 0; i < repeat; ++i) {
            if (event == QLatin1String("f"))
                policy.failedTransiently();
            else
                policy.succeeded(event.mid(1).toInt());
        }
        limits.append(policy.limit());
    }
    return limits;
}

QList<int> numbers(const QString &text)
{
    QList<int> list;
    for (const QString &part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        list.append(part.toInt());
    return list;
}

} // namespace

// How many tasks are in their network stages at once: fixed, or automatic and following how
// the service copes.
class TestTransferScheduler : public QObject
{
    Q_OBJECT

private slots:
    // The policy over scripted outcomes, with the constants each row gives (probe: successes
    // per added slot before any failure; pace: successes per slot of the limit after one).
    void policy_data()
    {
        QTest::addColumn<int>("fixed"); // 0: automatic
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("probe");
        QTest::addColumn<int>("pace");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("limits"); // the start, then after each step

        QTest::newRow("grows by one per success while tasks wait") << 0 << 8 << 1 << 2 << "s5 s5 s1" << "8 9 10 11";
        QTest::newRow("doubles in a round of tasks") << 0 << 4 << 2 << 2 << "s9x7 s9" << "4 7 8";
        QTest::newRow("does not grow with nothing waiting") << 0 << 8 << 1 << 2 << "s0 s0x20" << "8 8 8";
        QTest::newRow("halves on a transient failure") << 0 << 8 << 1 << 2 << "s5 s5 f" << "8 9 10 5";
        QTest::newRow("a burst of failures halves once") << 0 << 16 << 1 << 2 << "f f f f" << "16 8 8 8 8";
        // The 16 attempts under way when it halved answer for the old limit.
        QTest::newRow("no growth while the old window settles") << 0 << 16 << 1 << 2 << "f s9x16" << "16 8 8";
        QTest::newRow("a failure after settling halves again") << 0 << 16 << 1 << 2 << "f s9x16 f" << "16 8 8 4";
        QTest::newRow("grows slowly after a failure")
            << 0 << 8 << 1 << 2 << "f s9x8 s9x7 s9 s9x9 s9" << "8 4 4 4 5 5 6";
        QTest::newRow("slow growth also needs waiting tasks") << 0 << 8 << 1 << 2 << "f s0x8 s0x50" << "8 4 4 4";
        QTest::newRow("never past 32") << 0 << 8 << 1 << 2 << "s5x24 s5x100" << "8 32 32";
        QTest::newRow("starts at most at 32") << 0 << 50 << 1 << 2 << "s5" << "32 32";
        QTest::newRow("never below 1") << 0 << 8 << 1 << 2 << "f s0x8 f s0x4 f s0x2 f s0 f" << "8 4 4 2 2 1 1 1 1 1";
        QTest::newRow("fixed never adapts") << 8 << 0 << 0 << 0 << "s5x50 f s5x50 f f" << "8 8 8 8 8 8";
        QTest::newRow("fixed at 1 stays") << 1 << 0 << 0 << 0 << "s5x50" << "1 1";
        QTest::newRow("fixed is at most 32") << 40 << 0 << 0 << 0 << "f" << "32 32";
    }

    void policy()
    {
        QFETCH(int, fixed);
        QFETCH(int, start);
        QFETCH(int, probe);
        QFETCH(int, pace);
        QFETCH(QString, script);
        QFETCH(QString, limits);
        const ParallelismPolicy policy = fixed > 0 ? ParallelismPolicy::fixed(fixed)
                                                   : ParallelismPolicy::automatic({start, probe, pace});
        QCOMPARE(policy.isAutomatic(), fixed == 0);
        QCOMPARE(replay(policy, script), numbers(limits));
    }

    // In automatic mode a raised limit hands its new slots to the tasks waiting, in order,
    // and whoever follows the limit hears each change; a lowered one takes no slot back.
    void automaticSlots()
    {
        TransferScheduler scheduler(ParallelTransfers::Automatic);
        QVERIFY(scheduler.isAutomatic());
        QList<int> heard;
        scheduler.setLimitListener([&heard](int limit) { heard.append(limit); });
        QCOMPARE(heard, QList<int>{ParallelismPolicy::Start});

        const int tasks = ParallelismPolicy::Start + 3;
        QList<int> order;
        std::vector<QCoro::Task<>> waits;
        for (int i = 0; i < tasks; ++i) {
            waits.push_back([](TransferScheduler &s, QList<int> &order, int i) -> QCoro::Task<> {
                if (co_await s.acquire())
                    order.append(i);
            }(scheduler, order, i));
        }
        QCoreApplication::processEvents();
        QCOMPARE(scheduler.active(), ParallelismPolicy::Start);
        QCOMPARE(scheduler.waiting(), 3);

        constexpr int S = ParallelismPolicy::Start;
        // Two slots' worth of successes.
        for (int i = 0; i < 2 * ParallelismPolicy::Tuning{}.probeSuccessesPerSlot; ++i)
            scheduler.transferSucceeded();
        QTRY_COMPARE(order.size(), S + 2);
        QCOMPARE(order.last(), S + 1);
        QCOMPARE(heard, (QList<int>{S, S + 1, S + 2}));

        scheduler.transferFailedTransiently();
        const int halved = (S + 2) / 2;
        QCOMPARE(scheduler.limit(), halved);
        QCOMPARE(heard.last(), halved);
        QCOMPARE(scheduler.active(), S + 2); // nothing taken back
        for (int i = halved; i < S + 2; ++i)
            scheduler.release();
        QCoreApplication::processEvents();
        QCOMPARE(scheduler.active(), halved);
        QCOMPARE(scheduler.waiting(), 1); // at the limit: none handed out

        // A fixed limit ignores what happens; switching back starts automatic over.
        scheduler.setLimit(3);
        QVERIFY(!scheduler.isAutomatic());
        scheduler.transferSucceeded();
        QCOMPARE(scheduler.limit(), 3);
        scheduler.setLimit(ParallelTransfers::Automatic);
        QCOMPARE(scheduler.limit(), ParallelismPolicy::Start);
        QTRY_COMPARE(scheduler.waiting(), 0);
        scheduler.endWaiting();
        for (auto &wait : waits)
            QCoro::waitFor(std::move(wait));
    }
};

QTEST_GUILESS_MAIN(TestTransferScheduler)
#include "tst_transfer_scheduler.moc"
