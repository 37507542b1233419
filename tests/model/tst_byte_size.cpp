// SPDX-License-Identifier: GPL-3.0-or-later
#include "ByteSize.h"

#include <QtTest>

#include <limits>

namespace {
// Typed as qint64 so that GiB and the sums built on these are worked out in 64 bits.
constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 GiB = 1024 * MiB;
}

class TestByteSize : public QObject
{
    Q_OBJECT
private slots:
    // Units step by 1024. Plain bytes are shown whole, larger units with one decimal.
    void text_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << QStringLiteral("0 B");
        QTest::newRow("bytes") << qint64(812) << QStringLiteral("812 B");
        QTest::newRow("just under a KB") << qint64(1023) << QStringLiteral("1023 B");
        QTest::newRow("one KB") << qint64(1024) << QStringLiteral("1.0 KB");
        // 12595 / 1024 = 12.2998, shown as 12.3.
        QTest::newRow("KB") << qint64(12595) << QStringLiteral("12.3 KB");
        // The product is cut to 1048473 bytes, which is 1023.8994 KB and still rounds to 1023.9,
        // the last figure before the unit changes.
        QTest::newRow("last figure of a unit") << qint64(1023.9 * 1024) << QStringLiteral("1023.9 KB");
        // 1048575 / 1024 = 1023.999 would round to "1024.0 KB", so the unit has to be chosen with
        // the rounding in mind.
        QTest::newRow("rounds up to the next unit") << MiB - 1 << QStringLiteral("1.0 MB");
        QTest::newRow("MB") << qint64(41.2 * MiB) << QStringLiteral("41.2 MB");
        QTest::newRow("rounds up to GB") << GiB - 1 << QStringLiteral("1.0 GB");
        QTest::newRow("GB") << qint64(1.2 * GiB) << QStringLiteral("1.2 GB");
        QTest::newRow("larger by bytes") << qint64(-100) << QStringLiteral("-100 B");
        QTest::newRow("larger by KB") << qint64(-3072) << QStringLiteral("-3.0 KB");
        QTest::newRow("larger, rounds up") << -(MiB - 1) << QStringLiteral("-1.0 MB");
        QTest::newRow("the most there is") << std::numeric_limits<qint64>::max() << QStringLiteral("8.0 EB");
        // The least qint64 has no positive counterpart, so simply negating it would overflow. Its
        // size is 2^63 bytes, which is 8 times 1024^6.
        QTest::newRow("the least there is") << std::numeric_limits<qint64>::min() << QStringLiteral("-8.0 EB");
    }

    void text()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ByteSize::text(bytes), text);
    }
};

QTEST_GUILESS_MAIN(TestByteSize)
#include "tst_byte_size.moc"
