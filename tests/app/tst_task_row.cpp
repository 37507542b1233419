// SPDX-License-Identifier: GPL-3.0-or-later
#include "TaskListModel.h"
#include "TaskRowModel.h"
#include "TinyImageInfoItemViewModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

// Checks the wording and colours TaskRowModel makes from a TinyImageInfoItemViewModel: the status
// line, the screen reader's sentence and the quality details. Most tests are tables: a _data
// function fills the rows, and the test of the same name runs once per row, puts a fresh item into
// the row's state and compares the exact text. The last test instead goes through a TaskListModel
// and reads the same texts by role name. The metatype declarations let these types travel through
// the tables' QVariant-based columns. No state is shared between rows.
Q_DECLARE_METATYPE(TinyImageInfo)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::function<void(TinyImageInfoItemViewModel &)>)

namespace {

// Fills in just the parts that are given, so a test can leave out the input or the output. Sizes
// are in bytes; the ratio is output over input, as in 50000 / 200000 = 0.25, and is taken as
// given, not computed. Without an output size the ratio is dropped, since it is kept in the
// output.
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

// Written as alpha, red, green, blue. The expected colours go through QColor::fromRgba, which
// keeps the alpha, so FF in front matters to the comparison. Red marks the failures, green a
// success or a skipped file, and grey the rest, a cancelled task included.
constexpr QRgb red = 0xFFF44336;
constexpr QRgb grey = 0xFF9E9E9E;
constexpr QRgb green = 0xFF69F0AE;

} // namespace

// The words and colour of a row's status line, made from the task's data.
class TestTaskRow : public QObject
{
    Q_OBJECT
private slots:
    // An item given no status at all: it already has a text and a colour. The screen reader's
    // sentence calls this same state "waiting".
    void waiting()
    {
        const TinyImageInfoItemViewModel item(QStringLiteral("/in/photo.png"));
        QCOMPARE(TaskRowModel::statusText(item), QStringLiteral("Processing"));
        QCOMPARE(TaskRowModel::statusColor(item), QColor::fromRgba(grey));
    }

    void byStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hasRecord");
        QTest::addColumn<TinyImageInfo>("info");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRgb>("color");

        // The info column must hold a value in every row, so a missing record is stored as an
        // empty one and hasRecord tells the two apart. The status travels as an int, because its
        // enum is not among the metatypes declared above.
        const auto row = [](const char *name, TinyImageInfoStatus status, std::optional<TinyImageInfo> info,
                            const char *text, QRgb color) {
            QTest::newRow(name) << int(status) << info.has_value() << info.value_or(TinyImageInfo{})
                                << QString::fromUtf8(text) << color;
        };
        row("uploading", TinyImageInfoStatus::uploading, std::nullopt, "uploading", grey);
        row("uploadFail", TinyImageInfoStatus::uploadFail, std::nullopt, "uploadFail", red);
        row("downloading", TinyImageInfoStatus::downloading, std::nullopt, "downloading", grey);
        row("downloadFail", TinyImageInfoStatus::downloadFail, std::nullopt, "downloadFail", red);
        // The local engine's states and the skipped one have words of their own; the other states
        // around them show the status name unchanged.
        row("compressing", TinyImageInfoStatus::compressing, std::nullopt, "Compressing on this computer", grey);
        row("compressFail", TinyImageInfoStatus::compressFail, std::nullopt, "Failed on this computer", red);
        row("cancelled", TinyImageInfoStatus::cancelled, std::nullopt, "cancelled", grey);
        row("skipped", TinyImageInfoStatus::skipped, std::nullopt, "Already compressed", green);
        // 200000 - 50000 = 150000 bytes, and 150000 / 1024 = 146.48; the share saved is 1 - 0.25 =
        // 75.0%.
        row("success saved", TinyImageInfoStatus::success, record(200000, 50000, 0.25), "-146.48K(75.0%)", green);
        // The first minus is part of the format and the figure keeps its own sign: -500 / 1024 =
        // -0.49, and 1 - 1.05 = -5.0%. An equal size therefore reads "-0.00K".
        row("success grew", TinyImageInfoStatus::success, record(10000, 10500, 1.05), "--0.49K(-5.0%)", green);
        row("success equal", TinyImageInfoStatus::success, record(1000, 1000, 1.0), "-0.00K(0.0%)", green);
        // The percentage comes from the recorded ratio, not from the sizes. Without a ratio it
        // reads as for a ratio of 0, while the size part still comes from 2048 - 1024 = 1024
        // bytes.
        row("success no ratio", TinyImageInfoStatus::success, record(2048, 1024, std::nullopt), "-1.00K(100.0%)", green);
        // The figures need both sizes. With either one absent, or no record at all, the plain word
        // stands alone and the colour stays green.
        row("success no input", TinyImageInfoStatus::success, record(std::nullopt, 50000, 0.25), "success", green);
        row("success no output", TinyImageInfoStatus::success, record(200000, std::nullopt, std::nullopt), "success",
            green);
        row("success no record", TinyImageInfoStatus::success, std::nullopt, "success", green);
    }

    void byStatus()
    {
        QFETCH(int, status);
        QFETCH(bool, hasRecord);
        QFETCH(TinyImageInfo, info);
        QFETCH(QString, text);
        QFETCH(QRgb, color);
        TinyImageInfoItemViewModel item(QStringLiteral("photo.png"));
        // Otherwise the item keeps the imageInfo it was constructed with, which is what the "no
        // record" row is about.
        if (hasRecord)
            item.imageInfo = info;
        item.updateStatus(TinyImageInfoStatus(status));
        QCOMPARE(TaskRowModel::statusText(item), text);
        QCOMPARE(TaskRowModel::statusColor(item), QColor::fromRgba(color));
    }

    void progressAndRetries_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("retry");
        QTest::addColumn<QString>("text");
        const int downloading = int(TinyImageInfoStatus::downloading);
        QTest::newRow("quarter") << downloading << qint64(512) << qint64(2048) << 0 << "downloading 25.00%";
        QTest::newRow("two decimals") << downloading << qint64(1) << qint64(3) << 0 << "downloading 33.33%";
        QTest::newRow("done") << downloading << qint64(2048) << qint64(2048) << 0 << "downloading 100.00%";
        // With no usable total there is no percentage, so the amount received is shown: 12800 /
        // 1024 = 12.50. Qt's network replies also report an unknown length as -1.
        QTest::newRow("unknown total") << downloading << qint64(12800) << qint64(-1) << 0 << "downloading 12.50KB";
        // A total of 0 counts as unknown too, which keeps the share from being divided by zero.
        QTest::newRow("zero total") << downloading << qint64(0) << qint64(0) << 0 << "downloading 0.00KB";
        // Progress noted on the item shows only while its status is downloading; here and after a
        // failure the same 512 of 2048 leaves no trace in the text.
        QTest::newRow("not downloading") << int(TinyImageInfoStatus::uploading) << qint64(512) << qint64(2048) << 0
                                         << "uploading";
        QTest::newRow("after failure") << int(TinyImageInfoStatus::downloadFail) << qint64(512) << qint64(2048) << 0
                                       << "downloadFail";
        // A received count of -1 is this table's sign for "no progress reported", and the total
        // beside it is then unused. In the same way a retry of 0 means that none is noted.
        QTest::newRow("upload retry") << int(TinyImageInfoStatus::uploading) << qint64(-1) << qint64(0) << 2
                                      << "uploading, retry 2 of 3";
        QTest::newRow("download retry") << downloading << qint64(-1) << qint64(0) << 1 << "downloading, retry 1 of 3";
    }

    void progressAndRetries()
    {
        QFETCH(int, status);
        QFETCH(qint64, received);
        QFETCH(qint64, total);
        QFETCH(int, retry);
        QFETCH(QString, text);
        TinyImageInfoItemViewModel item(QStringLiteral("photo.png"));
        item.updateStatus(TinyImageInfoStatus(status));
        // Zero must pass, or the "zero total" row would never report its progress.
        if (received >= 0)
            item.updateProgress(received, total);
        // The 3 is the limit that the expected texts name in "of 3".
        if (retry > 0)
            item.noteRetry(retry, 3);
        QCOMPARE(TaskRowModel::statusText(item), text);
    }

    // What a screen reader says of a row: the file, then its state in words.
    void accessibleText_data()
    {
        // Each row carries the code that brings the item into its state, because the states need
        // different calls: a record, progress, a retry or a failure with its reason.
        QTest::addColumn<std::function<void(TinyImageInfoItemViewModel &)>>("change");
        QTest::addColumn<QString>("text");
        using Item = TinyImageInfoItemViewModel;
        // The record is captured by value, since the returned function runs only after this call
        // and its argument are gone.
        const auto succeed = [](TinyImageInfo info) {
            return [info](Item &item) {
                item.imageInfo = info;
                item.updateStatus(TinyImageInfoStatus::success);
            };
        };
        // The status is handed to fail itself, with no updateStatus before it. The reason is
        // captured as a bare pointer, so it must outlive the table; the string literals used here
        // do.
        const auto failWith = [](TinyImageInfoStatus status, const char *reason) {
            return [status, reason](Item &item) {
                item.fail(status, ServiceFailure::Kind::None, TaskOutcome::LocalFailure::None, QString::fromUtf8(reason));
            };
        };
        const auto download = [](qint64 received, qint64 total) {
            return [received, total](Item &item) {
                item.updateStatus(TinyImageInfoStatus::downloading);
                item.updateProgress(received, total);
            };
        };
        // The std::function is spelled out because Qt Test takes a cell's type from the value
        // streamed in and wants exactly the column's type; a bare lambda has a type of its own.
        QTest::newRow("waiting") << std::function<void(Item &)>([](Item &) {}) << "photo.png, waiting";
        QTest::newRow("uploading") << std::function<void(Item &)>([](Item &item) {
            item.updateStatus(TinyImageInfoStatus::uploading);
        }) << "photo.png, uploading";
        QTest::newRow("upload retry") << std::function<void(Item &)>([](Item &item) {
            item.updateStatus(TinyImageInfoStatus::uploading);
            item.noteRetry(2, 3);
        }) << "photo.png, uploading, retry 2 of 3";
        QTest::newRow("compressing here") << std::function<void(Item &)>([](Item &item) {
            item.updateStatus(TinyImageInfoStatus::compressing);
        }) << "photo.png, compressing on this computer";
        // Spoken shares are whole numbers: 512 of 2048 is "25 percent", where the status line
        // shows 25.00%.
        QTest::newRow("downloading, share known") << std::function<void(Item &)>(download(512, 2048))
                                                 << "photo.png, downloading, 25 percent";
        QTest::newRow("downloading, length unknown") << std::function<void(Item &)>(download(12288, -1))
                                                    << "photo.png, downloading, 12.0 KB received";
        // The same 150000 bytes as in the status table, here with one decimal: 146.48 becomes
        // 146.5 KB.
        QTest::newRow("saved") << std::function<void(Item &)>(succeed(record(200000, 50000, 0.25)))
                               << "photo.png, compressed, saved 146.5 KB, 75 percent";
        // A saving of exactly 1024 bytes is already given in KB; the 500 bytes of the next row
        // stay in B.
        QTest::newRow("saved little") << std::function<void(Item &)>(succeed(record(2048, 1024, 0.5)))
                                      << "photo.png, compressed, saved 1.0 KB, 50 percent";
        // Growth is told in words instead of by a sign: 10500 - 10000 = 500 B, and 1.05 - 1 = 5
        // percent.
        QTest::newRow("grew") << std::function<void(Item &)>(succeed(record(10000, 10500, 1.05)))
                              << "photo.png, compressed, larger by 500 B, 5 percent";
        QTest::newRow("no record") << std::function<void(Item &)>([](Item &item) {
            item.updateStatus(TinyImageInfoStatus::success);
        }) << "photo.png, compressed";
        QTest::newRow("skipped") << std::function<void(Item &)>([](Item &item) {
            item.updateStatus(TinyImageInfoStatus::skipped);
        }) << "photo.png, already compressed";
        QTest::newRow("upload failed") << std::function<void(Item &)>(failWith(TinyImageInfoStatus::uploadFail,
                                                                              "API key refused"))
                                       << "photo.png, upload failed: API key refused";
        // Written out because failWith passes no local failure kind, and this row needs one. The
        // sentence still ends with the given reason.
        QTest::newRow("failed here") << std::function<void(Item &)>([](Item &item) {
            item.fail(TinyImageInfoStatus::compressFail, ServiceFailure::Kind::None, TaskOutcome::LocalFailure::Damaged,
                      QStringLiteral("the file is truncated"));
        }) << "photo.png, failed on this computer: the file is truncated";
        // An empty reason drops the colon as well, so the sentence does not end in one.
        QTest::newRow("download failed, no reason")
            << std::function<void(Item &)>(failWith(TinyImageInfoStatus::downloadFail, ""))
            << "photo.png, download failed";
        // For a cancelled task the reason is not added: the text is "stopped" once, not "stopped:
        // Stopped".
        QTest::newRow("stopped") << std::function<void(Item &)>(failWith(TinyImageInfoStatus::cancelled, "Stopped"))
                                 << "photo.png, stopped";
    }

    void accessibleText()
    {
        QFETCH(std::function<void(TinyImageInfoItemViewModel &)>, change);
        QFETCH(QString, text);
        // The folder is there to be left out: the expected sentences begin with the bare file
        // name.
        TinyImageInfoItemViewModel item(QStringLiteral("/in/photo.png"));
        change(item);
        QCOMPARE(TaskRowModel::accessibleText(item), text);
    }

    // An output made here says the quality it was asked for and how close it came; one the
    // service made, one copied from an earlier output and the original kept say nothing of it.
    void quality_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("level");
        QTest::addColumn<std::optional<double>>("distance");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("copiedFrom");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<QString>("detail");

        // A typed empty value, since std::nullopt streamed directly would not have the column's
        // type.
        const std::optional<double> none;
        // The distance is shown with two decimals, 0.7249 as 0.72. Level 60 has a name, while 70
        // further down has none and reads "Quality 70".
        QTest::newRow("Balanced") << "local" << 60 << std::optional(0.7249) << false << QString()
                                  << "Balanced, Butteraugli 0.72" << "This computer · Balanced, Butteraugli 0.72";
        QTest::newRow("Lossless") << "local" << 100 << none << false << QString() << "Lossless"
                                  << "This computer · Lossless";
        // Below level 100, a missing distance on a local output means that no pixel changed. At
        // level 100 "Lossless" says so already, and nothing is added.
        QTest::newRow("Balanced, nothing lost") << "local" << 60 << none << false << QString()
                                                << "Balanced, every pixel kept"
                                                << "This computer · Balanced, every pixel kept";
        QTest::newRow("a level between") << "local" << 70 << std::optional(0.6) << false << QString()
                                         << "Quality 70, Butteraugli 0.60"
                                         << "This computer · Quality 70, Butteraugli 0.60";
        // Level and distance equal those of the row for every pixel kept, so the flag alone must
        // switch the wording and empty the quality text.
        QTest::newRow("kept") << "local" << 60 << none << true << QString() << QString()
                              << "This computer · already as small as it gets";
        QTest::newRow("service") << "tinypng" << 60 << none << false << QString() << QString() << "TinyPNG";
        // The source path wins over the engine and the distance: both are set here, yet neither
        // appears in the texts.
        QTest::newRow("copied") << "local" << 60 << std::optional(0.5) << false << "/out/a.png" << QString()
                                << "Copied from an earlier output";
    }

    void quality()
    {
        QFETCH(QString, engine);
        QFETCH(int, level);
        QFETCH(std::optional<double>, distance);
        QFETCH(bool, kept);
        QFETCH(QString, copiedFrom);
        QFETCH(QString, quality);
        QFETCH(QString, detail);
        TinyImageInfoItemViewModel item(QStringLiteral("/in/photo.png"));
        // The same successful record for every row; none of the expected texts depends on its
        // sizes.
        item.imageInfo = record(200000, 50000, 0.25);
        item.updateStatus(TinyImageInfoStatus::success);
        item.engine = engine;
        item.options.quality = Quality::fromLevel(level);
        item.distance = distance;
        item.keptOriginal = kept;
        item.copiedFrom = copiedFrom;
        QCOMPARE(TaskRowModel::qualityText(item), quality);
        QCOMPARE(TaskRowModel::detailText(item), detail);
    }

    // The rows model passes the list's changes on and adds the status line's roles.
    void model()
    {
        // Declared before the rows model, which is given its address, so that it is destroyed
        // after it.
        TaskListModel tasks;
        TaskRowModel rows(&tasks);
        // Follows the model's signals for the rest of the test and reports a broken model rule,
        // such as a wrong row count, as a test failure.
        QAbstractItemModelTester tester(&rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy changed(&rows, &QAbstractItemModel::dataChanged);
        auto a = std::make_shared<TinyImageInfoItemViewModel>(QStringLiteral("/in/a.png"));
        auto b = std::make_shared<TinyImageInfoItemViewModel>(QStringLiteral("/in/b.png"));
        tasks.append({a, b});
        b->updateStatus(TinyImageInfoStatus::uploadFail);
        // The list is told which item changed by its address and has to find the row itself: the
        // second item, so row 1. Appending must not count as a data change, or the count below
        // would exceed one.
        tasks.refresh(b.get());
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.first().first().toModelIndex().row(), 1);

        const QHash<int, QByteArray> roles = rows.roleNames();
        // Looks a role up by name. QHash::key gives 0 for a name it does not find, and 0 is
        // Qt::DisplayRole, so a renamed role shows up here as a wrong text.
        const auto role = [&](const QByteArray &name) { return roles.key(name); };
        QCOMPARE(rows.data(rows.index(1, 0), role("statusText")).toString(), QStringLiteral("uploadFail"));
        QCOMPARE(rows.data(rows.index(1, 0), role("statusColor")).value<QColor>(), QColor::fromRgba(red));
        // The first item was not touched and must still read as waiting.
        QCOMPARE(rows.data(rows.index(0, 0), role("statusText")).toString(), QStringLiteral("Processing"));
        QCOMPARE(rows.data(rows.index(1, 0), role("fileName")).toString(), QStringLiteral("b.png"));
        QCOMPARE(rows.data(rows.index(1, 0), role("accessibleText")).toString(), QStringLiteral("b.png, upload failed"));
        QCOMPARE(rows.data(rows.index(1, 0), role("qualityText")).toString(), QString());
    }
};

// No window system is needed, as QColor works without a GUI application; the core application
// still supplies the event loop in which QTRY_COMPARE waits.
QTEST_GUILESS_MAIN(TestTaskRow)
#include "tst_task_row.moc"
