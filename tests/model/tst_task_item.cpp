// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCapture.h"
#include "FileExtention.h"
#include "TaskListModel.h"
#include "TinyImageInfoItemViewModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

// Checks how a file name is taken from a path, how a task item starts and changes status, and how
// the list model reports its rows. The item tests put a ConsoleCapture around just the calls of
// interest and compare the whole list of lines, so console output is part of the expected
// behaviour and an extra line fails a test. The model test changes an item, then asks the model to
// refresh it and waits, since the change signal comes later. This declaration lets a TinyImageInfo
// travel in a test data column.
Q_DECLARE_METATYPE(TinyImageInfo)

namespace {

// A missing size leaves that whole part of the record unset. The ratio belongs to the output, so
// it is dropped when no output size is given.
TinyImageInfo record(std::optional<qint64> inputSize, std::optional<qint64> outputSize, std::optional<double> ratio)
{
    TinyImageInfo info;
    if (inputSize)
        info.input = Input{*inputSize, QStringLiteral("image/png")};
    if (outputSize) {
        Output output;
        output.size = *outputSize;
        output.ratio = ratio;
        info.output = output;
    }
    return info;
}

} // namespace

class TestTaskItem : public QObject
{
    Q_OBJECT
private slots:
    // The name is what follows the last "/": the whole text when there is none, and empty when the
    // path ends in one.
    void fileName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nested") << "/home/me/Pictures/photo.png" << "photo.png";
        QTest::newRow("no separator") << "photo.png" << "photo.png";
        QTest::newRow("trailing separator") << "/home/me/Pictures/" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("dots kept") << "/a/b.c/a.b.png" << "a.b.png";
    }
    void fileName()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        ConsoleCapture console;
        QCOMPARE(FileExtention::fileName(path), expected);
        // The path is logged as given, so the empty path still produces the line, ending in a
        // space.
        QCOMPARE(console.lines(), QStringList{QStringLiteral("my file path is ") + path});
    }

    void newItem()
    {
        // Must exist before the item does, because the constructor itself logs while working out
        // the file name.
        ConsoleCapture console;
        TinyImageInfoItemViewModel item(QStringLiteral("/tmp/in/photo.png"));
        QCOMPARE(item.file, QStringLiteral("/tmp/in/photo.png"));
        QCOMPARE(item.fileName, QStringLiteral("photo.png"));
        QCOMPARE(item.status, TinyImageInfoStatus::uploading);
        // The first status is already `uploading`, so `started` is what tells an untouched item
        // from one whose status has been set.
        QVERIFY(!item.started);
        QVERIFY(!item.imageInfo);
        QCOMPARE(item.savedKB, 0.0);
        QCOMPARE(console.lines(), QStringList{QStringLiteral("my file path is /tmp/in/photo.png")});
    }

    // The status travels as an int and the optional record as a flag plus a value, and
    // updateStatus() puts both back together.
    void updateStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hasRecord");
        QTest::addColumn<TinyImageInfo>("info");
        QTest::addColumn<double>("savedKB");

        // Without a record, an empty TinyImageInfo fills the column. It is never given to the
        // item, because hasRecord is then false.
        const auto row = [](const char *name, TinyImageInfoStatus status, std::optional<TinyImageInfo> info,
                            double saved) {
            QTest::newRow(name) << int(status) << info.has_value() << info.value_or(TinyImageInfo{}) << saved;
        };
        row("uploading", TinyImageInfoStatus::uploading, std::nullopt, 0.0);
        row("uploadFail", TinyImageInfoStatus::uploadFail, std::nullopt, 0.0);
        row("downloading", TinyImageInfoStatus::downloading, std::nullopt, 0.0);
        row("downloadFail", TinyImageInfoStatus::downloadFail, std::nullopt, 0.0);
        // (200000 - 50000) / 1024 = 146.484375.
        row("success saved", TinyImageInfoStatus::success, record(200000, 50000, 0.25), 146.484375);
        // An output larger than its input gives a negative saving, here about -0.49; it is not
        // clamped to zero.
        row("success grew", TinyImageInfoStatus::success, record(10000, 10500, 1.05), -500.0 / 1024.0);
        row("success equal", TinyImageInfoStatus::success, record(1000, 1000, 1.0), 0.0);
        // The saving comes from the two sizes alone, (2048 - 1024) / 1024 = 1.0, so a missing
        // ratio does not matter.
        row("success no ratio", TinyImageInfoStatus::success, record(2048, 1024, std::nullopt), 1.0);
        // With either size unknown there is nothing to subtract, and the saving stays 0.
        row("success no input", TinyImageInfoStatus::success, record(std::nullopt, 50000, 0.25), 0.0);
        row("success no output", TinyImageInfoStatus::success, record(200000, std::nullopt, std::nullopt), 0.0);
        row("success no record", TinyImageInfoStatus::success, std::nullopt, 0.0);
    }
    void updateStatus()
    {
        QFETCH(int, status);
        QFETCH(bool, hasRecord);
        QFETCH(TinyImageInfo, info);
        QFETCH(double, savedKB);

        // Made before the capture starts, so the constructor's own line is not among those
        // compared below.
        TinyImageInfoItemViewModel item(QStringLiteral("photo.png"));
        // Set before updateStatus(), which works out savedKB from the record the item holds at
        // that moment.
        if (hasRecord)
            item.imageInfo = info;
        ConsoleCapture console;
        item.updateStatus(TinyImageInfoStatus(status));
        QCOMPARE(item.status, TinyImageInfoStatus(status));
        QVERIFY(item.started);
        QCOMPARE(item.savedKB, savedKB);
        QCOMPARE(console.lines(), QStringList{QStringLiteral("setting status")});
    }

    // Setting the status an item already has is not skipped: each call writes its line.
    void sameStatusStillLogs()
    {
        TinyImageInfoItemViewModel item(QStringLiteral("photo.png"));
        ConsoleCapture console;
        item.updateStatus(TinyImageInfoStatus::downloading);
        item.updateStatus(TinyImageInfoStatus::downloading);
        QCOMPARE(console.lines(), (QStringList{QStringLiteral("setting status"), QStringLiteral("setting status")}));
    }

    void listModel()
    {
        TaskListModel model;
        // Checks the model's signals and indexes against each other on every change, and reports a
        // breach as a failure of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        // The test keeps its own shared pointers, so b.get() stays valid for the refresh calls
        // whatever the model holds.
        auto a = std::make_shared<TinyImageInfoItemViewModel>(QStringLiteral("/in/a.png"));
        auto b = std::make_shared<TinyImageInfoItemViewModel>(QStringLiteral("/in/b.png"));
        auto c = std::make_shared<TinyImageInfoItemViewModel>(QStringLiteral("/in/c.png"));
        model.append({a, b});
        model.append({c});
        QCOMPARE(inserted.count(), 2); // one insertion per batch
        QCOMPARE(model.rowCount(), 3);

        const QHash<int, QByteArray> roles = model.roleNames();
        // Finds a role's number by its name. An unknown name would give 0, which is
        // Qt::DisplayRole.
        const auto role = [&](const QByteArray &name) { return roles.key(name); };
        b->updateStatus(TinyImageInfoStatus::uploadFail);
        // Changes within one frame reach the views once, for the changed row only.
        model.refresh(b.get());
        model.refresh(b.get());
        // refresh() only notes the row; nothing is emitted until the event loop runs.
        QCOMPARE(changed.count(), 0);
        QTRY_COMPARE(changed.count(), 1);
        // Leaves time for a second signal to appear if the two refreshes had not been merged.
        QTest::qWait(3 * TaskListModel::FrameMs);
        QCOMPARE(changed.count(), 1);
        // Top left and bottom right are both row 1, the place of `b`, so its neighbours are not
        // redrawn.
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 1);

        const QModelIndex row1 = model.index(1);
        QCOMPARE(model.data(row1, role("fileName")).toString(), QStringLiteral("b.png"));
        QCOMPARE(model.data(row1, role("filePath")).toString(), QStringLiteral("/in/b.png"));
        QVERIFY(!roles.values().contains("statusColor")); // the window's, not the core's
        QCOMPARE(model.data(row1, role("status")).toString(), QStringLiteral("uploadFail"));
        // `c` was never updated and still shows the status it was made with.
        QCOMPARE(model.data(model.index(2), role("status")).toString(), QStringLiteral("uploading"));
    }
};

QTEST_GUILESS_MAIN(TestTaskItem)
#include "tst_task_item.moc"
