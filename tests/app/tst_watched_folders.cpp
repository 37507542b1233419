// SPDX-License-Identifier: GPL-3.0-or-later
#include "CredentialStore.h"
#include "FolderWatchFeed.h"
#include "OutputIndex.h"
#include "PreferenceStore.h"
#include "SettingStore.h"
#include "TestService.h"
#include "TinyImageInfoController.h"
#include "WatchedFolderModel.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <nlohmann/json.hpp>

namespace {

// Drives watched folders end to end: a test writes pictures into a temporary directory, the feed
// notices them, the controller sends them to a local service, and the test reads back task states
// and recorded requests. openWindow() builds that chain. Calling it again within one test stands
// for a restart, because the preference file, output index and key entry stay the same until the
// next init(). Pictures carry a name in their bytes, so an upload is traced by the content sent.
// Tests that expect no further task wait a fixed time before counting.
const QByteArray compressed = TestService::imageLike(QByteArray("compressed-bytes-").repeated(300));
const QString apiKey = QStringLiteral("test-key");

// WriteOnly truncates, so writing to an existing name such as b.png replaces its whole content.
// The file is closed when QFile goes out of scope on return.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Eight bytes of prefix, the name, then 4000 times 'x': picture("whole") is 8 + 5 + 4000 = 4013
// bytes. uploads() ends the name at the first 'x', so a name must not contain that letter.
QByteArray picture(const QString &name)
{
    return "picture:" + name.toUtf8() + QByteArray(4000, 'x');
}

// One window's worth: its settings on the preference file, its controller, its watched folders.
struct Window
{
    // The order of these members matters: each later object is built on an earlier one, and
    // members are destroyed from last to first, so the tester goes before its model and the store
    // goes last.
    std::unique_ptr<SettingStore> store;
    std::unique_ptr<TinyImageInfoController> controller;
    std::unique_ptr<FolderWatchFeed> feed;
    std::unique_ptr<WatchedFolderModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;

    // Sorted base names, so that a comparison does not depend on the order in which tasks were
    // added or finished.
    QStringList tasks(TinyImageInfoStatus status) const
    {
        QStringList files;
        for (int row = 0; row < controller->taskList()->size(); ++row) {
            const auto item = controller->taskList()->at(row);
            if (item->status == status)
                files << QFileInfo(item->file).fileName();
        }
        files.sort();
        return files;
    }
    QString state(int row) const
    {
        return model->data(model->index(row), WatchedFolderModel::StateRole).toString();
    }
};

} // namespace

// Folders watched from the window's model, against real inotify events, the local HTTPS
// service, a real preference file and a real output index.
class TestWatchedFolders : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestService> m_service;
    // Goes up with each init(), which Qt Test runs before every test function and every data row,
    // so no two of them in one process share a key entry.
    int m_serial = 0;
    QString m_keyEntry;

    QString watched() const { return m_dir->filePath(QStringLiteral("watched")); }
    QString outDir() const { return m_dir->filePath(QStringLiteral("out")); }
    QString inWatched(const QString &name) const { return watched() + QLatin1Char('/') + name; }

    // The feed is built but not started: a test that expects a saved list to be taken up calls
    // feed->start() itself. The API key is not set here either; the second window in
    // watchSurvivesARestart() uploads without setting one, so it relies on what the first left
    // under m_keyEntry.
    std::unique_ptr<Window> openWindow()
    {
        auto window = std::make_unique<Window>();
        // The inner lambda captures nothing, so its coroutine needs nothing from the temporary
        // closure after the call has returned.
        window->store = std::make_unique<SettingStore>(
            PreferenceStore::createForFile(m_dir->filePath(QStringLiteral("prefs.json"))), CredentialStore(m_keyEntry),
            [] { return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }(); });
        window->controller = std::make_unique<TinyImageInfoController>(
            *window->store, AppEnvironment::fromValues(m_service->hostPort(), TestService::caFile()));
        // Both windows of a restart test open this same file, which is how the later one can know
        // what the earlier one compressed. It lies beside the watched folder, not in it, so
        // writing it is no news there.
        window->controller->setOutputIndex(std::make_shared<OutputIndex>(m_dir->filePath(QStringLiteral("outputs.sqlite"))));
        window->feed = std::make_unique<FolderWatchFeed>(*window->controller);
        window->model = std::make_unique<WatchedFolderModel>(*window->feed);
        // Checks the model's consistency as it changes, and reports a broken rule as a failure of
        // the running test.
        window->tester = std::make_unique<QAbstractItemModelTester>(window->model.get(),
                                                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
        return window;
    }

    // The shrink requests the service got, by the file their bytes name.
    QStringList uploads() const
    {
        // A picture sent twice is listed twice, so comparing this list also catches repeated
        // uploads.
        QStringList names;
        for (const RecordedRequest &request : m_service->requests()) {
            // For picture("new") the first 'x' is at index 11, so 11 - 8 = 3 bytes are taken from
            // index 8 on: "new".
            if (request.method == "POST")
                names << QString::fromUtf8(request.body.mid(8, request.body.indexOf('x') - 8));
        }
        names.sort();
        return names;
    }

    void watchFromTheModel(Window &window, const QString &folder)
    {
        // Expects an empty list, since the row count has to become exactly 1. Waiting for
        // "watching" makes sure that the files a test writes next meet a watch already in place.
        window.model->watchFolder(QUrl::fromLocalFile(folder));
        QTRY_COMPARE(window.model->rowCount(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(window.state(0), QStringLiteral("watching"), 10000);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkdir(watched()));
        QVERIFY(QDir().mkdir(outDir()));
        m_service = std::make_unique<TestService>();
        QVERIFY(m_service->start());
        TestService *service = m_service.get();
        // Plays both halves of a shrink. A POST gets a record whose url points back at this
        // service; a request with another method, such as the fetch of that url, gets the
        // compressed bytes whatever its path.
        m_service->setHandler([service](const RecordedRequest &request) {
            if (request.method == "POST") {
                nlohmann::ordered_json record;
                record["input"] = {{"size", request.body.size()}, {"type", "image/png"}};
                record["output"] = {{"size", compressed.size()}, {"type", "image/png"},
                                    {"ratio", double(compressed.size()) / double(request.body.size())},
                                    {"url", service->url("/output").toStdString()}};
                return ScriptedResponse::json(201, QByteArray::fromStdString(record.dump()));
            }
            return ScriptedResponse::make(200, compressed, "image/png");
        });
        // With process id 4711 the first test gets quillby-watch-test-4711-1 and the second
        // quillby-watch-test-4711-2. The process id keeps apart test runs that go on at the same
        // time.
        m_keyEntry = QStringLiteral("quillby-watch-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_serial);
    }

    // Each Window is a local of its test, so it is gone by now, even when a failed check returned
    // early. The service and the directory therefore outlive what uses them.
    void cleanup()
    {
        m_service.reset();
        m_dir.reset();
    }

    // A picture written at once and one written in pieces over two seconds each become one
    // task, sent whole; our own outputs landing in the watched folder become none.
    void picturesArriving_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("outputsInWatched");
        QTest::newRow("next to the originals") << "nextToOriginal" << true;
        QTest::newRow("the output folder is the watched one") << "outputFolder" << true;
        QTest::newRow("an output folder elsewhere") << "outputFolder" << false;
    }
    void picturesArriving()
    {
        QFETCH(QString, mode);
        QFETCH(bool, outputsInWatched);
        std::unique_ptr<Window> window = openWindow();
        window->store->setApiKey(apiKey);
        window->store->setText(Settings::outputMode, mode);
        // With outputsInWatched the compressed files land in the very folder being watched, where
        // they could be mistaken for new pictures.
        window->store->setSavePath(outputsInWatched ? watched() : outDir());
        watchFromTheModel(*window, watched());
        const QString placement = window->model->data(window->model->index(0), WatchedFolderModel::PlacementTextRole).toString();
        // The row's own text has to fit the settings: a ".min" name for outputs next to the
        // originals, otherwise the path of the output folder.
        QVERIFY2(mode == QLatin1String("nextToOriginal") ? placement.contains(QStringLiteral(".min"))
                                                         : placement.contains(outputsInWatched ? watched() : outDir()),
                 qPrintable(placement));

        QVERIFY(writeFile(inWatched("whole.png"), picture("whole")));
        // Five pieces, 500 ms apart, the file open all along.
        QFile slow(inWatched("slow.png"));
        QVERIFY(slow.open(QIODevice::WriteOnly));
        const QByteArray slowBytes = picture("slow");
        // The + 1 rounds up so that five pieces are enough: 4012 / 5 = 802, and five times 802
        // would leave 2 bytes for a sixth. With 803 the pieces start at 0, 803, 1606, 2409 and
        // 3212, and the last holds 800 bytes.
        const qsizetype piece = slowBytes.size() / 5 + 1;
        for (qsizetype at = 0; at < slowBytes.size(); at += piece) {
            slow.write(slowBytes.mid(at, piece));
            // Without the flush a piece could stay in QFile's buffer, and the file on disk would
            // not grow step by step.
            slow.flush();
            QTest::qWait(500);
        }
        slow.close();

        QTRY_COMPARE_WITH_TIMEOUT(window->tasks(TinyImageInfoStatus::success), (QStringList{"slow.png", "whole.png"}), 20000);
        QCOMPARE(window->controller->runningTasks(), 0);
        QCOMPARE(uploads(), (QStringList{"slow", "whole"}));
        // The name is already in the first piece, so uploads() would list "slow" for a cut-off
        // upload too. Only comparing the whole body shows that sending waited for the last piece.
        for (const RecordedRequest &request : m_service->requests()) {
            if (request.method == "POST" && request.body.startsWith("picture:slow"))
                QCOMPARE(request.body, slowBytes);
        }
        // Past the time our outputs would have settled in: still the two tasks.
        QTest::qWait(2500);
        // An output taken for a new picture would show here as a third task.
        QCOMPARE(window->controller->taskCount(), 2);
        QCOMPARE(uploads().size(), 2);
    }

    // The list is kept in the preference file: a new window on it watches the folder again and
    // takes up what came or changed meanwhile, once. What it compressed before to where the
    // folder puts it, and our own outputs, make no row; added by hand, they show as skipped.
    void watchSurvivesARestart_data()
    {
        QTest::addColumn<bool>("outputsInWatched");
        QTest::addColumn<QString>("meanwhile"); // what else happened while no window was open
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QStringList>("uploaded");
        QTest::newRow("three done, one new") << false << QString() << QStringList{"new.png"} << QStringList{"new"};
        QTest::newRow("our outputs among the originals")
            << true << QString() << QStringList{"new.png"} << QStringList{"new"};
        // The listed column goes by file name and the uploaded one by content, hence b.png beside
        // "b changed".
        QTest::newRow("one done picture changed")
            << false << "changed" << QStringList{"b.png", "new.png"} << QStringList{"b changed", "new"};
        // Here c.png itself is untouched. The loss of its output alone must bring it back, with
        // the same bytes as before.
        QTest::newRow("one output deleted")
            << false << "outputDeleted" << QStringList{"c.png", "new.png"} << QStringList{"c", "new"};
    }
    void watchSurvivesARestart()
    {
        QFETCH(bool, outputsInWatched);
        QFETCH(QString, meanwhile);
        QFETCH(QStringList, listed);
        QFETCH(QStringList, uploaded);
        const QString outputs = outputsInWatched ? watched() : outDir();
        std::unique_ptr<Window> window = openWindow();
        window->store->setApiKey(apiKey);
        window->store->setText(Settings::outputMode, QStringLiteral("outputFolder"));
        window->store->setSavePath(outputs);
        watchFromTheModel(*window, watched());
        const QStringList done{"a.png", "b.png", "c.png"};
        // chopped(4) drops ".png", so a.png holds picture("a").
        for (const QString &name : done)
            QVERIFY(writeFile(inWatched(name), picture(name.chopped(4))));
        QTRY_COMPARE_WITH_TIMEOUT(window->tasks(TinyImageInfoStatus::success), done, 20000);
        // The output folder is changed afterwards: the watched folder keeps the one it was saved with.
        window->store->setSavePath(m_dir->filePath(QStringLiteral("elsewhere")));
        // Closed before the files below are written, so that they arrive while nothing watches,
        // and before the next openWindow(), so that the two windows do not overlap on the
        // preference file.
        window.reset();

        QVERIFY(writeFile(inWatched("new.png"), picture("new")));
        // picture("b changed") has 4017 bytes where picture("b") had 4009, so the size differs as
        // well as the content.
        if (meanwhile == QLatin1String("changed"))
            QVERIFY(writeFile(inWatched("b.png"), picture("b changed")));
        else if (meanwhile == QLatin1String("outputDeleted"))
            QVERIFY(QFile::remove(outDir() + QStringLiteral("/c.png")));
        // From here on uploads() counts only what the second window sends.
        m_service->clearRequests();
        window = openWindow();
        window->feed->start();
        QTRY_COMPARE(window->model->rowCount(), 1);
        QCOMPARE(window->model->data(window->model->index(0), WatchedFolderModel::FolderRole).toString(), watched());
        QTRY_COMPARE_WITH_TIMEOUT(window->tasks(TinyImageInfoStatus::success), listed, 20000);
        QCOMPARE(uploads(), uploaded);
        // The store now names "elsewhere", so finding new.png in outputs shows that the folder
        // kept its own path. When outputs go to the watched folder, the original already has that
        // name and the check tells nothing.
        QVERIFY(QFile::exists(outputs + QStringLiteral("/new.png")) || outputsInWatched);
        // Past the time the rest of the folder would have been told: still only those rows.
        QTest::qWait(2500);
        QCOMPARE(window->controller->taskCount(), listed.size());
        QCOMPARE(window->tasks(TinyImageInfoStatus::skipped), QStringList());
        QCOMPARE(uploads(), uploaded);

        // Picked by hand, a picture compressed before is listed, as skipped.
        window->store->setSavePath(outputs);
        window->controller->refreshWithFileList({inWatched("a.png")});
        QTRY_COMPARE(window->tasks(TinyImageInfoStatus::skipped), QStringList{"a.png"});
        QCOMPARE(window->controller->taskCount(), listed.size() + 1);
        QCOMPARE(uploads(), uploaded);
    }

    // A watched folder that goes away shows so, and is watched again once it is made again.
    void folderGoneAndBack()
    {
        std::unique_ptr<Window> window = openWindow();
        window->store->setApiKey(apiKey);
        window->store->setSavePath(outDir());
        watchFromTheModel(*window, watched());
        QVERIFY(QDir(watched()).removeRecursively());
        QTRY_COMPARE_WITH_TIMEOUT(window->state(0), QStringLiteral("missing"), 10000);
        QVERIFY(window->model->data(window->model->index(0), WatchedFolderModel::StateTextRole)
                    .toString().contains(QStringLiteral("missing")));

        // This is a new directory under the old path. An inotify watch belongs to the directory it
        // was set on, not to the path, so a fresh one is needed; again.png then proves that it
        // delivers.
        QVERIFY(QDir().mkdir(watched()));
        QTRY_COMPARE_WITH_TIMEOUT(window->state(0), QStringLiteral("watching"), 10000);
        QVERIFY(writeFile(inWatched("again.png"), picture("again")));
        QTRY_COMPARE_WITH_TIMEOUT(window->tasks(TinyImageInfoStatus::success), QStringList{"again.png"}, 20000);
    }

    // Stopped: off the list, in this window and the next, and its new pictures are no news.
    void stopWatching()
    {
        std::unique_ptr<Window> window = openWindow();
        window->store->setApiKey(apiKey);
        window->store->setSavePath(outDir());
        watchFromTheModel(*window, watched());
        window->model->stopWatching(0);
        // Compared without waiting: the row has to be gone by the time stopWatching() returns.
        QCOMPARE(window->model->rowCount(), 0);
        QVERIFY(writeFile(inWatched("unwatched.png"), picture("unwatched")));
        QTest::qWait(2500);
        QCOMPARE(window->controller->taskCount(), 0);
        window.reset();

        window = openWindow();
        window->feed->start();
        // A retrying compare with 0 would pass at once, before start() had a chance to bring the
        // folder back, so the time is spent first.
        QTest::qWait(500);
        QCOMPARE(window->model->rowCount(), 0);
    }

    // What cannot be watched is said, and nothing is saved.
    void refused_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("words");
        QTest::newRow("a file") << "file" << "is not a folder";
        QTest::newRow("no output folder") << "noOutput" << "output path";
        QTest::newRow("twice") << "twice" << "watched already";
    }
    void refused()
    {
        QFETCH(QString, what);
        QFETCH(QString, words);
        std::unique_ptr<Window> window = openWindow();
        window->store->setApiKey(apiKey);
        // For "noOutput" the save path stays unset in a fresh preference file.
        if (what != QLatin1String("noOutput"))
            window->store->setSavePath(outDir());
        QString folder = watched();
        if (what == QLatin1String("file")) {
            folder = inWatched("picture.png");
            QVERIFY(writeFile(folder, picture("picture")));
        } else if (what == QLatin1String("twice")) {
            // The first, successful add puts the folder on the list, so the add below is the
            // repeated one.
            watchFromTheModel(*window, watched());
        }
        // This is 1 for "twice" and 0 otherwise, so the last check holds for both: a refusal
        // neither adds a row nor drops the existing one.
        const int before = window->model->rowCount();
        // Calls the feed directly instead of the model's watchFolder(), because the test needs the
        // result itself; waitFor() runs the event loop until the task is done.
        const FolderWatchFeed::AddResult result = QCoro::waitFor(window->feed->add(folder));
        QVERIFY(result != FolderWatchFeed::AddResult::Added);
        const QString said = WatchedFolderModel::addedText(result, folder);
        QVERIFY2(said.contains(words), qPrintable(said));
        QCOMPARE(window->model->rowCount(), before);
    }
};

// Runs on a QCoreApplication: there is an event loop for the waits, but no display is needed.
QTEST_GUILESS_MAIN(TestWatchedFolders)
#include "tst_watched_folders.moc"
