// SPDX-License-Identifier: GPL-3.0-or-later
#include "CredentialStore.h"
#include "SingleInstance.h"
#include "TestService.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <csignal>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <memory>

// The real executable started more than once for one user (offscreen, a private runtime folder
// and instance name, the local HTTPS service): a later start hands its files and folders to
// the window already open and ends at once; a socket left by a window that died or hangs does
// not keep a new start from opening its own window.
class TestSingleInstance : public QObject
{
    Q_OBJECT

    struct App
    {
        QProcess process;
        QByteArray console;
    };

    std::optional<QTemporaryDir> m_dir;
    std::unique_ptr<TestService> m_service;
    QString m_instance;
    std::vector<std::unique_ptr<App>> m_apps;

    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    QString runtimeDir() const { return path(QStringLiteral("run")); }

    static void writeFile(const QString &file)
    {
        QVERIFY(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile out(file);
        QVERIFY2(out.open(QIODevice::WriteOnly), qPrintable(file));
        out.write("image bytes");
    }

    App &start(const QStringList &arguments, const QString &workingDir = QString())
    {
        m_apps.push_back(std::make_unique<App>());
        App &app = *m_apps.back();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Under AddressSanitizer a window that ends by itself would report Qt Quick's own
        // caches left at exit; these tests are about how it ends, not about leaks.
        if (env.contains("ASAN_OPTIONS"))
            env.insert("ASAN_OPTIONS", env.value("ASAN_OPTIONS") + ":detect_leaks=0");
        env.insert("XDG_DATA_HOME", path("data"));
        env.insert("XDG_RUNTIME_DIR", runtimeDir());
        env.insert("QUILLBY_INSTANCE_NAME", m_instance);
        env.insert("QUILLBY_API_HOST", m_service->hostPort());
        env.insert("QUILLBY_EXTRA_CA_CERTS", TestService::caFile());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        app.process.setProcessEnvironment(env);
        app.process.setWorkingDirectory(workingDir.isEmpty() ? m_dir->path() : workingDir);
        app.process.setProcessChannelMode(QProcess::MergedChannels);
        connect(&app.process, &QProcess::readyRead, this, [&app] { app.console += app.process.readAll(); });
        app.process.start(QStringLiteral(QUILLBY_APP_PATH), arguments);
        return app;
    }

    // The socket files in the runtime folder: one once a window listens.
    QStringList sockets() const
    {
        return QDir(runtimeDir()).entryList(QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The files the window listed (made a task of), in order. Each task writes its line when
    // made and again when it names its output; the tests give every file once.
    static QStringList listed(const App &app)
    {
        QStringList files;
        for (const QByteArray &line : app.console.split('\n')) {
            if (!line.startsWith("my file path is "))
                continue;
            const QString file = QString::fromUtf8(line.mid(int(qstrlen("my file path is "))));
            if (!files.contains(file))
                files << file;
        }
        return files;
    }

    // A window that has started and listens.
    App &startWindow(const QStringList &arguments = {})
    {
        const QStringList before = sockets();
        App &app = start(arguments);
        if (before.isEmpty())
            [&] { QTRY_COMPARE_WITH_TIMEOUT(sockets().size(), 1, 20000); }();
        return app;
    }

    // A later start that should hand over: it ends by itself, well, without a window.
    void expectHandedOver(App &later)
    {
        QVERIFY2(later.process.waitForFinished(20000), later.console.constData());
        QCOMPARE(later.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.process.exitCode(), 0);
        // It made no window and no task of its own.
        QCOMPARE(listed(later), QStringList());
    }

private slots:
    void initTestCase()
    {
        const CredentialStore probe;
        const auto written = QCoro::waitFor(probe.write(CredentialStore::ApiKeyEntry, QStringLiteral("single-key")));
        QVERIFY2(written.outcome == CredentialStore::Outcome::done, "no Secret Service (run through scripts/test)");
    }

    void cleanupTestCase()
    {
        QCoro::waitFor(CredentialStore().remove(QString::fromLatin1(CredentialStore::ApiKeyEntry)));
    }

    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(runtimeDir()));
        QVERIFY(QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QVERIFY(QDir().mkpath(path("data/quillby")));
        QFile prefs(path("data/quillby/preferences.json"));
        QVERIFY(prefs.open(QIODevice::WriteOnly));
        prefs.write(QJsonDocument(QJsonObject{{"quillby.KSavePathKey", path("out")}}).toJson());
        prefs.close();
        for (const char *file : {"in/a.png", "in/b.jpg", "in/notes.txt", "in/trip/z.png", "in/trip/day 2/y.webp",
                                 "in/trip/readme.md"})
            writeFile(path(QString::fromLatin1(file)));
        m_service = std::make_unique<TestService>();
        QVERIFY(m_service->start());
        m_service->useTinyLikeScript(QString(), TestService::imageLike("compressed"));
        m_instance = QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

    void cleanup()
    {
        for (const auto &app : m_apps) {
            ::kill(pid_t(app->process.processId()), SIGCONT);
            app->process.kill();
            app->process.waitForFinished();
        }
        m_apps.clear();
        m_service.reset();
        m_dir.reset();
    }

    // What a later start is given (relative to its working folder) and the files the open
    // window lists for it, in order: absolute paths, folders searched for images in path order.
    void laterStartHandsOver_data()
    {
        QTest::addColumn<QString>("workingDir");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("files") << QString() << QStringList{"in/b.jpg", "in/a.png"}
                               << QStringList{"in/b.jpg", "in/a.png"};
        QTest::newRow("relative to another folder")
            << "in/trip" << QStringList{"../a.png", "z.png"} << QStringList{"in/a.png", "in/trip/z.png"};
        QTest::newRow("a folder and a file")
            << QString() << QStringList{"in/trip", "in/notes.txt", "in/a.png"}
            << QStringList{"in/trip/day 2/y.webp", "in/trip/z.png", "in/a.png"};
        QTest::newRow("nothing: the window only comes forward") << QString() << QStringList() << QStringList();
    }

    void laterStartHandsOver()
    {
        QFETCH(QString, workingDir);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, expected);
        App &window = startWindow();

        App &later = start(arguments, workingDir.isEmpty() ? QString() : path(workingDir));
        expectHandedOver(later);

        QStringList absolute;
        for (const QString &file : expected)
            absolute << path(file);
        QTRY_COMPARE_WITH_TIMEOUT(listed(window), absolute, 20000);
        // And compressed them into the output folder.
        for (const QString &file : expected)
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path("out/" + QFileInfo(file).fileName())), 20000);
        QCOMPARE(window.process.state(), QProcess::Running);
        if (arguments.contains("in/notes.txt"))
            QTRY_VERIFY(window.console.contains("invalid image file : " + path("in/notes.txt").toUtf8()));
    }

    // Several later starts, one after another, all reach the same window.
    void laterStartsOneAfterAnother()
    {
        App &window = startWindow({path("in/a.png")});
        for (const char *file : {"in/b.jpg", "in/trip/z.png"})
            expectHandedOver(start({path(QString::fromLatin1(file))}));
        QTRY_COMPARE_WITH_TIMEOUT(listed(window), (QStringList{path("in/a.png"), path("in/b.jpg"), path("in/trip/z.png")}),
                                  20000);
    }

    // The first window dies (its socket file stays) or hangs (its socket takes connections
    // but nobody answers): a new start opens its own window with its files, takes the socket
    // over, and later starts reach it.
    void deadOrHungWindow_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("killed") << int(SIGKILL);
        QTest::newRow("stopped") << int(SIGSTOP);
    }

    void deadOrHungWindow()
    {
        QFETCH(int, signal);
        App &first = startWindow();
        const QStringList socketFiles = sockets();
        QCOMPARE(socketFiles.size(), 1);
        QCOMPARE(::kill(pid_t(first.process.processId()), signal), 0);
        if (signal == SIGKILL)
            QVERIFY(first.process.waitForFinished());
        QCOMPARE(sockets(), socketFiles);

        App &second = start({path("in/a.png")});
        QTRY_COMPARE_WITH_TIMEOUT(listed(second), QStringList{path("in/a.png")}, 20000);
        QCOMPARE(second.process.state(), QProcess::Running);

        App &third = start({path("in/b.jpg")});
        expectHandedOver(third);
        QTRY_COMPARE_WITH_TIMEOUT(listed(second), (QStringList{path("in/a.png"), path("in/b.jpg")}), 20000);
        QCOMPARE(listed(first), QStringList());
    }

    // The probe a start makes before opening its window: with no window to talk to it returns
    // at once (a missing socket, a socket file nobody listens on); it waits only for a window
    // that took the connection, and then at most its answer time.
    void probe_data()
    {
        QTest::addColumn<QString>("peer");
        QTest::addColumn<int>("answerMs");
        QTest::addColumn<int>("outcome");
        using Outcome = SingleInstance::HandOver::Outcome;
        QTest::newRow("no socket") << "none" << 60000 << int(Outcome::NoWindow);
        QTest::newRow("socket file, nobody listens") << "stale" << 60000 << int(Outcome::NoWindow);
        QTest::newRow("a window that answers") << "answers" << 60000 << int(Outcome::Taken);
        QTest::newRow("a window that never answers") << "silent" << 300 << int(Outcome::NoAnswer);
    }

    void probe()
    {
        QFETCH(QString, peer);
        QFETCH(int, answerMs);
        QFETCH(int, outcome);
        const QString name = path("run/probe");
        std::optional<SingleInstance> window;
        QLocalServer silent;
        if (peer == "stale") {
            // What a killed window leaves: the file of a socket that no longer listens.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            qstrncpy(address.sun_path, QFile::encodeName(name).constData(), sizeof address.sun_path);
            QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
            ::close(fd);
            QVERIFY(QFileInfo::exists(name));
        } else if (peer == "answers") {
            window.emplace(name);
            QVERIFY(window->listen());
        } else if (peer == "silent") {
            QVERIFY(silent.listen(name));
        }

        SingleInstance later(name);
        QElapsedTimer clock;
        clock.start();
        const auto handOver = later.handOver({QStringLiteral("/a.png")}, std::chrono::milliseconds(answerMs));
        // Nested loop only here, in the test: the window's side must keep answering meanwhile.
        const SingleInstance::HandOver result = QCoro::waitFor(handOver);
        const std::chrono::milliseconds waited(clock.elapsed());
        QCOMPARE(int(result.outcome), outcome);
        if (result.outcome == SingleInstance::HandOver::Outcome::NoAnswer)
            // Qt's coarse timers may end a little early.
            QVERIFY2(waited >= std::chrono::milliseconds(answerMs * 9 / 10), qPrintable(QString::number(waited.count())));
        else // never its time limit: the probe knew at once
            QVERIFY2(waited < std::chrono::milliseconds(answerMs) / 10, qPrintable(QString::number(waited.count())));
    }

    // Logout, Ctrl-C in a terminal, a closed terminal: the window stops its batch the way Stop
    // does and ends by itself; only whole outputs stay, and no temporary file of ours.
    void endedMidBatch_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void endedMidBatch()
    {
        QFETCH(int, signalNumber);
        const QByteArray output = TestService::imageLike(QByteArray("compressed image bytes ").repeated(40));
        m_service->useTinyLikeScript(QString(), output);
        // Every download sends half at once and the rest much later.
        m_service->setDownloadHalfDelayMs(30000);
        App &window = startWindow({path("in")});
        const auto downloading = [this] {
            const QList<RecordedRequest> requests = m_service->requests();
            return std::any_of(requests.cbegin(), requests.cend(), [](const RecordedRequest &r) { return r.method == "GET"; });
        };
        QTRY_VERIFY_WITH_TIMEOUT(downloading(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(path("out")).entryList({".quillby-*"}, QDir::Files | QDir::Hidden).isEmpty(),
                                 20000);

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(::kill(pid_t(window.process.processId()), signalNumber), 0);
        QVERIFY2(window.process.waitForFinished(20000), window.console.constData());
        qDebug("ended %lld ms after the signal", qint64(clock.elapsed()));
        QCOMPARE(window.process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(window.process.exitCode(), 0);
        const QDir out(path("out"));
        QCOMPARE(out.entryList({".quillby-*"}, QDir::Files | QDir::Hidden), QStringList());
        for (const QString &name : out.entryList(QDir::Files)) {
            QFile file(out.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), output);
        }
    }

    // Another instance name is another window: test runs and users never meet.
    void otherInstanceNameIsOtherWindow()
    {
        App &window = startWindow();
        const QString mine = m_instance;
        m_instance = mine + QStringLiteral("-other");
        App &other = start({path("in/a.png")});
        QTRY_COMPARE_WITH_TIMEOUT(listed(other), QStringList{path("in/a.png")}, 20000);
        QCOMPARE(other.process.state(), QProcess::Running);
        QCOMPARE(listed(window), QStringList());
        m_instance = mine;
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
