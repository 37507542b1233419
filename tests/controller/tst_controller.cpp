// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCapture.h"
#include "CredentialStore.h"
#include "EngineChoice.h"
#include "KeepDates.h"
#include "PreferenceStore.h"
#include "Quality.h"
#include "OutputIndex.h"
#include "SettingStore.h"
#include "TestService.h"
#include "TaskPipeline.h"
#include "TinyImageInfoController.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <atomic>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

Q_DECLARE_METATYPE(TestService::DownloadFault)

namespace {

const QByteArray compressed = TestService::imageLike(QByteArray("compressed-bytes-").repeated(300)); // 5100 bytes
const QString apiKey = QStringLiteral("test-key");

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The service's 201 answer for an upload: a record whose output is GET /output on it.
ScriptedResponse created(const TestService &service, const RecordedRequest &request, bool withInput = true)
{
    nlohmann::ordered_json record;
    if (withInput)
        record["input"] = {{"size", request.body.size()}, {"type", "image/png"}};
    record["output"] = {{"size", compressed.size()}, {"type", "image/png"}, {"ratio", 0.5},
                        {"url", service.url("/output").toStdString()}};
    return ScriptedResponse::json(201, QByteArray::fromStdString(record.dump()));
}

// The system's calls with faults: an exchange of names refused with an errno (a file system
// without one, or one failing), no hard links, or, from the nth call on, every call failing and
// the Trash with them, as if the process had been killed at that step.
class FaultyCalls : public FileSystemCalls
{
public:
    int exchangeError = 0;
    int linkError = 0; // for links between names, not an open file's own
    int killAt = -1;
    mutable std::atomic<int> made{0}; // calls so far

    bool killed() const { return killAt >= 0 && made.fetch_add(1) >= killAt; }
    bool reachedTheKill() const { return killAt >= 0 && made.load() > killAt; }

    int create(const char *path, mode_t mode) const override
    {
        return killed() ? dead() : FileSystemCalls::create(path, mode);
    }
    int rename(const char *from, const char *to, unsigned flags) const override
    {
        if (killed())
            return dead();
        if ((flags & RENAME_EXCHANGE) && exchangeError) {
            errno = exchangeError;
            return -1;
        }
        return FileSystemCalls::rename(from, to, flags);
    }
    int link(const char *from, const char *to) const override
    {
        if (killed())
            return dead();
        if (linkError && !QByteArray(from).startsWith("/proc/")) {
            errno = linkError;
            return -1;
        }
        return FileSystemCalls::link(from, to);
    }
    int unlink(const char *path) const override { return killed() ? dead() : FileSystemCalls::unlink(path); }
    int sync(int fd) const override { return killed() ? dead() : FileSystemCalls::sync(fd); }

private:
    static int dead()
    {
        errno = EIO;
        return -1;
    }
};

// The real Trash, refusing the original, or dying with the calls.
class FaultyTrash : public TrashCan
{
public:
    explicit FaultyTrash(const FaultyCalls *calls = nullptr) : m_calls(calls) {}
    Trash::Moved moveToTrash(const QString &path, const QString &recordedAs) const override
    {
        if (!m_calls || m_calls->killed()) {
            Trash::Moved refused;
            refused.error = QStringLiteral("refused by the test");
            return refused;
        }
        return Trash::moveToTrash(path, recordedAs);
    }

private:
    const FaultyCalls *m_calls;
};

// The real Trash, slow to take a file: file work still running when its owner goes away.
class SlowTrash : public TrashCan
{
public:
    Trash::Moved moveToTrash(const QString &path, const QString &recordedAs) const override
    {
        started.store(true);
        QThread::msleep(5000);
        const Trash::Moved moved = Trash::moveToTrash(path, recordedAs);
        finished.store(true);
        return moved;
    }
    mutable std::atomic_bool started{false};
    mutable std::atomic_bool finished{false};
};

} // namespace

// The pipeline end to end against the local HTTPS service: names, statuses, totals.
class TestController : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<SettingStore> m_store;
    std::unique_ptr<TinyImageInfoController> m_controller;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    int m_serial = 0;
    std::optional<ConsoleCapture> m_console;
    const QByteArray m_savedDataHome = qgetenv("XDG_DATA_HOME");

    QString inDir() const { return m_dir->filePath(QStringLiteral("in")); }
    QString outDir() const { return m_dir->filePath(QStringLiteral("out")); }

    // A picked file whose bytes name it, so the service can script per-file answers.
    QString picture(const QString &name)
    {
        const QString path = inDir() + QLatin1Char('/') + name;
        writeFile(path, "picture:" + name.toUtf8() + QByteArray(1000, 'x'));
        return path;
    }

    // 201 with a record whose output url is on this service; "refuse" in the body gives 500,
    // "noinput" leaves the input part out, "gone" makes the download answer 404.
    void scriptService()
    {
        TestService *service = m_service.get();
        m_service->setHandler([service](const RecordedRequest &request) {
            if (request.method == "POST" && request.path() == QLatin1String("/shrink")) {
                if (request.body.contains("refuse"))
                    return ScriptedResponse::make(500, "<html>down</html>", "text/html");
                if (request.body.contains("stall"))
                    return ScriptedResponse::stall();
                nlohmann::ordered_json record;
                if (!request.body.contains("noinput"))
                    record["input"] = {{"size", request.body.size()}, {"type", "image/png"}};
                const QString path = request.body.contains("gone") ? QStringLiteral("/gone") : QStringLiteral("/output");
                record["output"] = {{"size", compressed.size()},
                                    {"type", "image/png"},
                                    {"ratio", double(compressed.size()) / double(request.body.size())},
                                    {"url", service->url(path).toStdString()}};
                return ScriptedResponse::json(201, QByteArray::fromStdString(record.dump()));
            }
            if (request.method == "GET" && request.path() == QLatin1String("/output"))
                return ScriptedResponse::make(200, compressed, "image/png");
            return ScriptedResponse::make(404, "not here");
        });
    }

    void runBatch(const QStringList &files)
    {
        m_controller->refreshWithFileList(files);
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->runningTasks(), 0, 20000);
    }

    // The Trash of a data folder of the test's own; restored in cleanup().
    QString setUpTrash()
    {
        const QString data = m_dir->filePath(QStringLiteral("data"));
        QDir().mkpath(data);
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        return data + QStringLiteral("/Trash");
    }

    QString statusOf(int row) const
    {
        return statusName(m_controller->taskList()->at(row)->status);
    }

    // Files in the output folder that are not outputs: temporary files left behind.
    QStringList leftovers(const QString &folder) const
    {
        return QDir(folder).entryList({QStringLiteral(".quillby-*")}, QDir::Files | QDir::Hidden);
    }

    // Downloads that send half their body, then stall long enough for an end to land.
    void slowDownloads()
    {
        TestService *service = m_service.get();
        m_service->setHandler([service](const RecordedRequest &request) {
            if (request.method == "POST")
                return created(*service, request);
            ScriptedResponse body = ScriptedResponse::make(200, compressed, "image/png");
            body.pieceSize = compressed.size() / 2;
            body.pieceIntervalMs = 2000;
            return body;
        });
    }

    // "Compress with:" for this process: the service alone, or Automatic (the service first,
    // both engines' outputs counting).
    void chooseEngine(const QString &choice)
    {
        m_store->setText(Settings::engine, choice);
    }

    // Twins are paid for once whatever "Compress with:" says, in every output mode.
    void twinCases()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("mode");
        for (const char *engine : {"tinypng", "auto"}) {
            for (const OutputPlacement::Mode mode : OutputPlacement::Modes) {
                if (mode == OutputPlacement::Mode::KeepSubfolders)
                    continue; // the output folder's own case, with no walked folder
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(engine, OutputPlacement::modeName(mode))))
                    << QString::fromLatin1(engine) << int(mode);
            }
        }
    }

    // A controller as a new run of the app has one, on the same settings and index.
    void makeController()
    {
        m_tester.reset();
        m_controller.reset();
        m_controller = std::make_unique<TinyImageInfoController>(
            *m_store, AppEnvironment::fromValues(m_service->hostPort(), TestService::caFile()));
        m_controller->setOutputIndex(std::make_shared<OutputIndex>(m_dir->filePath(QStringLiteral("outputs.sqlite"))));
        // Retries come quickly here; their timing is not under test.
        TinyServiceClient::Limits limits;
        limits.retryDelaysMs = {20, 20, 20};
        m_controller->setServiceLimits(limits);
        m_tester = std::make_unique<QAbstractItemModelTester>(m_controller->taskList(),
                                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    // One output for the picture in its mode's place, and in replace mode the original once
    // in the Trash.
    void verifyOneOutput(OutputPlacement::Mode mode, const QString &file, const QByteArray &original,
                         const QString &trash)
    {
        switch (mode) {
        case OutputPlacement::Mode::OutputFolder:
        case OutputPlacement::Mode::KeepSubfolders:
            QCOMPARE(readFile(outDir() + "/photo.png"), compressed);
            QCOMPARE(QDir(outDir()).entryList(QDir::Files), QStringList{"photo.png"});
            break;
        case OutputPlacement::Mode::NextToOriginal:
            QCOMPARE(readFile(inDir() + "/photo.min.png"), compressed);
            QCOMPARE(QDir(inDir()).entryList(QDir::Files), (QStringList{"photo.min.png", "photo.png"}));
            break;
        case OutputPlacement::Mode::ReplaceOriginals:
            QCOMPARE(readFile(file), compressed);
            QCOMPARE(QDir(inDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"photo.png"});
            QCOMPARE(QDir(trash + "/files").entryList(QDir::Files), QStringList{"photo.png"});
            QCOMPARE(readFile(trash + "/files/photo.png"), original);
            break;
        }
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkdir(inDir()));
        QVERIFY(QDir().mkdir(outDir()));
        m_service = std::make_unique<TestService>();
        QVERIFY(m_service->start());
        scriptService();
        // Its own keyring entry per test, so no test sees another's key.
        m_store = std::make_unique<SettingStore>(
            PreferenceStore::createForFile(m_dir->filePath(QStringLiteral("prefs.json"))),
            CredentialStore(QStringLiteral("quillby-controller-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_serial)),
            // A fresh account's Downloads folder: not made yet.
            [downloads = m_dir->filePath(QStringLiteral("Downloads"))] {
                return [](QString downloads) -> QCoro::Task<std::optional<QString>> { co_return downloads; }(downloads);
            });
        m_store->setApiKey(apiKey);
        m_store->setSavePath(outDir());
        // The service's own behaviour is under test here: no move to this computer.
        m_store->setText(Settings::engine, QStringLiteral("tinypng"));
        makeController();
        m_console.emplace();
    }

    void cleanup()
    {
        qputenv("XDG_DATA_HOME", m_savedDataHome);
        m_console.reset();
        m_tester.reset();
        m_controller.reset();
        m_store.reset();
        m_service.reset();
        m_dir.reset();
    }

    void outputNames_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("free name") << QStringList{} << QStringList{"photo.png"} << QStringList{"photo.png"};
        QTest::newRow("two taken") << QStringList{"photo.png", "photo_1.png"} << QStringList{"photo.png"}
                                   << QStringList{"photo_2.png"};
        QTest::newRow("several dots") << QStringList{"a.b.png"} << QStringList{"a.b.png"} << QStringList{"a_1.png"};
        QTest::newRow("no dot") << QStringList{"README"} << QStringList{"README"} << QStringList{"README_1.README"};
        QTest::newRow("folder in the way") << QStringList{"photo.png/"} << QStringList{"photo.png"}
                                           << QStringList{"photo_1.png"};
    }
    void outputNames()
    {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, picked);
        QFETCH(QStringList, expected);
        for (const QString &name : existing) {
            if (name.endsWith(QLatin1Char('/')))
                QVERIFY(QDir(outDir()).mkdir(name.chopped(1)));
            else
                writeFile(outDir() + QLatin1Char('/') + name, "already here");
        }
        QStringList files;
        for (const QString &name : picked)
            files << picture(name);
        runBatch(files);

        for (int row = 0; row < picked.size(); ++row)
            QCOMPARE(statusOf(row), QStringLiteral("success"));
        for (const QString &name : expected)
            QCOMPARE(readFile(outDir() + QLatin1Char('/') + name), compressed);
        for (const QString &name : existing) {
            if (!name.endsWith(QLatin1Char('/')))
                QCOMPARE(readFile(outDir() + QLatin1Char('/') + name), QByteArray("already here"));
        }
        const QString firstCandidate = outDir() + QLatin1Char('/') + picked.first();
        QVERIFY(m_console->lines().contains(QStringLiteral("try create path ") + firstCandidate + QStringLiteral(" isExist ")
                                   + (existing.isEmpty() ? QStringLiteral("false") : QStringLiteral("true"))));
        QVERIFY(m_console->lines().contains(QStringLiteral("true save File: '") + outDir() + QLatin1Char('/') + expected.last()
                                   + QLatin1Char('\'')));
    }

    // The same file picked twice in one batch is one original: compressed once, the other row
    // waits for it and finds its output, and no twin is made; replacing, the original is
    // replaced once and the Trash holds it once.
    void samePictureTwice_data() { twinCases(); }
    void samePictureTwice()
    {
        QFETCH(QString, engine);
        QFETCH(int, mode);
        chooseEngine(engine);
        const QString trash = setUpTrash();
        const QString file = picture(QStringLiteral("photo.png"));
        const QByteArray original = readFile(file);
        OutputPlacement placement;
        placement.mode = OutputPlacement::Mode(mode);
        m_controller->setPlacementOverride(placement);
        m_service->clearRequests();
        runBatch({file, file});
        QCOMPARE(m_service->requests().size(), 2); // one upload, one download
        QStringList statuses{statusOf(0), statusOf(1)};
        statuses.sort();
        QCOMPARE(statuses, (QStringList{"skipped", "success"}));
        verifyOneOutput(placement.mode, file, original, trash);
    }

    // Two runs at once on the same picture, as the window and quillby-cli on one folder: they
    // share the index, so the one that comes second waits for the first's output and pays for
    // nothing, whatever the engine and the output mode.
    void samePictureInTwoRunsAtOnce_data() { twinCases(); }
    void samePictureInTwoRunsAtOnce()
    {
        QFETCH(QString, engine);
        QFETCH(int, mode);
        chooseEngine(engine);
        const QString trash = setUpTrash();
        const QString file = picture(QStringLiteral("photo.png"));
        const QByteArray original = readFile(file);
        OutputPlacement placement;
        placement.mode = OutputPlacement::Mode(mode);
        m_controller->setPlacementOverride(placement);
        // The other run: its own controller and its own connection to the same index file.
        TinyImageInfoController other(*m_store, AppEnvironment::fromValues(m_service->hostPort(), TestService::caFile()));
        other.setOutputIndex(std::make_shared<OutputIndex>(m_dir->filePath(QStringLiteral("outputs.sqlite"))));
        other.setPlacementOverride(placement);
        slowDownloads();
        m_service->clearRequests();

        m_controller->refreshWithFileList({file});
        // The first run has paid for its upload and is downloading when the other starts.
        QTRY_VERIFY_WITH_TIMEOUT(m_service->requests().size() == 2, 10000);
        other.refreshWithFileList({file});
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->runningTasks() + other.runningTasks(), 0, 20000);

        QCOMPARE(m_service->requests().size(), 2); // one upload, one download
        QCOMPARE(statusOf(0), QStringLiteral("success"));
        QCOMPARE(statusName(other.taskList()->at(0)->status), QStringLiteral("skipped"));
        QCOMPARE(other.taskList()->at(0)->outputPath, m_controller->taskList()->at(0)->outputPath);
        verifyOneOutput(placement.mode, file, original, trash);
    }

    // The run that waits for another's twin stops when told, while the other goes on; a lock
    // file that cannot be had (here a folder of its name) leaves each run its own twins, and
    // every picture is still compressed.
    void waitingForAnotherRun_data()
    {
        QTest::addColumn<bool>("lockFileUsable");
        QTest::newRow("stopped while waiting") << true;
        QTest::newRow("no lock file to share") << false;
    }
    void waitingForAnotherRun()
    {
        QFETCH(bool, lockFileUsable);
        if (!lockFileUsable)
            QVERIFY(QDir().mkdir(m_dir->filePath(QStringLiteral("twins.lock"))));
        const QString file = picture(QStringLiteral("photo.png"));
        TinyImageInfoController other(*m_store, AppEnvironment::fromValues(m_service->hostPort(), TestService::caFile()));
        other.setOutputIndex(std::make_shared<OutputIndex>(m_dir->filePath(QStringLiteral("outputs.sqlite"))));
        slowDownloads();
        m_service->clearRequests();

        m_controller->refreshWithFileList({file});
        QTRY_VERIFY_WITH_TIMEOUT(m_service->requests().size() == 2, 10000);
        other.refreshWithFileList({file});
        if (lockFileUsable) {
            QTest::qWait(2 * TwinRegistry::SharedPollMs);
            other.stop();
            QTRY_COMPARE_WITH_TIMEOUT(other.runningTasks(), 0, 10000);
            QCOMPARE(statusName(other.taskList()->at(0)->status), QStringLiteral("cancelled"));
            // It ended while the first still held the picture: its wait, not the first's end.
            QCOMPARE(m_controller->runningTasks(), 1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->runningTasks() + other.runningTasks(), 0, 20000);
        QCOMPARE(statusOf(0), QStringLiteral("success"));
        if (lockFileUsable)
            QCOMPARE(m_service->requests().size(), 2);
        else
            QVERIFY(QStringList({"success", "skipped"}).contains(statusName(other.taskList()->at(0)->status)));
    }

    // More tasks than may read ahead of the network, with twins among them and few transfers
    // at once: places ahead go in list order, so none waits for a turn a later task holds.
    void batchLongerThanTheReadAhead_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("tinypng") << QStringLiteral("tinypng");
        QTest::newRow("automatic") << QStringLiteral("auto");
    }
    void batchLongerThanTheReadAhead()
    {
        QFETCH(QString, engine);
        chooseEngine(engine);
        m_controller->setParallelTransfers(2);
        QStringList files;
        const QString twin = picture(QStringLiteral("twin.png"));
        for (int i = 0; i < 2 * TaskPipeline::ReadAhead + 10; ++i)
            files << (i % 3 == 0 ? twin : picture(QStringLiteral("p%1.png").arg(i)));
        m_service->clearRequests();

        runBatch(files);

        int succeeded = 0;
        int skipped = 0;
        for (int row = 0; row < files.size(); ++row) {
            succeeded += statusOf(row) == QLatin1String("success");
            skipped += statusOf(row) == QLatin1String("skipped");
        }
        const int twins = int(files.count(twin));
        QCOMPARE(succeeded, files.size() - twins + 1);
        QCOMPARE(skipped, twins - 1);
        QCOMPARE(m_service->requests().size(), 2 * succeeded);
    }

    void outputFolderIsSourceFolder()
    {
        const QString file = picture(QStringLiteral("photo.png"));
        const QByteArray original = readFile(file);
        m_store->setSavePath(inDir());
        runBatch({file});
        QCOMPARE(readFile(file), original);
        QCOMPARE(readFile(inDir() + "/photo_1.png"), compressed);
    }

    void batchesAndTotals()
    {
        QSignalSpy countSpy(m_controller.get(), &TinyImageInfoController::taskCountChanged);
        runBatch({picture("a.png"), picture("refuse.png"), picture("noinput.png")});
        QCOMPARE(m_controller->taskCount(), 3);
        runBatch({picture("gone.png"), picture("b.png")});
        QCOMPARE(m_controller->taskCount(), 5);
        QCOMPARE(countSpy.count(), 2);

        const QStringList names{"a.png", "refuse.png", "noinput.png", "gone.png", "b.png"};
        for (int row = 0; row < names.size(); ++row)
            QCOMPARE(m_controller->taskList()->at(row)->fileName, names.at(row)); // order added, not finished

        QCOMPARE(statusOf(1), QStringLiteral("uploadFail"));
        QCOMPARE(statusOf(2), QStringLiteral("success")); // no input part: nothing to count
        QCOMPARE(statusOf(3), QStringLiteral("downloadFail"));
        QVERIFY(!QFileInfo::exists(outDir() + "/gone.png")); // no name is taken before the output is whole

        const auto saved = [&](int row) {
            const qint64 input = QFileInfo(m_controller->taskList()->at(row)->file).size();
            return double(input - compressed.size()) / 1024.0;
        };
        QCOMPARE(m_controller->savedSize(), saved(0) + saved(4));
        QCOMPARE(m_controller->taskList()->at(0)->savedKB, saved(0));
        const double ratio = double(compressed.size()) / double(QFileInfo(m_controller->taskList()->at(0)->file).size());
        QCOMPARE(m_controller->taskList()->at(0)->savedPercent(), std::optional<double>((1.0 - ratio) * 100.0));
        QCOMPARE(m_console->lines().filter(QStringLiteral("false save File: '") + outDir() + "/.quillby-").size(), 1);
        QCOMPARE(QDir(outDir()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.png", "b.png", "noinput.png"}));
    }

    void emptyApiKey()
    {
        m_store->setApiKey(QString());
        runBatch({picture("a.png")});
        QCOMPARE(statusOf(0), QStringLiteral("uploadFail"));
        QVERIFY(m_service->requests().isEmpty());
    }

    void outputFolderUnusable_data()
    {
        QTest::addColumn<QString>("savePath");
        QTest::addColumn<bool>("triedCreate");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("missing parent") << QStringLiteral("missing/parent/out") << true;
        QTest::newRow("missing parent, named as the default") << QStringLiteral("missing/quillbyOutput") << true;
        QTest::newRow("a file, not a folder") << QStringLiteral("plain-file") << true;
    }
    void outputFolderUnusable()
    {
        QFETCH(QString, savePath);
        QFETCH(bool, triedCreate);
        writeFile(m_dir->filePath("plain-file"), "x");
        m_store->setSavePath(savePath.isEmpty() ? savePath : m_dir->filePath(savePath));
        runBatch({picture("a.png")});
        QCOMPARE(statusOf(0), QStringLiteral("downloadFail"));
        QCOMPARE(m_console->lines().contains(QStringLiteral("no directory try create")), triedCreate);
        QCOMPARE(m_controller->savedSize(), 0.0);
    }

    void missingOutputFolderIsCreated()
    {
        const QString folder = outDir() + "/new";
        m_store->setSavePath(folder);
        runBatch({picture("a.png")});
        QCOMPARE(readFile(folder + "/a.png"), compressed);
        QVERIFY(m_console->lines().contains(QStringLiteral("no directory try create")));
    }

    // The first picture on a fresh account, which has no Downloads folder yet: the default
    // output folder is ours, so it is made with its parents (a chosen one is not, above).
    void defaultOutputFolderIsMadeWithItsParents()
    {
        m_store->setSavePath(QString());
        QCoro::waitFor(m_store->initDefaultSavePath());
        const QString folder = m_dir->filePath(QStringLiteral("Downloads/quillbyOutput"));
        QCOMPARE(QCoro::waitFor(m_store->getSavePath()), std::optional<QString>(folder));
        m_controller->refreshWithFileList({picture("a.png")});
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->runningTasks(), 0, 20000);
        QCOMPARE(statusOf(0), QStringLiteral("success"));
        QCOMPARE(readFile(folder + "/a.png"), compressed);
    }

    // Paths that cannot be read as an image end their own task with the reason, without
    // hanging or filling memory; the good file beside them succeeds.
    void unreadableFilesFail_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing" << "File not found";
        QTest::newRow("folder") << "folder" << "Not a regular file";
        QTest::newRow("FIFO") << "fifo" << "Not a regular file";
        QTest::newRow("link to /dev/zero") << "devzero" << "Not a regular file";
        QTest::newRow("dangling link") << "dangling" << "File not found";
        QTest::newRow("looping link") << "loop" << "Too many levels of symbolic links";
        QTest::newRow("over 500 MiB") << "oversize" << "File too large (over 500 MiB)";
        QTest::newRow("no read permission") << "unreadable" << "Permission denied";
    }

    void unreadableFilesFail()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString path = inDir() + "/bad.png";
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == "devzero") {
            QVERIFY(QFile::link("/dev/zero", path));
        } else if (kind == "dangling") {
            QVERIFY(QFile::link(inDir() + "/nowhere.png", path));
        } else if (kind == "loop") {
            QVERIFY(QFile::link(path, path));
        } else if (kind == "oversize") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(qint64(501) * 1024 * 1024)); // sparse: no disk used
        } else if (kind == "unreadable") {
            writeFile(path, "picture");
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            QFile probe(path);
            if (probe.open(QIODevice::ReadOnly))
                QSKIP("running as root: a file without read permission can still be read");
        }

        // What the failed count said each time it was told: a file that fails at once may do
        // so before it is listed, and the count must still come to hold it.
        QList<int> toldFailed;
        connect(m_controller.get(), &TinyImageInfoController::failedTasksChanged, this,
                [this, &toldFailed] { toldFailed << m_controller->failedTasks(); });
        runBatch({path, picture("good.png")});

        const auto bad = m_controller->taskList()->at(0);
        QCOMPARE(bad->status, TinyImageInfoStatus::uploadFail);
        QCOMPARE(bad->failureReason, reason);
        QVERIFY(!toldFailed.isEmpty());
        QCOMPARE(toldFailed.last(), 1);
        QCOMPARE(statusOf(1), QStringLiteral("success"));
        QVERIFY(std::any_of(m_console->lines().begin(), m_console->lines().end(), [](const QString &line) {
            return line.startsWith("compress task error cannot read ") && line.contains("bad.png");
        }));
        // Only the good file reached the service.
        QCOMPARE(m_service->requests().size(), 2);
    }

    // A file gone before it is read fails where its task was bound: on this computer when that
    // is where it would have been compressed (nothing was to be uploaded), at the upload when
    // the service would have had it.
    void unreadableFailsWhereItWasBound_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<QString>("status");
        QTest::newRow("TinyPNG") << "tinypng" << true << "balanced" << "uploadFail";
        QTest::newRow("this computer") << "local" << true << "balanced" << "compressFail";
        QTest::newRow("Automatic, with a key") << "auto" << true << "balanced" << "uploadFail";
        QTest::newRow("Automatic, no key") << "auto" << false << "balanced" << "compressFail";
        QTest::newRow("Automatic, lossless") << "auto" << true << "lossless" << "compressFail";
    }

    void unreadableFailsWhereItWasBound()
    {
        QFETCH(QString, engine);
        QFETCH(bool, withKey);
        QFETCH(QString, quality);
        QFETCH(QString, status);
        chooseEngine(engine);
        m_store->setText(Settings::quality, quality);
        if (!withKey)
            m_store->setApiKey(QString());
        const QString gone = picture(QStringLiteral("gone.png"));
        QVERIFY(QFile::remove(gone));

        runBatch({gone});

        const auto item = m_controller->taskList()->at(0);
        QCOMPARE(statusName(item->status), status);
        QCOMPARE(item->failureReason, QStringLiteral("File not found"));
        QVERIFY(item->retryCanHelp());
        QVERIFY(m_service->requests().isEmpty());
    }

    // However many tasks a batch has, the service never sees more than the set number of
    // connections, and every task still completes.
    void parallelTransfersCapConnections()
    {
        m_controller->setParallelTransfers(3);
        TestService *service = m_service.get();
        m_service->setHandler([service](const RecordedRequest &request) {
            if (request.method == "POST") {
                ScriptedResponse answer = created(*service, request);
                answer.delayMs = 30; // keeps several uploads in flight together
                return answer;
            }
            return ScriptedResponse::make(200, compressed, "image/png");
        });
        QStringList files;
        for (int i = 0; i < 24; ++i)
            files << picture(QStringLiteral("p%1.png").arg(i));
        m_service->resetPeakConnections();

        runBatch(files);

        for (int row = 0; row < files.size(); ++row)
            QCOMPARE(statusOf(row), QStringLiteral("success"));
        QCOMPARE(m_service->requests().size(), 2 * files.size());
        QVERIFY2(m_service->peakConnections() <= 3, qPrintable(QString::number(m_service->peakConnections())));
        QVERIFY2(m_service->peakConnections() >= 2, qPrintable(QString::number(m_service->peakConnections())));
        // Connections are kept and reused, not made per request.
        QVERIFY2(m_service->acceptedConnections() < files.size(),
                 qPrintable(QString::number(m_service->acceptedConnections())));
    }

    // Automatic (the default) against a service that takes at most `limit` uploads at once
    // and answers 503 above: every row succeeds within its retries, the service's limit gets
    // used, and the 503s stay few because each halves the parallelism.
    void automaticUnderServiceLimit_data()
    {
        QTest::addColumn<int>("limit");
        QTest::newRow("6 at once") << 6;
        QTest::newRow("12 at once") << 12;
    }

    void automaticUnderServiceLimit()
    {
        QFETCH(int, limit);
        QCOMPARE(m_controller->parallelTransfers(), ParallelTransfers::Automatic);
        m_service->useTinyLikeScript(apiKey, compressed, "image/png", 200);
        m_service->setMaxConcurrentShrinks(limit);
        // As the service's answer time is to a second's, these are to the app's own delays.
        TinyServiceClient::Limits limits;
        limits.retryDelaysMs = {200, 400, 800};
        m_controller->setServiceLimits(limits);
        QStringList files;
        for (int i = 0; i < 80; ++i)
            files << picture(QStringLiteral("p%1.png").arg(i));

        m_controller->refreshWithFileList(files);
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->runningTasks(), 0, 60000);

        for (int row = 0; row < files.size(); ++row)
            QVERIFY2(statusOf(row) == QStringLiteral("success"),
                     qPrintable(files[row] + QStringLiteral(": ") + m_controller->taskList()->at(row)->failureReason));
        QVERIFY2(m_service->peakConcurrentShrinks() <= limit, "the service lets no more through");
        // It found the service's limit rather than staying at its start.
        QVERIFY2(m_service->peakConcurrentShrinks() >= limit - 1,
                 qPrintable(QStringLiteral("peak %1").arg(m_service->peakConcurrentShrinks())));
        // A fixed 32 would meet hundreds here; halving keeps them to a few per overshoot.
        QVERIFY2(m_service->rejectedShrinks() <= files.size() / 4,
                 qPrintable(QStringLiteral("%1 answers 503").arg(m_service->rejectedShrinks())));
        QVERIFY(m_controller->transfersAllowedNow() <= limit + 2);
    }

    // A refused key or a used-up month stops the batch: no upload starts after the answer,
    // the waiting tasks end with the same reason, and the console says why once.
    void accountErrorStopsUploads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::newRow("401 key refused") << 401 << "API key refused";
        QTest::newRow("429 monthly limit") << 429 << "Monthly limit reached";
    }

    void accountErrorStopsUploads()
    {
        QFETCH(int, status);
        QFETCH(QString, reason);
        m_controller->setParallelTransfers(2);
        m_service->setHandler([status](const RecordedRequest &) {
            return ScriptedResponse::json(status, R"({"error":"Refused","message":"No."})");
        });
        QSignalSpy stopped(m_controller.get(), &TinyImageInfoController::uploadsStopped);
        QStringList files;
        for (int i = 0; i < 8; ++i)
            files << picture(QStringLiteral("k%1.png").arg(i));

        runBatch(files);

        QVERIFY2(m_service->requests().size() <= 2, qPrintable(QString::number(m_service->requests().size())));
        for (int row = 0; row < files.size(); ++row) {
            QCOMPARE(m_controller->taskList()->at(row)->status, TinyImageInfoStatus::uploadFail);
            QCOMPARE(m_controller->taskList()->at(row)->failureReason, reason);
        }
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(stopped.first().first().value<ServiceFailure::Kind>(),
                 status == 401 ? ServiceFailure::Kind::KeyRefused : ServiceFailure::Kind::MonthlyLimit);
        QCOMPARE(m_console->lines().filter(QStringLiteral("stopping uploads")).size(), 1);

        // A new batch tries again: the key may have been fixed meanwhile.
        scriptService();
        runBatch({picture("after.png")});
        QCOMPARE(statusOf(files.size()), QStringLiteral("success"));
    }

    // A service that takes the upload and never answers fails that task after the idle
    // limit (and its retries); the rest of the batch finishes.
    void stalledUploadFailsAlone()
    {
        TinyServiceClient::Limits limits;
        limits.idleTimeoutS = 1;
        limits.retryDelaysMs = {20};
        m_controller->setServiceLimits(limits);

        runBatch({picture("a.png"), picture("stall.png"), picture("b.png")});

        QCOMPARE(statusOf(0), QStringLiteral("success"));
        QCOMPARE(statusOf(2), QStringLiteral("success"));
        const auto stalled = m_controller->taskList()->at(1);
        QCOMPARE(stalled->status, TinyImageInfoStatus::uploadFail);
        QVERIFY2(stalled->failureReason.startsWith(QStringLiteral("No connection: ")),
                 qPrintable(stalled->failureReason));
        // Two tries of the stalled upload, one of each other request.
        const QList<RecordedRequest> requests = m_service->requests();
        QCOMPARE(std::count_if(requests.begin(), requests.end(),
                               [](const RecordedRequest &r) { return r.body.contains("stall"); }),
                 2);
    }

    // Stop mid-batch: finished outputs stay whole, nothing partial is left, the rest is
    // cancelled; the cancelled rows can be run again.
    void stopMidBatch()
    {
        m_controller->setParallelTransfers(2);
        TestService *service = m_service.get();
        m_service->setHandler([service](const RecordedRequest &request) {
            if (request.method == "POST") {
                ScriptedResponse answer = created(*service, request);
                answer.delayMs = 150;
                return answer;
            }
            // Slow enough that a stop lands mid-body.
            ScriptedResponse body = ScriptedResponse::make(200, compressed, "image/png");
            body.pieceSize = 512;
            body.pieceIntervalMs = 20;
            return body;
        });
        QStringList files;
        for (int i = 0; i < 8; ++i)
            files << picture(QStringLiteral("s%1.png").arg(i));
        m_controller->refreshWithFileList(files);
        QTRY_VERIFY_WITH_TIMEOUT(m_controller->taskList()->at(0)->status == TinyImageInfoStatus::success, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_controller->taskList()->at(2)->status == TinyImageInfoStatus::downloading, 20000);

        m_controller->stop();
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->runningTasks(), 0, 20000);

        int succeeded = 0;
        int cancelled = 0;
        for (int row = 0; row < files.size(); ++row) {
            const auto item = m_controller->taskList()->at(row);
            succeeded += item->status == TinyImageInfoStatus::success;
            cancelled += item->status == TinyImageInfoStatus::cancelled;
        }
        QVERIFY(succeeded >= 1);
        QVERIFY(cancelled >= 5);
        QCOMPARE(succeeded + cancelled, files.size());
        QCOMPARE(m_controller->taskList()->at(files.size() - 1)->status, TinyImageInfoStatus::cancelled);
        // Only whole outputs remain, one per success.
        const QFileInfoList outputs = QDir(outDir()).entryInfoList(QDir::Files);
        QCOMPARE(outputs.size(), succeeded);
        for (const QFileInfo &output : outputs)
            QCOMPARE(readFile(output.filePath()), compressed);

        // Run again, the cancelled rows finish in their own rows.
        scriptService();
        m_controller->retryFailed();
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->runningTasks(), 0, 20000);
        for (int row = 0; row < files.size(); ++row)
            QCOMPARE(statusOf(row), QStringLiteral("success"));
        QCOMPARE(m_controller->taskCount(), files.size());
    }

    // However a batch ends mid-download, only whole outputs are under output names and no
    // temporary file stays.
    void endMidDownload_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("stop") << "stop";
        QTest::newRow("controller destroyed") << "destroyed";
    }

    void endMidDownload()
    {
        QFETCH(QString, how);
        slowDownloads();
        QStringList files;
        for (int i = 0; i < 4; ++i)
            files << picture(QStringLiteral("e%1.png").arg(i));
        m_controller->refreshWithFileList(files);
        // Every download has its first half on disk.
        const auto halfWritten = [&] {
            const QStringList parts = leftovers(outDir());
            return parts.size() == files.size() && std::all_of(parts.begin(), parts.end(), [&](const QString &part) {
                       return QFileInfo(outDir() + "/" + part).size() > 0;
                   });
        };
        QTRY_VERIFY_WITH_TIMEOUT(halfWritten(), 20000);

        if (how == "stop") {
            m_controller->stop();
            QTRY_COMPARE_WITH_TIMEOUT(m_controller->runningTasks(), 0, 20000);
            for (int row = 0; row < files.size(); ++row)
                QCOMPARE(m_controller->taskList()->at(row)->status, TinyImageInfoStatus::cancelled);
        } else {
            m_tester.reset();
            m_controller.reset(); // drains its pipelines: nothing resumes on a freed controller
        }
        QCOMPARE(leftovers(outDir()), QStringList());
        QCOMPARE(QDir(outDir()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    // A download that is not the image announced fails its task after the retries, in either
    // mode: the original as it was, in its place; nothing in the output folder, temporary
    // files included; nothing in the Trash; the reason on the row.
    void downloadNotTheImage_data()
    {
        using Fault = TestService::DownloadFault;
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("replace");
        QTest::addColumn<QString>("reason");
        const QList<std::tuple<const char *, Fault, QString>> faults{
            {"empty body", Fault::EmptyBody, "The service sent no image: 0 bytes"},
            {"short body", Fault::ShortBody, "The service sent 2550 of 5100 bytes"},
            {"long body", Fault::LongBody, "The service sent 5200 bytes, not the 5100 it announced"},
            {"HTML page", Fault::HtmlPage, "The service sent no image: text/html"},
            {"wrong type", Fault::WrongType, "The service sent no image: application/octet-stream"},
            {"wrong signature", Fault::WrongSignature, "The service sent no image: the bytes are not a PNG"},
            {"http output url", Fault::PlainHttpUrl, "The service gave an output address that is not https"},
        };
        for (const auto &[name, fault, reason] : faults) {
            QTest::addRow("%s, output folder", name) << fault << false << reason;
            QTest::addRow("%s, replace", name) << fault << true << reason;
        }
    }

    void downloadNotTheImage()
    {
        QFETCH(TestService::DownloadFault, fault);
        QFETCH(bool, replace);
        QFETCH(QString, reason);
        const QString trash = setUpTrash();
        m_service->useTinyLikeScript(apiKey, compressed, "image/png");
        m_service->setDownloadFault(fault);
        if (replace) {
            OutputPlacement placement;
            placement.mode = OutputPlacement::Mode::ReplaceOriginals;
            m_controller->setPlacementOverride(placement);
        }
        const QString file = picture("photo.png");
        const QByteArray original = readFile(file);
        QSignalSpy batches(m_controller.get(), &TinyImageInfoController::batchFinished);

        runBatch({file});

        const auto item = m_controller->taskList()->at(0);
        QCOMPARE(item->status, TinyImageInfoStatus::downloadFail);
        QCOMPARE(item->failureReason, reason);
        QCOMPARE(readFile(file), original);
        const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        QCOMPARE(QDir(inDir()).entryList(everything), QStringList{"photo.png"});
        QCOMPARE(QDir(outDir()).entryList(everything), QStringList());
        QCOMPARE(QDir(trash + "/files").entryList(everything), QStringList());
        // An http url is never asked; any other answer is tried again as a 5xx is.
        const int downloads = fault == TestService::DownloadFault::PlainHttpUrl ? 0 : 4;
        QCOMPARE(m_service->requests().size(), 1 + downloads);
        QCOMPARE(item->tries, 1 + downloads);
        QCOMPARE(batches.size(), 1);
        QCOMPARE(batches.first().first().value<BatchSummary>().failed, 1);
    }

    // The download writes into the temporary file it made, through its descriptor, and that
    // file gets the output's name: a link put at the temporary's name meanwhile leads nowhere
    // the bytes go.
    void downloadWritesTheFileItMade()
    {
        m_service->useTinyLikeScript(apiKey, compressed, "image/png");
        const QString victim = m_dir->filePath("victim.txt");
        writeFile(victim, "not to be written");
        const QString out = outDir();
        const QString aside = m_dir->filePath("aside");
        m_service->setHeadHandler([=](const RecordedRequest &head) -> std::optional<ScriptedResponse> {
            if (head.method != "GET")
                return std::nullopt;
            for (const QString &name : QDir(out).entryList({".quillby-*"}, QDir::Files | QDir::Hidden)) {
                QFile::rename(out + '/' + name, aside);
                QFile::link(victim, out + '/' + name);
            }
            return std::nullopt;
        });

        runBatch({picture("photo.png")});

        QCOMPARE(statusOf(0), QStringLiteral("success"));
        QVERIFY(QFileInfo::exists(aside)); // the swap took place
        QCOMPARE(readFile(victim), QByteArray("not to be written"));
        const QString output = out + "/photo.png";
        QCOMPARE(m_controller->taskList()->at(0)->outputPath, output);
        QVERIFY(!QFileInfo(output).isSymLink());
        QCOMPARE(readFile(output), compressed);
    }

    // A name taken while the download runs: the output goes to the next free name and the
    // other file stays as it is.
    void nameTakenDuringTheDownload()
    {
        const QString mine = outDir() + "/photo.png";
        TestService *service = m_service.get();
        m_service->setHandler([service, mine](const RecordedRequest &request) {
            if (request.method == "POST")
                return created(*service, request);
            writeFile(mine, "saved by someone else meanwhile");
            return ScriptedResponse::make(200, compressed, "image/png");
        });
        runBatch({picture("photo.png")});
        QCOMPARE(readFile(mine), QByteArray("saved by someone else meanwhile"));
        QCOMPARE(readFile(outDir() + "/photo_1.png"), compressed);
        QCOMPARE(m_controller->taskList()->at(0)->outputPath, outDir() + "/photo_1.png");
        QCOMPARE(leftovers(outDir()), QStringList());
    }

    // Adding the same files again finishes the job: only what has no intact output yet is
    // sent; an output the user deleted or changed is made again; forced, nothing is skipped.
    void resume()
    {
        QStringList files;
        for (int i = 0; i < 4; ++i)
            files << picture(QStringLiteral("r%1.png").arg(i));
        runBatch(files.mid(0, 2));
        QCOMPARE(QDir(outDir()).entryList(QDir::Files), (QStringList{"r0.png", "r1.png"}));
        m_service->clearRequests();

        runBatch(files);
        const auto uploads = [&] {
            QStringList sent;
            for (const RecordedRequest &request : m_service->requests()) {
                if (request.method == "POST")
                    sent << QString::fromUtf8(request.body.mid(8, 6)); // "picture:<name>"
            }
            sent.sort();
            return sent;
        };
        QCOMPARE(uploads(), (QStringList{"r2.png", "r3.png"}));
        for (int row : {2, 3}) {
            const auto item = m_controller->taskList()->at(row);
            QCOMPARE(item->status, TinyImageInfoStatus::skipped);
            QCOMPARE(item->outputPath.isEmpty(), false);
            QCOMPARE(item->outputPath, outDir() + QStringLiteral("/r%1.png").arg(row - 2));
        }
        // No second copies.
        QCOMPARE(QDir(outDir()).entryList(QDir::Files), (QStringList{"r0.png", "r1.png", "r2.png", "r3.png"}));

        // One output deleted, one changed: both are made again.
        QVERIFY(QFile::remove(outDir() + "/r0.png"));
        writeFile(outDir() + "/r1.png", "edited by the user");
        m_service->clearRequests();
        runBatch(files.mid(0, 3));
        QCOMPARE(uploads(), (QStringList{"r0.png", "r1.png"}));
        QCOMPARE(readFile(outDir() + "/r0.png"), compressed);
        QCOMPARE(readFile(outDir() + "/r1.png"), QByteArray("edited by the user"));
        QCOMPARE(readFile(outDir() + "/r1_1.png"), compressed);

        // Options that shape the output are part of what is remembered.
        OutputPlacement beside;
        beside.mode = OutputPlacement::Mode::NextToOriginal;
        m_controller->setPlacementOverride(beside);
        m_service->clearRequests();
        runBatch({files.at(2)});
        QCOMPARE(uploads(), QStringList{"r2.png"});
        QCOMPARE(readFile(inDir() + "/r2.min.png"), compressed);
        m_controller->setPlacementOverride(std::nullopt);

        // "Compress again" on a skipped row, and a controller that never skips.
        m_service->clearRequests();
        runBatch({files.at(3)});
        const int skippedRow = m_controller->taskList()->size() - 1;
        QCOMPARE(m_controller->taskList()->at(skippedRow)->status, TinyImageInfoStatus::skipped);
        m_controller->compressAgain(skippedRow);
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->runningTasks(), 0, 20000);
        QCOMPARE(m_controller->taskList()->at(skippedRow)->status, TinyImageInfoStatus::success);
        QCOMPARE(m_controller->taskList()->at(skippedRow)->outputPath, outDir() + "/r3_1.png");
        m_controller->setAlwaysCompress(true);
        runBatch({files.at(3)});
        QCOMPARE(uploads(), (QStringList{"r3.png", "r3.png"}));
        QCOMPARE(leftovers(outDir()), QStringList());
    }

    // The original gives way to its output: the original is in the Trash (restorable from any
    // file manager), the output under its name with its mode and time. Running it again costs
    // nothing.
    void replaceOriginals()
    {
        const QString trash = setUpTrash();
        const QString file = picture("photo.png");
        const QByteArray original = readFile(file);
        QVERIFY(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
        const QDateTime mtime = QDateTime::currentDateTime().addDays(-3);
        {
            QFile touch(file);
            QVERIFY(touch.open(QIODevice::ReadWrite));
            QVERIFY(touch.setFileTime(mtime, QFileDevice::FileModificationTime));
        }
        const QFile::Permissions permissions = QFileInfo(file).permissions();
        OutputPlacement replace;
        replace.mode = OutputPlacement::Mode::ReplaceOriginals;
        m_controller->setPlacementOverride(replace);

        runBatch({file});

        QCOMPARE(m_controller->taskList()->at(0)->status, TinyImageInfoStatus::success);
        QCOMPARE(m_controller->taskList()->at(0)->outputPath, file);
        QCOMPARE(readFile(file), compressed);
        QCOMPARE(QFileInfo(file).permissions(), permissions);
        QCOMPARE(QFileInfo(file).lastModified().toSecsSinceEpoch(), mtime.toSecsSinceEpoch());
        QCOMPARE(readFile(trash + "/files/photo.png"), original);
        const QByteArray info = readFile(trash + "/info/photo.png.trashinfo");
        QVERIFY2(info.contains("Path=" + QUrl::toPercentEncoding(file, "/")), info.constData());
        QCOMPARE(leftovers(inDir()), QStringList());

        m_service->clearRequests();
        runBatch({file});
        QCOMPARE(m_controller->taskList()->at(1)->status, TinyImageInfoStatus::skipped);
        QCOMPARE(m_service->requests().size(), 0);
    }

    // "Keep file dates": the output's modified time is its original's in every mode; off, it is
    // when the output was made.
    void fileDates_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("keep");
        for (const OutputPlacement::Mode mode : OutputPlacement::Modes) {
            for (const bool keep : {true, false})
                QTest::addRow("%s, %s", qPrintable(OutputPlacement::modeName(mode)), keep ? "kept" : "not kept")
                    << int(mode) << keep;
        }
    }
    void fileDates()
    {
        QFETCH(int, mode);
        QFETCH(bool, keep);
        setUpTrash();
        const QString file = picture("photo.png");
        const QDateTime old = QDateTime::currentDateTime().addDays(-3);
        {
            QFile touch(file);
            QVERIFY(touch.open(QIODevice::ReadWrite));
            QVERIFY(touch.setFileTime(old, QFileDevice::FileModificationTime));
        }
        m_store->set(Settings::keepDates, keep);
        OutputPlacement placement;
        placement.mode = OutputPlacement::Mode(mode);
        m_controller->setPlacementOverride(placement);

        runBatch({file});

        QCOMPARE(statusOf(0), QStringLiteral("success"));
        const QDateTime made = QFileInfo(m_controller->taskList()->at(0)->outputPath).lastModified();
        if (keep)
            QCOMPARE(made.toMSecsSinceEpoch(), old.toMSecsSinceEpoch());
        else
            QVERIFY2(made > old.addDays(2), qPrintable(made.toString(Qt::ISODate)));
    }

    // A failure at any step of the swap leaves the original where it was; never is it lost
    // with no output beside it. Without a usable Trash nothing is even uploaded.
    void replaceFailsSafely_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("no usable Trash") << "no-trash";
        QTest::newRow("the exchange of names fails") << "exchange";
        QTest::newRow("the Trash refuses the original once the output has its name") << "move";
    }

    void replaceFailsSafely()
    {
        QFETCH(QString, failure);
        const QString trash = setUpTrash();
        FaultyCalls calls;
        FaultyTrash refusing;
        if (failure == "no-trash") {
            // The data folder is a file: no Trash can be made there.
            writeFile(m_dir->filePath("data-is-a-file"), "x");
            qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath("data-is-a-file")));
        } else if (failure == "exchange") {
            calls.exchangeError = EIO;
            m_controller->setFileSystemCalls(&calls);
        } else {
            m_controller->setTrash(&refusing);
        }
        const QString file = picture("photo.png");
        const QByteArray original = readFile(file);
        OutputPlacement replace;
        replace.mode = OutputPlacement::Mode::ReplaceOriginals;
        m_controller->setPlacementOverride(replace);
        m_service->clearRequests();

        runBatch({file});

        const auto item = m_controller->taskList()->at(0);
        QCOMPARE(item->status, TinyImageInfoStatus::downloadFail);
        QVERIFY(!item->failureReason.isEmpty());
        if (failure == "no-trash") {
            QVERIFY2(item->failureReason.startsWith("Cannot move the original to the Trash"), qPrintable(item->failureReason));
            QCOMPARE(m_service->requests().size(), 0);
        }
        QCOMPARE(readFile(file), original);
        QCOMPARE(QDir(inDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"photo.png"});
        QVERIFY(!QFileInfo::exists(trash + "/files/photo.png"));
        QVERIFY(!QFileInfo::exists(trash + "/info/photo.png.trashinfo"));
    }

    // Where the file system cannot exchange two names, the original keeps a second name while
    // the output takes the first; with no hard links either, it moves aside a moment first.
    void replaceWithoutAnExchange_data()
    {
        QTest::addColumn<bool>("hardLinks");
        QTest::newRow("hard links") << true;
        QTest::newRow("no hard links") << false;
    }
    void replaceWithoutAnExchange()
    {
        QFETCH(bool, hardLinks);
        const QString trash = setUpTrash();
        FaultyCalls calls;
        calls.exchangeError = EINVAL;
        if (!hardLinks)
            calls.linkError = EPERM;
        m_controller->setFileSystemCalls(&calls);
        const QString file = picture("photo.png");
        const QByteArray original = readFile(file);
        OutputPlacement replace;
        replace.mode = OutputPlacement::Mode::ReplaceOriginals;
        m_controller->setPlacementOverride(replace);

        runBatch({file});

        QCOMPARE(statusOf(0), QStringLiteral("success"));
        QCOMPARE(readFile(file), compressed);
        QCOMPARE(readFile(trash + "/files/photo.png"), original);
        QCOMPARE(QDir(inDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"photo.png"});
    }

    // A run killed at any step of replacing leaves the original or its output under its name,
    // never neither; the next run finishes or undoes what was half done, and every picture is
    // found: the output under its name, the original once in the Trash, nothing left over. The
    // same for an output converted to another type, which takes a name of its own.
    void replaceKilledAtEachStep_data()
    {
        QTest::addColumn<bool>("converted");
        QTest::newRow("the original's own name") << false;
        QTest::newRow("converted to WebP") << true;
    }
    void replaceKilledAtEachStep()
    {
        QFETCH(bool, converted);
        const QString trash = setUpTrash();
        const QByteArray webp = TestService::imageLike(QByteArray(28, ' ') + "converted to image/webp", "image/webp");
        if (converted) {
            TestService *service = m_service.get();
            m_service->setHandler([service, webp](const RecordedRequest &request) {
                if (request.path() == QLatin1String("/shrink"))
                    return created(*service, request);
                return ScriptedResponse::make(200, webp, "image/webp");
            });
        }
        const QByteArray output = converted ? webp : compressed;
        const QString outputName = converted ? QStringLiteral("photo.webp") : QStringLiteral("photo.png");
        OutputPlacement replace;
        replace.mode = OutputPlacement::Mode::ReplaceOriginals;
        OutputOptions options;
        if (converted)
            options.convert = OutputOptions::Convert::WebP;
        int steps = 0;
        for (int kill = 0;; ++kill) {
            QVERIFY2(kill < 50, "the replacement never ends");
            QDir(trash).removeRecursively();
            makeController();
            QFile::remove(m_dir->filePath(QStringLiteral("outputs.sqlite")));
            const QString file = picture(QStringLiteral("photo.png"));
            const QString made = inDir() + QLatin1Char('/') + outputName;
            const QByteArray original = readFile(file);
            FaultyCalls calls;
            calls.killAt = kill;
            FaultyTrash dying(&calls);
            m_controller->setFileSystemCalls(&calls);
            m_controller->setTrash(&dying);
            m_controller->setPlacementOverride(replace);
            m_controller->setOptionsOverride(options);
            runBatch({file});
            if (!calls.reachedTheKill()) {
                QCOMPARE(statusOf(0), QStringLiteral("success"));
                break;
            }
            ++steps;
            const QString where = QStringLiteral("killed at call %1").arg(kill);
            QVERIFY2(readFile(file) == original || readFile(made) == output, qPrintable(where));

            // The next run, with nothing failing, on whatever is there now.
            makeController();
            m_controller->setPlacementOverride(replace);
            m_controller->setOptionsOverride(options);
            runBatch({QFileInfo::exists(file) ? file : made});
            QVERIFY2(statusOf(0) == QLatin1String("success") || statusOf(0) == QLatin1String("skipped"),
                     qPrintable(where + QStringLiteral(": ") + statusOf(0)));
            QCOMPARE(readFile(made), output);
            QCOMPARE(QDir(trash + "/files").entryList(QDir::Files | QDir::Hidden), QStringList{"photo.png"});
            QCOMPARE(readFile(trash + "/files/photo.png"), original);
            QCOMPARE(QDir(inDir()).entryList(QDir::Files | QDir::Hidden), QStringList{outputName});
            QFile::remove(made);
        }
        QVERIFY2(steps >= 5, qPrintable(QStringLiteral("only %1 steps").arg(steps)));
    }

    // Replacing keeps what the original's name had: its owner and group (where this process
    // may give them), mode, ACLs and extended attributes (where the file system keeps them).
    void replaceKeepsOwnershipAndAttributes()
    {
        setUpTrash();
        const QString file = picture("photo.png");
        const QByteArray path = QFile::encodeName(file);
        if (::setxattr(path.constData(), "user.quillby.note", "kept", 4, 0) != 0)
            QSKIP("no extended attributes on this file system");
        // user::rw-, user:1234:r--, group::r--, mask::r--, other::---
        QByteArray acl;
        const auto entry = [&acl](quint16 tag, quint16 permissions, quint32 id) {
            acl.append(reinterpret_cast<const char *>(&tag), 2);
            acl.append(reinterpret_cast<const char *>(&permissions), 2);
            acl.append(reinterpret_cast<const char *>(&id), 4);
        };
        const quint32 version = 2;
        acl.append(reinterpret_cast<const char *>(&version), 4);
        entry(0x01, 6, quint32(-1));
        entry(0x02, 4, 1234);
        entry(0x04, 4, quint32(-1));
        entry(0x10, 4, quint32(-1));
        entry(0x20, 0, quint32(-1));
        const bool withAcl = ::setxattr(path.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0) == 0;
        const bool asRoot = ::geteuid() == 0;
        if (asRoot)
            QCOMPARE(::chown(path.constData(), 4242, 4343), 0);
        struct stat before {};
        QCOMPARE(::stat(path.constData(), &before), 0);
        const auto attribute = [](const QByteArray &at, const char *name) {
            QByteArray value(256, Qt::Uninitialized);
            const ssize_t got = ::getxattr(at.constData(), name, value.data(), size_t(value.size()));
            return got < 0 ? QByteArray("<none>") : value.left(int(got));
        };
        const QByteArray aclBefore = attribute(path, "system.posix_acl_access");
        OutputPlacement replace;
        replace.mode = OutputPlacement::Mode::ReplaceOriginals;
        m_controller->setPlacementOverride(replace);

        runBatch({file});

        QCOMPARE(statusOf(0), QStringLiteral("success"));
        QCOMPARE(readFile(file), compressed);
        struct stat after {};
        QCOMPARE(::stat(path.constData(), &after), 0);
        QVERIFY(after.st_ino != before.st_ino);
        QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
        if (asRoot) {
            QCOMPARE(after.st_uid, uid_t(4242));
            QCOMPARE(after.st_gid, gid_t(4343));
        }
        QCOMPARE(attribute(path, "user.quillby.note"), QByteArray("kept"));
        if (withAcl)
            QCOMPARE(attribute(path, "system.posix_acl_access"), aclBefore);
    }

    // Each original gets its own output, however often its bytes were compressed before;
    // twins in one batch cost one compression, and a second run costs nothing.
    void everyOriginalGetsItsOwnOutput_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("outputs"); // relative to the test folder, in row order
        for (const char *engine : {"tinypng", "auto"}) {
            const QString name = QString::fromLatin1(engine);
            QTest::addRow("%s, output folder", engine) << name << int(OutputPlacement::Mode::OutputFolder)
                                                      << QStringList{"out/same.png", "out/same_1.png"};
            QTest::addRow("%s, beside the original", engine) << name << int(OutputPlacement::Mode::NextToOriginal)
                                                            << QStringList{"in/a/same.min.png", "in/b/same.min.png"};
            QTest::addRow("%s, replacing", engine) << name << int(OutputPlacement::Mode::ReplaceOriginals)
                                                  << QStringList{"in/a/same.png", "in/b/same.png"};
        }
    }

    void everyOriginalGetsItsOwnOutput()
    {
        QFETCH(QString, engine);
        QFETCH(int, mode);
        QFETCH(QStringList, outputs);
        chooseEngine(engine);
        const QString trash = setUpTrash();
        QVERIFY(QDir().mkpath(inDir() + "/a") && QDir().mkpath(inDir() + "/b"));
        const QByteArray bytes = "picture:same" + QByteArray(1000, 'x');
        const QStringList files{inDir() + "/a/same.png", inDir() + "/b/same.png"};
        for (const QString &file : files)
            writeFile(file, bytes);
        OutputPlacement placement;
        placement.mode = OutputPlacement::Mode(mode);
        m_controller->setPlacementOverride(placement);
        m_service->clearRequests();

        runBatch(files);
        QCOMPARE(m_service->requests().size(), 2); // one upload, one download
        QStringList made;
        for (int row = 0; row < 2; ++row) {
            const auto item = m_controller->taskList()->at(row);
            QCOMPARE(statusOf(row), QStringLiteral("success"));
            QCOMPARE(readFile(item->outputPath), compressed);
            made << QDir(m_dir->path()).relativeFilePath(item->outputPath);
        }
        made.sort(); // which twin waits for the other is not under test
        QCOMPARE(made, outputs);
        // One was compressed, its twin copied.
        QCOMPARE(m_controller->taskList()->at(0)->copiedFrom.isEmpty() + m_controller->taskList()->at(1)->copiedFrom.isEmpty(), 1);
        if (placement.mode == OutputPlacement::Mode::ReplaceOriginals)
            QCOMPARE(QDir(trash + "/files").entryList(QDir::Files).size(), 2);

        m_service->clearRequests();
        runBatch(files);
        QCOMPARE(m_service->requests().size(), 0);
        QCOMPARE(statusOf(2), QStringLiteral("skipped"));
        QCOMPARE(statusOf(3), QStringLiteral("skipped"));
        if (placement.mode == OutputPlacement::Mode::OutputFolder)
            QCOMPARE(QDir(outDir()).entryList(QDir::Files), (QStringList{"same.png", "same_1.png"}));
    }

    // The output folder changed in the sheet while a task downloads: the output goes where the
    // task began to put it, and the index says so; the next run, to the new folder, copies it
    // there rather than taking the old folder's output for one in the new.
    void folderChangedMidTask()
    {
        slowDownloads();
        const QString file = picture("photo.png");
        const QString other = m_dir->filePath("other");
        QVERIFY(QDir().mkdir(other));
        m_controller->refreshWithFileList({file});
        const auto item = m_controller->taskList()->at(0);
        QTRY_VERIFY_WITH_TIMEOUT(item->received > 0, 20000); // writing into its temporary file
        m_store->setSavePath(other);
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->runningTasks(), 0, 20000);
        QCOMPARE(statusOf(0), QStringLiteral("success"));
        QCOMPARE(item->outputPath, outDir() + "/photo.png");
        QCOMPARE(QDir(other).entryList(QDir::Files | QDir::Hidden), QStringList());

        scriptService();
        m_service->clearRequests();
        runBatch({file});
        QCOMPARE(statusOf(1), QStringLiteral("success"));
        QCOMPARE(m_controller->taskList()->at(1)->outputPath, other + "/photo.png");
        QCOMPARE(m_controller->taskList()->at(1)->copiedFrom, outDir() + "/photo.png");
        QCOMPARE(readFile(other + "/photo.png"), compressed);
        QCOMPARE(m_service->requests().size(), 0);
    }

    // A picture this computer cannot make smaller is kept as it is, and recorded so for its
    // options and engine only: the same again is skipped; other options, another quality or
    // another engine compress it.
    void keptOriginalCountsForItsOwnOptions_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("convert");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<bool>("skipped");
        QTest::newRow("the same again") << "local" << "keep" << "balanced" << true;
        QTest::newRow("converted to WebP") << "local" << "webp" << "balanced" << false;
        QTest::newRow("another quality") << "local" << "keep" << "lossless" << false;
        QTest::newRow("another engine") << "tinypng" << "keep" << "balanced" << false;
    }
    void keptOriginalCountsForItsOwnOptions()
    {
        QFETCH(QString, engine);
        QFETCH(QString, convert);
        QFETCH(QString, quality);
        QFETCH(bool, skipped);
        // 1×1, one bit: as small as a PNG gets.
        const QByteArray tiny = QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000001000000010100000000376ef9240000"
                                                    "000a4944415478da6360000000020001e527defc0000000049454e44ae426082");
        const QString file = inDir() + "/tiny.png";
        writeFile(file, tiny);
        chooseEngine(QStringLiteral("local"));
        runBatch({file});
        const auto first = m_controller->taskList()->at(0);
        QCOMPARE(first->status, TinyImageInfoStatus::success);
        QVERIFY(first->keptOriginal);
        QCOMPARE(readFile(first->outputPath), tiny);

        chooseEngine(engine);
        m_store->setText(Settings::convert, convert);
        m_store->setText(Settings::quality, quality);
        m_service->clearRequests();
        runBatch({file});
        QCOMPARE(statusOf(1), skipped ? QStringLiteral("skipped") : QStringLiteral("success"));
        QCOMPARE(m_service->requests().size(), engine == QLatin1String("tinypng") ? 2 : 0);
        if (convert == QLatin1String("webp"))
            QCOMPARE(readFile(m_controller->taskList()->at(1)->outputPath).mid(8, 4), QByteArray("WEBP"));
    }

    // Another output folder is another place: the output is copied there, not skipped.
    void secondOutputFolderGetsACopy()
    {
        const QString file = picture("photo.png");
        runBatch({file});
        QCOMPARE(statusOf(0), QStringLiteral("success"));
        const QString other = m_dir->filePath("other");
        QVERIFY(QDir().mkdir(other));
        OutputPlacement elsewhere;
        elsewhere.folder = other;
        m_controller->setPlacementOverride(elsewhere);
        m_service->clearRequests();

        runBatch({file});

        QCOMPARE(m_service->requests().size(), 0);
        const auto item = m_controller->taskList()->at(1);
        QCOMPARE(statusOf(1), QStringLiteral("success"));
        QCOMPARE(item->outputPath, other + "/photo.png");
        QCOMPARE(item->copiedFrom, outDir() + "/photo.png");
        QCOMPARE(readFile(other + "/photo.png"), compressed);
        QVERIFY(leftovers(other).isEmpty());
    }

    // Replacing through links: the file a link points to is replaced and the link stays a
    // link; the Trash is the one of the real location, whose info names the real path.
    void replaceThroughLinks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a link to a file") << "file-link";
        QTest::newRow("a folder reached through a link") << "folder-link";
    }

    void replaceThroughLinks()
    {
        QFETCH(QString, kind);
        const QString trash = setUpTrash();
        const QString real = picture("photo.png");
        const QByteArray original = readFile(real);
        QString picked;
        if (kind == "file-link") {
            picked = m_dir->filePath("link.png");
            QVERIFY(QFile::link(real, picked));
        } else {
            QVERIFY(QFile::link(inDir(), m_dir->filePath("through")));
            picked = m_dir->filePath("through/photo.png");
        }
        OutputPlacement replace;
        replace.mode = OutputPlacement::Mode::ReplaceOriginals;
        m_controller->setPlacementOverride(replace);

        runBatch({picked});

        QCOMPARE(statusOf(0), QStringLiteral("success"));
        QCOMPARE(readFile(real), compressed);
        QCOMPARE(readFile(trash + "/files/photo.png"), original);
        if (kind == "file-link") {
            QVERIFY(QFileInfo(picked).isSymLink());
            QCOMPARE(QFileInfo(picked).symLinkTarget(), real);
        }
        const QByteArray info = readFile(trash + "/info/photo.png.trashinfo");
        const QByteArray realPath = QUrl::toPercentEncoding(QFileInfo(real).canonicalFilePath(), "/");
        QVERIFY2(info.contains("Path=" + realPath + "\n"), info.constData());
        QCOMPARE(QDir(inDir()).entryList(QDir::Files | QDir::Hidden), QStringList{"photo.png"});
    }

    // The controller goes away while a file step still runs: it waits for it, however long,
    // and nothing resumes on freed memory.
    void destructionWaitsForFileWork()
    {
        setUpTrash();
        SlowTrash slow;
        m_controller->setTrash(&slow);
        OutputPlacement replace;
        replace.mode = OutputPlacement::Mode::ReplaceOriginals;
        m_controller->setPlacementOverride(replace);
        m_controller->refreshWithFileList({picture("photo.png")});
        QTRY_VERIFY_WITH_TIMEOUT(slow.started.load(), 20000);

        m_tester.reset();
        m_controller.reset();

        QVERIFY(slow.finished.load());
        QCOMPARE(OutputFile::syncPool().activeThreadCount(), 0);
        QCOMPARE(readFile(inDir() + "/photo.png"), compressed);
    }

    // A converted output takes the ending of the type that came back, in every placement,
    // replacing ones included; names are never taken from an existing file.
    void convertedNames_data()
    {
        QTest::addColumn<QString>("convert");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("existing"); // in the output's folder
        QTest::addColumn<QString>("expected"); // relative to the test folder
        const int flat = int(OutputPlacement::Mode::OutputFolder);
        QTest::newRow("kept type") << "keep" << flat << "photo.png" << "" << "out/photo.png";
        QTest::newRow("webp") << "webp" << flat << "photo.png" << "" << "out/photo.webp";
        QTest::newRow("jpeg") << "jpeg" << flat << "photo.png" << "" << "out/photo.jpg";
        QTest::newRow("jpeg keeps .jpeg") << "jpeg" << flat << "photo.jpeg" << "" << "out/photo.jpeg";
        QTest::newRow("png from webp") << "png" << flat << "photo.webp" << "" << "out/photo.png";
        QTest::newRow("smallest") << "smallest" << flat << "photo.png" << "" << "out/photo.avif";
        QTest::newRow("no dot") << "webp" << flat << "README" << "" << "out/README.webp";
        QTest::newRow("name taken") << "webp" << flat << "photo.png" << "photo.webp" << "out/photo_1.webp";
        QTest::newRow("beside the original") << "avif" << int(OutputPlacement::Mode::NextToOriginal) << "photo.png"
                                             << "" << "in/photo.min.avif";
        QTest::newRow("sub-folders kept") << "webp" << int(OutputPlacement::Mode::KeepSubfolders) << "photo.png" << ""
                                          << "out/photo.webp";
        QTest::newRow("replacing") << "webp" << int(OutputPlacement::Mode::ReplaceOriginals) << "photo.png" << ""
                                   << "in/photo.webp";
    }

    void convertedNames()
    {
        QFETCH(QString, convert);
        QFETCH(int, mode);
        QFETCH(QString, picked);
        QFETCH(QString, existing);
        QFETCH(QString, expected);
        setUpTrash();
        TestService *service = m_service.get();
        m_service->setHandler([service](const RecordedRequest &request) {
            if (request.path() == QLatin1String("/shrink"))
                return created(*service, request);
            if (request.method == "GET")
                return ScriptedResponse::make(200, compressed, "image/png");
            // The options: the first type asked for comes back.
            const auto body = nlohmann::json::parse(request.body.toStdString());
            const std::string type = body["convert"]["type"][0];
            const QByteArray converted = QByteArray(28, ' ') + "converted to " + QByteArray::fromStdString(type);
            return ScriptedResponse::make(200, TestService::imageLike(converted, QByteArray::fromStdString(type)),
                                          QByteArray::fromStdString(type))
                .withHeader("Image-Width", "640")
                .withHeader("Image-Height", "480");
        });
        OutputPlacement placement;
        placement.mode = OutputPlacement::Mode(mode);
        m_controller->setPlacementOverride(placement);
        OutputOptions options;
        QString why;
        options.convert = *OutputOptions::parseConvert(convert, &why);
        m_controller->setOptionsOverride(options);
        const QString file = picture(picked);
        if (!existing.isEmpty())
            writeFile(QFileInfo(m_dir->filePath(expected)).absolutePath() + "/" + existing, "someone else's");

        runBatch({file});

        const auto item = m_controller->taskList()->at(0);
        QCOMPARE(statusOf(0), QStringLiteral("success"));
        QCOMPARE(item->outputPath, m_dir->filePath(expected));
        if (!existing.isEmpty())
            QCOMPARE(readFile(QFileInfo(m_dir->filePath(expected)).absolutePath() + "/" + existing),
                     QByteArray("someone else's"));
        if (convert == "keep") {
            QCOMPARE(readFile(item->outputPath), compressed);
            return;
        }
        QVERIFY(readFile(item->outputPath).contains("converted to image/"));
        QCOMPARE(item->outputWidth, std::optional<qint64>(640));
        QCOMPARE(item->outputBytes, std::optional<qint64>(QFileInfo(item->outputPath).size()));
        QCOMPARE(QFileInfo::exists(file), mode != int(OutputPlacement::Mode::ReplaceOriginals));
    }

    // Every task that ends is told once, with its kind of ending; the batch is told once, when
    // its last task has ended, with the counts and bytes. Both come whatever the row refreshes
    // do, which are throttled to a frame.
    void eventsOfAMixedBatch()
    {
        runBatch({picture("earlier.png")});
        QVERIFY(QFile::copy(outDir() + "/earlier.png", inDir() + "/ours.png"));
        struct Expected
        {
            QString file;
            TinyImageInfoStatus status;
            ServiceFailure::Kind service;
            TaskOutcome::LocalFailure local;
        };
        const QList<Expected> table{
            {inDir() + "/ours.png", TinyImageInfoStatus::skipped, ServiceFailure::Kind::None, TaskOutcome::LocalFailure::None},
            {picture("fine.png"), TinyImageInfoStatus::success, ServiceFailure::Kind::None, TaskOutcome::LocalFailure::None},
            {picture("refuse.png"), TinyImageInfoStatus::uploadFail, ServiceFailure::Kind::ServiceError,
             TaskOutcome::LocalFailure::None},
            {inDir() + "/missing.png", TinyImageInfoStatus::uploadFail, ServiceFailure::Kind::None,
             TaskOutcome::LocalFailure::Unreadable},
            {picture("gone.png"), TinyImageInfoStatus::downloadFail, ServiceFailure::Kind::Rejected,
             TaskOutcome::LocalFailure::None},
            {picture("stall.png"), TinyImageInfoStatus::cancelled, ServiceFailure::Kind::Cancelled,
             TaskOutcome::LocalFailure::None},
        };
        QStringList files;
        for (const Expected &row : table)
            files << row.file;
        QSignalSpy finished(m_controller.get(), &TinyImageInfoController::taskFinished);
        QSignalSpy batches(m_controller.get(), &TinyImageInfoController::batchFinished);
        int outcomesAtBatchEnd = -1;
        connect(m_controller.get(), &TinyImageInfoController::batchFinished, this,
                [&] { outcomesAtBatchEnd = int(finished.count()); });

        m_controller->refreshWithFileList(files);
        // Everything but the stalled upload ends by itself; Stop ends that one.
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() == table.size() - 1, 20000);
        QCOMPARE(batches.count(), 0);
        m_controller->stop();
        QTRY_COMPARE_WITH_TIMEOUT(batches.count(), 1, 20000);
        QCOMPARE(outcomesAtBatchEnd, table.size());
        QCOMPARE(finished.count(), table.size());

        for (const Expected &row : table) {
            const auto found = std::find_if(finished.begin(), finished.end(), [&](const QList<QVariant> &signal) {
                return signal.first().value<TaskOutcome>().input == row.file;
            });
            QVERIFY2(found != finished.end(), qPrintable(row.file));
            const TaskOutcome outcome = found->first().value<TaskOutcome>();
            QCOMPARE(outcome.status, row.status);
            QCOMPARE(outcome.serviceFailure, row.service);
            QCOMPARE(outcome.localFailure, row.local);
            QCOMPARE(outcome.reason.isEmpty(), row.status == TinyImageInfoStatus::success);
            if (row.status == TinyImageInfoStatus::success) {
                QCOMPARE(outcome.output, outDir() + "/fine.png");
                QCOMPARE(outcome.outputSize, std::optional<qint64>(compressed.size()));
                QCOMPARE(outcome.tries, 2);
            }
            if (row.service == ServiceFailure::Kind::ServiceError)
                QCOMPARE(outcome.tries, 4);
        }
        const BatchSummary summary = batches.first().first().value<BatchSummary>();
        QCOMPARE(summary.succeeded, 1);
        QCOMPARE(summary.skipped, 1);
        QCOMPARE(summary.failed, 3);
        QCOMPARE(summary.cancelled, 1);
        QCOMPARE(summary.bytesIn, QFileInfo(inDir() + "/fine.png").size());
        QCOMPARE(summary.bytesOut, qint64(compressed.size()));
        QVERIFY(summary.elapsedMs >= 0);
    }

    // A failed row runs again in place: the count of rows stays, the saving counts once.
    void retryKeepsRowsAndTotals()
    {
        runBatch({picture("a.png"), picture("refuse-b.png"), picture("refuse-c.png")});
        QCOMPARE(statusOf(1), QStringLiteral("uploadFail"));
        QCOMPARE(m_controller->taskList()->at(1)->failureReason, QStringLiteral("Service error 500 after 4 tries"));
        QCOMPARE(m_controller->failedTasks(), 2);
        const double savedBefore = m_controller->savedSize();

        m_service->setHandler([](const RecordedRequest &) { return ScriptedResponse::make(404); });
        m_controller->retryTask(0); // a success is not run again
        scriptService();
        TestService *service = m_service.get();
        m_service->setHandler([service](const RecordedRequest &request) {
            if (request.method == "POST") {
                return created(*service, request);
            }
            return ScriptedResponse::make(200, compressed, "image/png");
        });
        m_controller->retryTask(1);
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->runningTasks(), 0, 20000);
        QCOMPARE(statusOf(1), QStringLiteral("success"));
        QCOMPARE(m_controller->taskList()->at(1)->failureReason, QString());
        QCOMPARE(m_controller->taskCount(), 3);
        QCOMPARE(m_controller->savedSize(), savedBefore + m_controller->taskList()->at(1)->savedKB);
        QCOMPARE(m_controller->failedTasks(), 1);

        m_controller->retryFailed();
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->runningTasks(), 0, 20000);
        QCOMPARE(m_controller->failedTasks(), 0);
        QCOMPARE(m_controller->savedSize(), savedBefore + m_controller->taskList()->at(1)->savedKB
                                                 + m_controller->taskList()->at(2)->savedKB);
    }

    // Clearing drops ended rows only; the count follows the rows.
    void clearFinished()
    {
        runBatch({picture("a.png"), picture("refuse.png")});
        m_controller->setParallelTransfers(1);
        m_controller->refreshWithFileList({picture("stall.png"), picture("waiting.png")});
        QTRY_COMPARE(m_controller->taskList()->at(2)->status, TinyImageInfoStatus::uploading);

        m_controller->clearFinished();

        QCOMPARE(m_controller->taskList()->size(), 2);
        QCOMPARE(m_controller->taskCount(), 2);
        QCOMPARE(m_controller->taskList()->at(0)->fileName, QStringLiteral("stall.png"));
        QCOMPARE(m_controller->taskList()->at(1)->fileName, QStringLiteral("waiting.png"));
        m_controller->stop();
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->runningTasks(), 0, 20000);
        QCOMPARE(m_controller->taskList()->at(1)->status, TinyImageInfoStatus::cancelled);
    }

    // The month's count from the answers is shown and kept for the next start.
    void compressionCountIsKept()
    {
        TestService *service = m_service.get();
        m_service->setHandler([service](const RecordedRequest &request) {
            if (request.method == "POST") {
                return created(*service, request, false).withHeader("Compression-Count", "412");
            }
            return ScriptedResponse::make(200, compressed, "image/png");
        });
        QSignalSpy changed(m_controller.get(), &TinyImageInfoController::compressionCountChanged);
        QCOMPARE(m_controller->compressionCount(), qint64(-1));

        runBatch({picture("a.png")});

        QCOMPARE(m_controller->compressionCount(), qint64(412));
        QCOMPARE(changed.count(), 1);
        TinyImageInfoController next(*m_store, AppEnvironment::fromValues(m_service->hostPort(), TestService::caFile()));
        QTRY_COMPARE(next.compressionCount(), qint64(412));
    }

    // A count that changes with every answer is kept as the batch ends, at its last value,
    // however seldom it is written meanwhile.
    void lastCompressionCountIsKept()
    {
        TestService *service = m_service.get();
        auto answered = std::make_shared<int>(0);
        m_service->setHandler([service, answered](const RecordedRequest &request) {
            if (request.method == "POST") {
                const QByteArray count = QByteArray::number(100 + ++*answered);
                return created(*service, request, false).withHeader("Compression-Count", count);
            }
            return ScriptedResponse::make(200, compressed, "image/png");
        });
        QStringList files;
        for (int i = 0; i < 6; ++i)
            files << picture(QStringLiteral("count%1.png").arg(i));

        runBatch(files);

        QCOMPARE(m_controller->compressionCount(), qint64(106));
        QCOMPARE(QCoro::waitFor(m_store->stored(Settings::compressionCount)), std::optional<qint64>(106));
    }

    // An output of ours picked again is not sent: it ends as skipped, with no request. A
    // damaged index is replaced and the batch goes on.
    void alreadyCompressedIsSkipped_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("index in order") << false;
        QTest::newRow("damaged index") << true;
    }

    void alreadyCompressedIsSkipped()
    {
        QFETCH(bool, damaged);
        const QString indexPath = m_dir->filePath(QStringLiteral("outputs-%1.sqlite").arg(damaged));
        if (damaged)
            writeFile(indexPath, QByteArray("not a database, just bytes ").repeated(100));
        m_controller->setOutputIndex(std::make_shared<OutputIndex>(indexPath));

        runBatch({picture("a.png")});
        QCOMPARE(statusOf(0), QStringLiteral("success"));
        QCOMPARE(m_console->lines().filter(QStringLiteral("output index damaged")).size(), damaged ? 1 : 0);
        m_service->clearRequests();

        // The output itself, from elsewhere, and a file with other bytes.
        QVERIFY(QFile::copy(outDir() + "/a.png", inDir() + "/again.png"));
        runBatch({inDir() + "/again.png", picture("other.png")});

        const auto again = m_controller->taskList()->at(1);
        QCOMPARE(again->status, TinyImageInfoStatus::skipped);
        QCOMPARE(again->outputPath, QString()); // the output of someone's run, not one we know
        QCOMPARE(statusOf(2), QStringLiteral("success"));
        const QList<RecordedRequest> requests = m_service->requests();
        QCOMPARE(requests.size(), 2); // the other file's upload and download only
        QVERIFY(!requests.first().body.startsWith(compressed.left(20)));
    }

    // An index that cannot be used: every file is compressed all the same, and the controller
    // says once, with the cause as a kind, that this run remembers nothing.
    void unusableIndexIsToldOnce()
    {
        const QString blocker = m_dir->filePath(QStringLiteral("plain-file"));
        writeFile(blocker, QByteArray("not a folder"));
        m_controller->setOutputIndex(std::make_shared<OutputIndex>(blocker + QStringLiteral("/outputs.sqlite")));
        QSignalSpy told(m_controller.get(), &TinyImageInfoController::resumeUnavailable);

        runBatch({picture("a.png"), picture("b.png")});
        QCOMPARE(statusOf(0), QStringLiteral("success"));
        QCOMPARE(statusOf(1), QStringLiteral("success"));
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first().value<OutputIndex::Trouble>().kind, OutputIndex::Trouble::Kind::Failed);
        QCOMPARE(m_console->lines().filter(QStringLiteral("resume is off for this run")).size(), 1);
    }

    // Each way a task can fail leaves its reason on the row, in plain words.
    void reasonOnTheRow_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // a trailing "*": the start of the reason
        QTest::newRow("refused connection") << "refused" << "No connection: *";
        QTest::newRow("output folder cannot be made") << "folder" << "Cannot create the output folder *";
        QTest::newRow("download cut off") << "cut" << "Download cut off";
        QTest::newRow("415") << "415" << "Not a supported image";
        QTest::newRow("5xx after retries") << "500" << "Service error 500 after 4 tries";
    }

    void reasonOnTheRow()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        if (kind == "refused") {
            // A port nothing listens on.
            m_tester.reset();
            m_controller = std::make_unique<TinyImageInfoController>(
                *m_store, AppEnvironment::fromValues(QStringLiteral("127.0.0.1:1"), TestService::caFile()));
            TinyServiceClient::Limits limits;
            limits.retryDelaysMs = {10};
            m_controller->setServiceLimits(limits);
        } else if (kind == "folder") {
            const QString blocker = m_dir->filePath("blocker");
            writeFile(blocker, "a file");
            m_store->setSavePath(blocker + "/out");
        } else if (kind == "cut" || kind == "415") {
            TestService *service = m_service.get();
            m_service->setHandler([service, kind](const RecordedRequest &request) {
                if (kind == "415")
                    return ScriptedResponse::json(415, R"({"error":"Unsupported media type"})");
                if (request.method == "POST") {
                    return created(*service, request, false);
                }
                ScriptedResponse cut = ScriptedResponse::make(200, compressed, "image/png");
                cut.cutAfter = 100;
                return cut;
            });
        }

        runBatch({picture(kind == "500" ? "refuse.png" : "a.png")});

        const QString got = m_controller->taskList()->at(0)->failureReason;
        if (reason.endsWith('*'))
            QVERIFY2(got.startsWith(reason.chopped(1)) && got.size() > reason.size() - 1, qPrintable(got));
        else
            QCOMPARE(got, reason);
        if (kind == "cut")
            QVERIFY(!QFile::exists(outDir() + "/a.png"));
    }

    void checks()
    {
        QVERIFY(QCoro::waitFor(m_controller->settings().getApiKey()).has_value());
        QVERIFY(QCoro::waitFor(m_controller->settings().getSavePath()).has_value());
        m_store->setApiKey(QString());
        m_store->setSavePath(QString());
        // The empty text is a stored value.
        QVERIFY(QCoro::waitFor(m_controller->settings().getApiKey()).has_value());
        QVERIFY(QCoro::waitFor(m_controller->settings().getSavePath()).has_value());
    }

    void checksWithNothingStored()
    {
        SettingStore empty(PreferenceStore::createForFile(m_dir->filePath("empty.json")),
                           CredentialStore(QStringLiteral("quillby-controller-test-empty-%1").arg(QCoreApplication::applicationPid())),
                           // A fresh account's Downloads folder: not made yet.
            [downloads = m_dir->filePath(QStringLiteral("Downloads"))] {
                return [](QString downloads) -> QCoro::Task<std::optional<QString>> { co_return downloads; }(downloads);
            });
        TinyImageInfoController controller(empty, AppEnvironment::fromValues(m_service->hostPort(), TestService::caFile()));
        QVERIFY(!QCoro::waitFor(controller.settings().getApiKey()).has_value());
        QVERIFY(!QCoro::waitFor(controller.settings().getSavePath()).has_value());
    }
};

QTEST_GUILESS_MAIN(TestController)
#include "tst_controller.moc"
