// SPDX-License-Identifier: GPL-3.0-or-later
#include "QmlTaskController.h"

#include <QLocale>
#include <QtTest>

// What a batch with the service's options will cost, said before anything is sent.
class TestBatchCost : public QObject
{
    Q_OBJECT
private slots:
    // The expected lines group thousands with a comma, as in "1,200", so the locale is fixed
    // instead of taken from the machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void costAndWarning_data()
    {
        QTest::addColumn<int>("images");
        QTest::addColumn<int>("perImage");
        QTest::addColumn<qint64>("used");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("warns");
        QTest::newRow("well within") << 312 << 1 << qint64(12) << "312 images × 1 compression = 312; 12 used this month"
                                     << false;
        // 412 + 44 × 2 = 500: reaching the limit exactly does not warn. The next row goes one
        // further, 498 + 1 × 3 = 501, and does.
        QTest::newRow("exactly to the free ones") << 44 << 2 << qint64(412)
                                                  << "44 images × 2 compressions = 88; 412 used this month" << false;
        QTest::newRow("one past") << 1 << 3 << qint64(498) << "1 image × 3 compressions = 3; 498 used this month" << true;
        QTest::newRow("far past") << 312 << 3 << qint64(412)
                                  << "312 images × 3 compressions = 936; 412 used this month" << true;
        // The month was past 500 before this batch, so there is no crossing left to warn about.
        QTest::newRow("already past: a paid account") << 10 << 2 << qint64(1200)
                                                      << "10 images × 2 compressions = 20; 1,200 used this month" << false;
        // A count of -1 stands for unknown: the line leaves out the used part, and nothing warns
        // although 2,480 alone exceeds 500.
        QTest::newRow("count unknown") << 1240 << 2 << qint64(-1) << "1,240 images × 2 compressions = 2,480" << false;
    }

    void costAndWarning()
    {
        QFETCH(int, images);
        QFETCH(int, perImage);
        QFETCH(qint64, used);
        QFETCH(QString, line);
        QFETCH(bool, warns);
        QCOMPARE(QmlTaskController::costLine(images, perImage, used), line);
        const QString warning = QmlTaskController::pastFreeWarning(images, perImage, used);
        // Whether there is a warning is told by its being non-empty; of its wording, just the
        // limit is checked.
        QCOMPARE(!warning.isEmpty(), warns);
        if (warns)
            QVERIFY2(warning.contains(QStringLiteral("500")), qPrintable(warning));
    }
};

QTEST_GUILESS_MAIN(TestBatchCost)
#include "tst_batch_cost.moc"
