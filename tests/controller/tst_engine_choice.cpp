// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCapture.h"
#include "CredentialStore.h"
#include "EngineChoice.h"
#include "OutputIndex.h"
#include "PreferenceStore.h"
#include "RealPictures.h"
#include "SettingStore.h"
#include "TestService.h"
#include "TinyImageInfoController.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

namespace {

const QByteArray serviceOutput = TestService::imageLike(QByteArray("made-by-the-service-").repeated(40));
const QString apiKey = QStringLiteral("test-key");

// Real pictures from Debian packages, unpacked by scripts/pictures.
QString pictures()
{
    const QByteArray env = qgetenv("QUILLBY_PICTURES");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache/quillby/pictures") : QString::fromLocal8Bit(env);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// How the service behaves in a case.
enum class Service {
    Serves,
    MonthUsedUpAfterOne, // the first upload is served, every later one answered 429
    Offline,             // nothing listens
    RefusesKey,          // 401
};

} // namespace

Q_DECLARE_METATYPE(Service)

// Which engine makes each output, as "Compress with:", the key and the service decide; the
// service is the local HTTPS test service, this computer the real codecs on real pictures.
class TestEngineChoice : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<SettingStore> m_store;
    std::unique_ptr<TinyImageInfoController> m_controller;
    std::optional<ConsoleCapture> m_console;
    int m_serial = 0;

    QString inDir() const { return m_dir->filePath(QStringLiteral("in")); }
    QString outDir() const { return m_dir->filePath(QStringLiteral("out")); }

    // Copies of small real pictures, named in order.
    QStringList realPictures(int count)
    {
        const QStringList names{QStringLiteral("horse.png"), QStringLiteral("text.png"), QStringLiteral("page.png"),
                                QStringLiteral("rocket.jpg")};
        QStringList copies;
        for (int i = 0; i < count; ++i) {
            const QString from = pictures() + QStringLiteral("/skimage/") + names.at(i % names.size());
            const QString to = inDir() + QStringLiteral("/%1-").arg(i) + names.at(i % names.size());
            if (!QFile::copy(from, to))
                return {};
            copies << to;
        }
        return copies;
    }

    void serve(Service how)
    {
        TestService *service = m_service.get();
        auto served = std::make_shared<int>(0);
        m_service->setHandler([service, how, served](const RecordedRequest &request) {
            if (request.method == "GET" && request.path() == QLatin1String("/output"))
                return ScriptedResponse::make(200, serviceOutput, "image/png");
            if (how == Service::RefusesKey)
                return ScriptedResponse::json(401, R"({"error":"Unauthorized","message":"Credentials are invalid."})");
            if (how == Service::MonthUsedUpAfterOne && ++*served > 1)
                return ScriptedResponse::json(429, R"({"error":"TooManyRequests","message":"Your monthly limit has been exceeded"})");
            nlohmann::ordered_json record;
            record["input"] = {{"size", request.body.size()}, {"type", "image/png"}};
            record["output"] = {{"size", serviceOutput.size()}, {"type", "image/png"}, {"ratio", 0.5},
                                {"url", service->url(QStringLiteral("/output")).toStdString()}};
            return ScriptedResponse::json(201, QByteArray::fromStdString(record.dump()));
        });
    }

    void makeController(const QString &hostPort)
    {
        m_controller = std::make_unique<TinyImageInfoController>(*m_store,
                                                                  AppEnvironment::fromValues(hostPort, TestService::caFile()));
        m_controller->setOutputIndex(std::make_shared<OutputIndex>(m_dir->filePath(QStringLiteral("outputs.sqlite"))));
        TinyServiceClient::Limits limits;
        limits.retryDelaysMs = {20, 20};
        m_controller->setServiceLimits(limits);
        // One at a time: which file meets the used-up month is then known.
        m_controller->setParallelTransfers(1);
    }

    void runBatch(const QStringList &files)
    {
        m_controller->refreshWithFileList(files);
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->runningTasks(), 0, 60000);
    }

    int uploads() const
    {
        int count = 0;
        for (const RecordedRequest &request : m_service->requests())
            count += request.method == "POST";
        return count;
    }

private slots:
    void initTestCase()
    {
        QUILLBY_REQUIRE_PICTURES(QFileInfo::exists(pictures() + QStringLiteral("/skimage/horse.png")));
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkdir(inDir()));
        QVERIFY(QDir().mkdir(outDir()));
        m_service = std::make_unique<TestService>();
        QVERIFY(m_service->start());
        m_store = std::make_unique<SettingStore>(
            PreferenceStore::createForFile(m_dir->filePath(QStringLiteral("prefs.json"))),
            CredentialStore(QStringLiteral("quillby-engine-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_serial)),
            [] { return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }(); });
        m_store->setSavePath(outDir());
        m_console.emplace();
    }

    void cleanup()
    {
        m_console.reset();
        m_controller.reset();
        m_store.reset();
        m_service.reset();
        m_dir.reset();
    }

    void engineOfEachOutput_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<Service>("service");
        QTest::addColumn<QStringList>("engines"); // per file: "tinypng", "local", or "" for failed
        QTest::addColumn<int>("switches");        // times Automatic moved to this computer
        QTest::addColumn<bool>("stopped");        // the batch stopped for an account error

        const QStringList allLocal{"local", "local", "local"};
        QTest::newRow("automatic, no key") << "auto" << false << Service::Serves << allLocal << 0 << false;
        QTest::newRow("automatic, key") << "auto" << true << Service::Serves << QStringList{"tinypng", "tinypng", "tinypng"}
                                        << 0 << false;
        QTest::newRow("automatic, month used up mid-batch") << "auto" << true << Service::MonthUsedUpAfterOne
                                                            << QStringList{"tinypng", "local", "local"} << 1 << false;
        QTest::newRow("automatic, offline") << "auto" << true << Service::Offline << allLocal << 1 << false;
        QTest::newRow("automatic, key refused") << "auto" << true << Service::RefusesKey << QStringList{"", "", ""} << 0
                                                << true;
        QTest::newRow("tinypng, no key") << "tinypng" << false << Service::Serves << QStringList{"", "", ""} << 0 << false;
        QTest::newRow("tinypng, month used up") << "tinypng" << true << Service::MonthUsedUpAfterOne
                                                << QStringList{"tinypng", "", ""} << 0 << true;
        QTest::newRow("this computer, key") << "local" << true << Service::Serves << allLocal << 0 << false;
        QTest::newRow("this computer, offline") << "local" << true << Service::Offline << allLocal << 0 << false;
    }

    void engineOfEachOutput()
    {
        QFETCH(QString, choice);
        QFETCH(bool, withKey);
        QFETCH(Service, service);
        QFETCH(QStringList, engines);
        QFETCH(int, switches);
        QFETCH(bool, stopped);

        m_store->setText(Settings::engine, choice);
        if (withKey)
            m_store->setApiKey(apiKey);
        serve(service);
        QString hostPort = m_service->hostPort();
        if (service == Service::Offline) {
            m_service.reset(); // its port is closed now: every connection is refused
            m_service = std::make_unique<TestService>();
        }
        makeController(hostPort);
        QSignalSpy switched(m_controller.get(), &TinyImageInfoController::engineSwitched);
        QSignalSpy stops(m_controller.get(), &TinyImageInfoController::uploadsStopped);
        QSignalSpy batches(m_controller.get(), &TinyImageInfoController::batchFinished);
        const QStringList files = realPictures(3);
        QCOMPARE(files.size(), 3);

        runBatch(files);

        for (int row = 0; row < files.size(); ++row) {
            const auto item = m_controller->taskList()->at(row);
            const QString expected = engines.at(row);
            QCOMPARE(item->engine, expected);
            if (expected.isEmpty()) {
                QVERIFY2(item->status != TinyImageInfoStatus::success, qPrintable(item->fileName));
                QVERIFY(item->outputPath.isEmpty());
                continue;
            }
            QCOMPARE(item->status, TinyImageInfoStatus::success);
            const QByteArray output = readFile(item->outputPath);
            if (expected == QLatin1String("tinypng")) {
                QCOMPARE(output, serviceOutput);
            } else {
                // Made here: a real picture no larger than its original.
                QVERIFY(output != serviceOutput);
                QVERIFY2(output.size() <= QFileInfo(files.at(row)).size(), qPrintable(item->outputPath));
                QVERIFY2(!QImage::fromData(output).isNull(), qPrintable(item->outputPath));
            }
        }
        QCOMPARE(switched.count(), switches);
        QCOMPARE(stops.count(), stopped ? 1 : 0);
        QCOMPARE(batches.count(), 1);
        const BatchSummary summary = batches.first().first().value<BatchSummary>();
        QCOMPARE(summary.local, int(engines.count(QStringLiteral("local"))));
        QCOMPARE(summary.switchedToLocal != ServiceFailure::Kind::None, switches > 0);
        if (switches > 0)
            QCOMPARE(m_console->lines().filter(QStringLiteral("compressing on this computer from now on")).size(), 1);
        // This computer alone, or Automatic with no key, never contacts the service.
        if (choice == QLatin1String("local") || (choice == QLatin1String("auto") && !withKey))
            QCOMPARE(uploads(), 0);
    }

    // An output made on this computer is not "already compressed" for a TinyPNG run, nor the
    // reverse; each engine finds its own again.
    void resumeKeepsEnginesApart()
    {
        m_store->setApiKey(apiKey);
        serve(Service::Serves);
        makeController(m_service->hostPort());
        const QStringList files = realPictures(1);
        const auto last = [this] { return m_controller->taskList()->at(m_controller->taskList()->size() - 1); };

        m_store->setText(Settings::engine, QStringLiteral("local"));
        runBatch(files);
        QCOMPARE(last()->status, TinyImageInfoStatus::success);
        QCOMPARE(uploads(), 0);

        m_store->setText(Settings::engine, QStringLiteral("tinypng"));
        runBatch(files);
        QCOMPARE(last()->status, TinyImageInfoStatus::success);
        QCOMPARE(last()->engine, QStringLiteral("tinypng"));
        QCOMPARE(uploads(), 1);

        // Each is found again by its own engine.
        runBatch(files);
        QCOMPARE(last()->status, TinyImageInfoStatus::skipped);
        m_store->setText(Settings::engine, QStringLiteral("local"));
        runBatch(files);
        QCOMPARE(last()->status, TinyImageInfoStatus::skipped);
        QCOMPARE(uploads(), 1);
        QCOMPARE(QDir(outDir()).entryList(QDir::Files).size(), 2);
    }

    // Automatic counts both engines' outputs: what was made here when the month ran out is
    // found again once the service serves, and not made a second time under a new name.
    void automaticFindsOutputsOfBothEngines()
    {
        m_store->setApiKey(apiKey);
        m_store->setText(Settings::engine, QStringLiteral("auto"));
        serve(Service::MonthUsedUpAfterOne);
        makeController(m_service->hostPort());
        const QStringList files = realPictures(3);
        runBatch(files);
        QCOMPARE(m_controller->taskList()->at(1)->engine, QStringLiteral("local"));
        const int uploadsBefore = uploads();

        serve(Service::Serves);
        runBatch(files);
        for (int row = 3; row < 6; ++row)
            QCOMPARE(m_controller->taskList()->at(row)->status, TinyImageInfoStatus::skipped);
        QCOMPARE(uploads(), uploadsBefore);
        QCOMPARE(QDir(outDir()).entryList(QDir::Files).size(), 3);
    }

    // Automatic makes here what only this computer honours (a quality above the service's, a
    // size limit), and does not take the service's earlier output for it.
    void automaticMakesHereWhatOnlyHereHonours_data()
    {
        QTest::addColumn<QString>("quality");
        QTest::addColumn<QString>("maxSize");
        QTest::addColumn<bool>("madeHere");
        QTest::newRow("balanced: the service's output is the one") << "balanced" << "" << false;
        QTest::newRow("high") << "high" << "" << true;
        QTest::newRow("lossless") << "lossless" << "" << true;
        QTest::newRow("a size limit") << "balanced" << "1 MB" << true;
    }

    void automaticMakesHereWhatOnlyHereHonours()
    {
        QFETCH(QString, quality);
        QFETCH(QString, maxSize);
        QFETCH(bool, madeHere);
        m_store->setApiKey(apiKey);
        m_store->setText(Settings::engine, QStringLiteral("auto"));
        serve(Service::Serves);
        makeController(m_service->hostPort());
        const QStringList files = realPictures(1);
        runBatch(files);
        QCOMPARE(m_controller->taskList()->at(0)->engine, QStringLiteral("tinypng"));

        m_store->setText(Settings::quality, quality);
        m_store->setText(Settings::maxSize, maxSize);
        runBatch(files);
        const auto item = m_controller->taskList()->at(1);
        QCOMPARE(item->status, madeHere ? TinyImageInfoStatus::success : TinyImageInfoStatus::skipped);
        QCOMPARE(item->engine, madeHere ? QStringLiteral("local") : QString());
        QCOMPARE(uploads(), 1);
    }

    // Work on this computer is bounded by its own threads, not by the turns on the network:
    // with one transfer at a time, pictures are still compressed side by side, and each row
    // says where the work happens while it runs.
    void localWorkTakesNoNetworkTurn()
    {
        if (QThread::idealThreadCount() < 2)
            QSKIP("one core: nothing can run side by side");
        m_store->setText(Settings::engine, QStringLiteral("local"));
        makeController(m_service->hostPort());
        m_controller->setParallelTransfers(1);
        // Different pictures (twins would wait for each other), large enough to take a while.
        QStringList files;
        for (const QString &name : {QStringLiteral("astronaut.png"), QStringLiteral("coffee.png"),
                                    QStringLiteral("motorcycle_left.png"), QStringLiteral("chelsea.png")}) {
            files << inDir() + QLatin1Char('/') + name;
            QVERIFY(QFile::copy(pictures() + QStringLiteral("/skimage/") + name, files.last()));
        }
        // Rows being compressed whose output is not known yet: the codecs work on them now.
        TaskListModel *tasks = m_controller->taskList();
        int peak = 0;
        QStringList seen;
        const QMetaObject::Connection watching = connect(tasks, &QAbstractItemModel::dataChanged, this, [tasks, &peak, &seen] {
            int working = 0;
            for (int row = 0; row < tasks->size(); ++row) {
                const auto item = tasks->at(row);
                working += item->status == TinyImageInfoStatus::compressing && !item->imageInfo;
                if (item->status != TinyImageInfoStatus::compressing && !hasEnded(item->status) && item->started)
                    seen << statusName(item->status);
            }
            peak = std::max(peak, working);
        });

        runBatch(files);
        disconnect(watching);

        for (int row = 0; row < files.size(); ++row)
            QCOMPARE(tasks->at(row)->status, TinyImageInfoStatus::success);
        QVERIFY2(peak >= 2, qPrintable(QStringLiteral("at most %1 compressed at once").arg(peak)));
        // Nothing went to or came from the service, and no row said so.
        QCOMPARE(uploads(), 0);
        QCOMPARE(seen, QStringList());
    }

    // Stop while this computer works on a large photo: every task ends stopped, nothing
    // appears in the output folder, no temporary file stays.
    void stopDuringALocalCompression()
    {
        const QString large = pictures() + QStringLiteral("/backgrounds/pixels-l.webp");
        QUILLBY_REQUIRE_PICTURES(QFileInfo::exists(large));
        m_store->setText(Settings::engine, QStringLiteral("local"));
        makeController(m_service->hostPort());
        m_controller->setParallelTransfers(2);
        QStringList files;
        for (int i = 0; i < 3; ++i) {
            files << inDir() + QStringLiteral("/large-%1.webp").arg(i);
            QVERIFY(QFile::copy(large, files.last()));
        }
        m_controller->refreshWithFileList(files);
        // The same bytes thrice: one of them is compressed, whichever was read first, and the
        // others wait for it. A row starts once the codecs have it.
        const auto compressing = [this] {
            for (int row = 0; row < m_controller->taskList()->size(); ++row) {
                if (m_controller->taskList()->at(row)->status == TinyImageInfoStatus::compressing)
                    return true;
            }
            return false;
        };
        QTRY_VERIFY_WITH_TIMEOUT(compressing(), 20000);
        QTest::qWait(500); // into the codecs, well before the first picture is done

        QElapsedTimer clock;
        clock.start();
        m_controller->stop();
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->runningTasks(), 0, 10000);
        const qint64 stoppedMs = clock.elapsed();
        // A figure, not a bound: how long Stop takes is a goal, not something a loaded machine
        // can be held to.
        fprintf(stderr, "stopped in %lld ms\n", stoppedMs);
        for (int row = 0; row < files.size(); ++row)
            QCOMPARE(m_controller->taskList()->at(row)->status, TinyImageInfoStatus::cancelled);
        QCOMPARE(QDir(outDir()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
};

QTEST_MAIN(TestEngineChoice)
#include "tst_engine_choice.moc"
