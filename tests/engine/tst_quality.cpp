// SPDX-License-Identifier: GPL-3.0-or-later
#include "Quality.h"

#include <QtTest>

// Checks how the text of a quality setting becomes a level from 1 to 100 and a name, and that the
// presets sit in order on that scale. Qt Test runs the parsing check once for each row of its
// table, valid and refused texts alike. The rows take most preset levels from the code under test,
// so moving a preset does not break them.
class TestQuality : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("level"); // 0: refused
        QTest::addColumn<QString>("name");
        QTest::newRow("smallest") << QStringLiteral("smallest") << Quality::levelOf(Quality::Preset::Smallest)
                                  << QStringLiteral("smallest");
        QTest::newRow("balanced") << QStringLiteral("balanced") << Quality::levelOf(Quality::Preset::Balanced)
                                  << QStringLiteral("balanced");
        QTest::newRow("high") << QStringLiteral("high") << Quality::levelOf(Quality::Preset::High) << QStringLiteral("high");
        QTest::newRow("lossless") << QStringLiteral("lossless") << 100 << QStringLiteral("lossless");
        QTest::newRow("a number between presets") << QStringLiteral("72") << 72 << QStringLiteral("72");
        // The name is found from the level, not from the text typed: the number of High comes back
        // as "high", while 72, which no preset has, stays "72".
        QTest::newRow("a preset's number is the preset") << QString::number(Quality::levelOf(Quality::Preset::High))
                                                         << Quality::levelOf(Quality::Preset::High) << QStringLiteral("high");
        QTest::newRow("lowest") << QStringLiteral("1") << 1 << QStringLiteral("1");
        QTest::newRow("below the scale") << QStringLiteral("0") << 0 << QString();
        QTest::newRow("above the scale") << QStringLiteral("101") << 0 << QString();
        // QString::toInt would accept the plus sign, so a plain conversion with a range check is
        // not enough to pass this row.
        QTest::newRow("signed") << QStringLiteral("+50") << 0 << QString();
        QTest::newRow("upper case") << QStringLiteral("High") << 0 << QString();
        QTest::newRow("empty") << QString() << 0 << QString();
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, level);
        QFETCH(QString, name);
        QString error;
        const std::optional<Quality> quality = Quality::parse(text, &error);
        QCOMPARE(quality.has_value(), level != 0);
        if (!quality) {
            // Every string contains the empty string, so for empty input the message must show a
            // pair of quotes, or the check would prove nothing.
            QVERIFY(error.contains(text.isEmpty() ? QStringLiteral("\"\"") : text));
            // A refused text has no value, and the comparisons below would dereference an empty
            // optional.
            return;
        }
        QCOMPARE(quality->level(), level);
        QCOMPARE(quality->name(), name);
        QCOMPARE(quality->isLossless(), level == 100);
    }

    void presetsInOrder()
    {
        // Starting from 0 also makes the first preset lie above 0; the strict comparison refuses
        // two presets at the same level.
        int previous = 0;
        for (const Quality::Preset preset : Quality::Presets) {
            QVERIFY(Quality::levelOf(preset) > previous);
            previous = Quality::levelOf(preset);
        }
        QCOMPARE(Quality().preset(), std::optional(Quality::Default));
    }
};

QTEST_GUILESS_MAIN(TestQuality)
#include "tst_quality.moc"
