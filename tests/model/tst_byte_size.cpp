// SPDX-License-Identifier: GPL-3.0-or-later
#include "ByteSize.h"

#include <QtTest>

#include <limits>

namespace {
constexpr qint64 MiB = 1024 * 1024;
constexpr qint64 GiB = 1024 * MiB;
}

// Checks byte counts turned into short text and text turned back into byte counts. Each test
// function runs once for every row of the table named after it. text() is checked on plain values,
// unit limits and both ends of the 64-bit range, then again with the default locale replaced for
// one row at a time. parse() gives back an optional value, which its test folds into a plain
// number.
class TestByteSize : public QObject
{
    Q_OBJECT
private slots:
    void text_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << QStringLiteral("0 B");
        QTest::newRow("bytes") << qint64(812) << QStringLiteral("812 B");
        // Bytes are whole numbers without a decimal; from 1024 on the figure has exactly one.
        QTest::newRow("just under a KB") << qint64(1023) << QStringLiteral("1023 B");
        QTest::newRow("one KB") << qint64(1024) << QStringLiteral("1.0 KB");
        QTest::newRow("KB") << qint64(12595) << QStringLiteral("12.3 KB");
        // The cast drops the fraction, leaving 1048473 bytes, which is 1023.8994 KB and still
        // rounds to 1023.9.
        QTest::newRow("last figure of a unit") << qint64(1023.9 * 1024) << QStringLiteral("1023.9 KB");
        // 1048575 bytes are 1023.999 KB, which would print as "1024.0 KB". The unit has to be
        // chosen with the rounding in mind.
        QTest::newRow("rounds up to the next unit") << MiB - 1 << QStringLiteral("1.0 MB");
        QTest::newRow("MB") << qint64(41.2 * MiB) << QStringLiteral("41.2 MB");
        QTest::newRow("rounds up to GB") << GiB - 1 << QStringLiteral("1.0 GB");
        QTest::newRow("GB") << qint64(1.2 * GiB) << QStringLiteral("1.2 GB");
        QTest::newRow("larger by bytes") << qint64(-100) << QStringLiteral("-100 B");
        QTest::newRow("larger by KB") << qint64(-3072) << QStringLiteral("-3.0 KB");
        // The unit follows from the size without its sign, so negative values change unit at the
        // same points as positive ones.
        QTest::newRow("larger, rounds up") << -(MiB - 1) << QStringLiteral("-1.0 MB");
        QTest::newRow("the most there is") << std::numeric_limits<qint64>::max() << QStringLiteral("8.0 EB");
        // The magnitude of this value, 2^63, does not fit in a qint64, so negating it as an
        // integer would overflow.
        QTest::newRow("the least there is") << std::numeric_limits<qint64>::min() << QStringLiteral("-8.0 EB");
    }

    void text()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(ByteSize::text(bytes), text);
    }

    // The figure as the user's locale writes it; a unit's figure never reaches five digits,
    // so it is never grouped.
    void textInTheUsersLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        const QLocale german(QLocale::German, QLocale::Germany);
        QTest::newRow("German KB") << german << qint64(12595) << QStringLiteral("12,3 KB");
        // Four digits before the comma and still no "." between them, unlike the counts an
        // ordinary German number format would group.
        QTest::newRow("German, last figure of a unit") << german << qint64(1023.9 * 1024) << QStringLiteral("1023,9 KB");
        QTest::newRow("German bytes") << german << qint64(1023) << QStringLiteral("1023 B");
        QTest::newRow("German, larger") << german << qint64(-3072) << QStringLiteral("-3,0 KB");
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom) << qint64(41.2 * MiB)
                                 << QStringLiteral("41.2 MB");
        QTest::newRow("no locale of its own") << QLocale::c() << qint64(12595) << QStringLiteral("12.3 KB");
    }

    void textInTheUsersLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        // Saved first and put back by the guard even when the comparison fails, because the
        // default locale outlives this row.
        const QLocale before;
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        QLocale::setDefault(locale);
        QCOMPARE(ByteSize::text(bytes), text);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("bytes"); // -1: not a size
        QTest::newRow("bytes") << QStringLiteral("250000") << qint64(250000);
        QTest::newRow("K") << QStringLiteral("500K") << qint64(500 * 1024);
        // Spaces around the text and before the unit are accepted, and "kb" means the same 1024
        // bytes as "K".
        QTest::newRow("KB, spaced, lower case") << QStringLiteral(" 500 kb ") << qint64(500 * 1024);
        QTest::newRow("fraction of a MB") << QStringLiteral("1.5M") << qint64(1.5 * MiB);
        // 2147483648 is one more than a 32-bit int can hold, so the result must be computed in 64
        // bits.
        QTest::newRow("GB") << QStringLiteral("2GB") << 2 * GiB;
        QTest::newRow("B alone") << QStringLiteral("812B") << qint64(812);
        // Zero is refused like a malformed text, not returned as a size of 0.
        QTest::newRow("zero") << QStringLiteral("0") << qint64(-1);
        QTest::newRow("negative") << QStringLiteral("-5K") << qint64(-1);
        QTest::newRow("unknown unit") << QStringLiteral("5X") << qint64(-1);
        QTest::newRow("empty") << QString() << qint64(-1);
        QTest::newRow("words") << QStringLiteral("big") << qint64(-1);
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(qint64, bytes);
        // -1 can stand for "no value" because no row expects a negative size from parse().
        QCOMPARE(ByteSize::parse(text).value_or(-1), bytes);
    }
};

QTEST_GUILESS_MAIN(TestByteSize)
#include "tst_byte_size.moc"
