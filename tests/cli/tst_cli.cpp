// SPDX-License-Identifier: GPL-3.0-or-later
#include "CredentialStore.h"
#include "RealPictures.h"
#include "TestService.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <sqlite3.h>

#include <csignal>
#include <fcntl.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

using json = nlohmann::json;

namespace {

// init() gives this key to the service's script and environment() gives it to the program, so both
// ends agree unless a test changes one of them. It is distinctive text, which lets the leak tests
// search whole outputs and files for it without chance matches.
const QString apiKey = QStringLiteral("cli-test-key-5f3a9c");
const QByteArray compressed = TestService::imageLike(QByteArray("small-output-").repeated(8)); // 104 bytes

// Missing parent folders are made first, and an existing file is replaced. The checks are QtTest
// macros, which on failure return from this helper alone: the calling test goes on until it looks
// at QTest::currentTestFailed() or ends.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that cannot be opened gives the text "<missing>", which equals neither the compressed
// bytes nor a picture's bytes. A comparison then fails and shows that the file is absent, where an
// empty result would look like an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A picture whose bytes name it, larger than what the service gives back.
QByteArray pictureBytes(const QString &name)
{
    // The length depends on the name: for "in/a.png" it is 8 + 8 + 4000 = 4016 bytes. Tests that
    // check inputSize rebuild the bytes from the path relative to the temporary folder, so the
    // name passed here must be that same relative path. endMidBatchThenResume() also tells
    // pictures apart by this prefix.
    return "picture:" + name.toUtf8() + QByteArray(4000, 'x');
}

QStringList filesUnder(const QString &folder)
{
    // Hidden files are listed too, so a forgotten temporary file shows up in a comparison. The
    // iterator promises no order, hence the sort at the end. A folder that does not exist gives an
    // empty list.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The index of written outputs and the lock file its runs share live in the data
        // folder; they are no outputs.
        const QString name = QFileInfo(file).fileName();
        // The prefix test also covers the side files that SQLite puts next to a database under the
        // same name, such as a journal. Whether they exist at this moment depends on timing, so
        // they must not take part in exact comparisons.
        if (!name.startsWith(QLatin1String("outputs.sqlite")) && name != QLatin1String("twins.lock"))
            files << file;
    }
    files.sort();
    return files;
}

// A record like the service's, with its output on this service.
ScriptedResponse shrunk(const TestService &service, const RecordedRequest &request, const QString &outputPath)
{
    // ordered_json keeps the members in the order written here. For in/a.png the ratio is 104 /
    // 4016, about 0.026. The url leads back to this same service, so the download that follows
    // arrives at the test's own handler, which can tell outputs apart by their path.
    const nlohmann::ordered_json record = {
        {"input", {{"size", request.body.size()}, {"type", "image/png"}}},
        {"output",
         {{"size", compressed.size()},
          {"type", "image/png"},
          {"ratio", double(compressed.size()) / double(request.body.size())},
          {"url", service.url(outputPath).toStdString()}}}};
    return ScriptedResponse::json(201, QByteArray::fromStdString(record.dump()));
}

// What one run left behind, filled in by finish(). The defaults describe a failed run, exit code
// -1 and a crash, so a run that was never finished cannot pass for a good one.
struct CliRun
{
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
    // Filled only when the program was started with --json; otherwise it stays empty even if
    // something was printed on stdout.
    std::vector<json> lines; // stdout, one JSON value per line

    QString summary() const
    {
        // Both texts go into one arg() call on purpose. With chained calls, a "%3" that happens to
        // stand in the program's stdout would be replaced by stderr.
        return QStringLiteral("exit %1\n--- stdout\n%2--- stderr\n%3")
            .arg(exitCode)
            .arg(QString::fromUtf8(out), QString::fromUtf8(err));
    }
};

// The lines that a pseudo-terminal's master end receives, read as they come so that the
// child never blocks on a full terminal.
class PseudoTerminal
{
public:
    // The size is set when the pair is made, so the child sees the wanted width from its first
    // look. False means that no pair was made, and both descriptors then stay at -1.
    bool open(int columns)
    {
        winsize size = {};
        size.ws_col = columns;
        size.ws_row = 40;
        // The master end must not block: drain() reads until nothing is left, and on a blocking
        // descriptor its last read would stop the event loop that also serves the program's
        // requests.
        if (::openpty(&m_master, &m_slave, nullptr, nullptr, &size) != 0)
            return false;
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        // The notifier fires only while an event loop runs, which finish() provides as it waits.
        // The lambda holds this object's address, so the object has to stay where it is for as
        // long as the notifier lives.
        m_notifier = std::make_unique<QSocketNotifier>(m_master, QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { drain(); });
        return true;
    }
    ~PseudoTerminal()
    {
        // The notifier goes first, because it must not go on watching a descriptor that has been
        // closed and whose number may already belong to another file.
        m_notifier.reset();
        if (m_slave >= 0)
            ::close(m_slave);
        if (m_master >= 0)
            ::close(m_master);
    }
    int slave() const { return m_slave; }
    // To be called once the child has been started and holds its own duplicate. While this process
    // keeps the slave end open, the terminal does not hang up when the child ends. The number is
    // set to -1 so that the destructor does not close it a second time.
    void closeSlave()
    {
        ::close(m_slave);
        m_slave = -1;
    }
    // Returns everything received since open(), not only what is new, so it can be called by the
    // notifier and again by the test at the end without losing text.
    QByteArray drain()
    {
        char buffer[4096];
        for (;;) {
            const ssize_t count = ::read(m_master, buffer, sizeof buffer);
            // A negative count is the normal way out: nothing is waiting at the moment, or every
            // slave end has been closed and the terminal has hung up. Zero ends the loop as well.
            if (count <= 0)
                break;
            m_received.append(buffer, count);
        }
        return m_received;
    }

private:
    int m_master = -1;
    int m_slave = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_received;
};

} // namespace

// quillby-cli as a user or a script runs it: a child process with its own home and data
// folders, talking to the local HTTPS service.
class TestCli : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Made anew by init() and dropped by cleanup() around every row, like the folder above, so no
    // row sees another one's requests, outputs or index. Tests replace its script or handler
    // before they start the program.
    std::unique_ptr<TestService> m_service;

    // Takes relative paths only, as QTemporaryDir::filePath() gives an empty string for an
    // absolute one. The result is cleaned, so it can be compared as text with the cleaned paths
    // the program reports.
    QString path(const QString &relative) const { return QDir::cleanPath(m_dir->filePath(relative)); }
    QString inDir() const { return path(QStringLiteral("in")); }
    QString outDir() const { return path(QStringLiteral("out")); }

    // The environment of this process with every user folder moved into the temporary one. The
    // service must be running already, since its host and port are read here. A test that wants a
    // different setting changes the returned copy.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        // Three things the tests look at end up below this folder: the stored preferences, the
        // index of outputs and the Trash.
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
        env.insert(QStringLiteral("QUILLBY_API_HOST"), m_service->hostPort());
        env.insert(QStringLiteral("QUILLBY_EXTRA_CA_CERTS"), TestService::caFile());
        env.insert(QStringLiteral("QUILLBY_API_KEY"), apiKey);
        // The terminal type of whoever runs the tests must not reach the program. The tests that
        // want a progress bar put in a TERM of their own.
        env.remove(QStringLiteral("TERM"));
        return env;
    }

    // The stores' folders and a credential store that cannot be reached: nothing stored.
    QProcessEnvironment environmentWithoutStores() const
    {
        QProcessEnvironment env = environment();
        // The path has no socket behind it, so connecting to the session bus fails and no key that
        // was saved earlier can be found. QUILLBY_API_KEY is still set here; a test that wants no
        // key at all has to remove it as well.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/quillby-no-bus"));
        return env;
    }

    // Writes the whole file each time, so values from an earlier call do not survive. It has to be
    // called before the program is started.
    void storePreferences(const nlohmann::ordered_json &values)
    {
        writeFile(path(QStringLiteral("data/quillby/preferences.json")), QByteArray::fromStdString(values.dump()));
    }

    // in/ with images at several depths, a hidden one, and a file that is not an image.
    QStringList makeTree()
    {
        // The paths are in sorted order, capitals before small letters, and placesOutputs() relies
        // on it: the expected outputs in its rows are matched to these images by position.
        const QStringList images{QStringLiteral("in/UPPER.PNG"), QStringLiteral("in/a.png"),
                                 QStringLiteral("in/sub/b.jpg"), QStringLiteral("in/sub/deeper/c.webp")};
        for (const QString &image : images)
            writeFile(path(image), pictureBytes(image));
        // Neither this text nor the hidden picture is in the returned list. A test that gives the
        // folder in/ and expects one upload per returned image therefore also checks that both
        // were passed over.
        writeFile(path(QStringLiteral("in/notes.txt")), "not an image");
        writeFile(path(QStringLiteral("in/.hidden.png")), pictureBytes(QStringLiteral("hidden")));
        QStringList absolute;
        for (const QString &image : images)
            absolute << path(image);
        return absolute;
    }

    // The working directory is the temporary folder, so arguments such as "out" or "in/a.png"
    // resolve there. A failure to start returns only from this helper, which is why callers look
    // at QTest::currentTestFailed() before they go on.
    void start(QProcess &process, const QStringList &arguments, const QProcessEnvironment &env)
    {
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(m_dir->path());
        process.start(QStringLiteral(QUILLBY_CLI_PATH), arguments);
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
    }

    // Runs the program to its end while this event loop serves its requests.
    void finish(QProcess &process, CliRun &run)
    {
        if (process.state() != QProcess::NotRunning) {
            // A QProcess changes its state only while events are handled, so the end of the
            // program cannot slip in between the check above and the creation of this spy.
            // waitForFinished() would not do here, because the service needs the event loop to
            // answer.
            QSignalSpy finished(&process, &QProcess::finished);
            QVERIFY2(finished.wait(120000), "quillby-cli did not end");
        }
        run.exitCode = process.exitCode();
        run.exitStatus = process.exitStatus();
        // Gives only what nobody has read yet. watch() takes stdout while the program runs, so
        // there this part holds just the remainder; output sent to a file or a terminal does not
        // appear here at all.
        run.out = process.readAllStandardOutput();
        run.err = process.readAllStandardError();
        // Death by an uncaught signal fails the test at this point. For that reason the SIGKILL
        // row of endMidBatchThenResume() does not come through here.
        QVERIFY2(run.exitStatus == QProcess::NormalExit, qPrintable(run.summary()));
        if (!process.arguments().contains(QStringLiteral("--json")))
            return;
        for (const QByteArray &line : run.out.split('\n')) {
            if (line.isEmpty())
                continue;
            // With exceptions turned off, a broken line gives a discarded value. That is not an
            // object, so the next check fails and shows the text instead of an exception ending
            // the test program.
            const json value = json::parse(line.constData(), line.constData() + line.size(), nullptr, false);
            QVERIFY2(value.is_object(), qPrintable(QStringLiteral("not a JSON object: ") + QString::fromUtf8(line)));
            run.lines.push_back(value);
        }
    }

    // The process lives only as long as this call. If finish() gives up after its time limit, the
    // destructor of QProcess kills the program, so it cannot reach into the next row.
    void runCli(const QStringList &arguments, CliRun &run, const QProcessEnvironment &env)
    {
        QProcess process;
        start(process, arguments, env);
        if (QTest::currentTestFailed())
            return;
        finish(process, run);
    }

    void runCli(const QStringList &arguments, CliRun &run) { runCli(arguments, run, environment()); }

    // Copies real pictures (scripts/pictures) into in/; false when they are missing.
    bool copyRealPictures(const QStringList &pictures)
    {
        // The home folder used as the fallback is that of the test process, not the temporary HOME
        // handed to the program.
        QByteArray folder = qgetenv("QUILLBY_PICTURES");
        if (folder.isEmpty())
            folder = QDir::homePath().toLocal8Bit() + "/.cache/quillby/pictures";
        for (const QString &picture : pictures) {
            const QString from = QString::fromLocal8Bit(folder) + QLatin1Char('/') + picture;
            if (!QFileInfo::exists(from))
                return false;
            // The sub-folder is dropped, so "skimage/chelsea.png" becomes in/chelsea.png and the
            // pictures of one test need different file names. A failed copy is recorded as a test
            // failure, but the loop goes on and the result can still be true; callers therefore
            // check QTest::currentTestFailed() too.
            if (!QFile::copy(from, path(QStringLiteral("in/") + QFileInfo(picture).fileName())))
                QTest::qFail(qPrintable(QStringLiteral("cannot copy ") + from), __FILE__, __LINE__);
        }
        return true;
    }

    // Counts every POST since the service started or clearRequests() was last called, including
    // those that were refused or answered with an error. A request that only sends options for an
    // output is a POST as well and would be counted, so a test with conversions has to look at the
    // paths instead.
    int uploads() const
    {
        int count = 0;
        for (const RecordedRequest &request : m_service->requests())
            count += request.method == "POST" ? 1 : 0;
        return count;
    }

private slots:
    // QtTest runs this before each row and after the row's data function, so the data functions
    // have no folder and no service yet and can name only relative paths.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The folder out/ is left out deliberately: usageErrors() checks that a refused command
        // line does not create it.
        for (const char *folder : {"home", "data", "config", "cache", "in"})
            QVERIFY(QDir().mkpath(path(QString::fromLatin1(folder))));
        m_service = std::make_unique<TestService>();
        QVERIFY(m_service->start());
        m_service->useTinyLikeScript(apiKey, compressed);
        m_service->setOutputBytesByType({{"image/webp", TestService::imageLike(compressed, "image/webp")},
                                         {"image/avif", TestService::imageLike(compressed, "image/avif")},
                                         {"image/jpeg", TestService::imageLike(compressed, "image/jpeg")}});
    }

    void cleanup()
    {
        m_service.reset();
        m_dir.reset();
    }

    // A folder tree goes through the app's pipeline: each image lands where the placement
    // puts it, under the app's names, never over an existing file; --json tells each file.
    void placesOutputs_data()
    {
        // Each row is one way to decide the place. Since the temporary folder does not exist while
        // rows are built, all paths are relative and placesOutputs() completes them.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("preferences"); // {"mode", "folder"} as the app stores them
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("paths");   // empty: the folder in/
        QTest::addColumn<QStringList>("outputs"); // per image, in the order of the paths

        const QStringList tree{"in/UPPER.PNG", "in/a.png", "in/sub/b.jpg", "in/sub/deeper/c.webp"};
        // An output folder is flat: in/sub/deeper/c.webp becomes out/c.webp, without its
        // sub-folders.
        QTest::newRow("output folder")
            << QStringList{"-o", "out"} << QByteArray() << QStringList() << QStringList()
            << QStringList{"out/UPPER.PNG", "out/a.png", "out/b.jpg", "out/c.webp"};
        // A taken name gets a counter before its ending, so with out/a.png present the output is
        // out/a_1.png. Images whose name is free keep it.
        QTest::newRow("never over an existing file")
            << QStringList{"--output", "out"} << QByteArray() << QStringList{"out/a.png", "out/b.jpg"} << QStringList()
            << QStringList{"out/UPPER.PNG", "out/a_1.png", "out/b_1.jpg", "out/c.webp"};
        QTest::newRow("next to each original")
            << QStringList{"--suffix", ".small"} << QByteArray() << QStringList() << QStringList()
            << QStringList{"in/UPPER.small.PNG", "in/a.small.png", "in/sub/b.small.jpg", "in/sub/deeper/c.small.webp"};
        // The files are named one by one because in/a.small.png already lies in the folder and
        // would be taken as one more picture if the folder were walked. The counter follows the
        // suffix: a.small_1.png.
        QTest::newRow("next to each original, never over a file")
            << QStringList{"--suffix", ".small"} << QByteArray() << QStringList{"in/a.small.png"}
            << QStringList{"in/a.png", "in/sub/b.jpg"} << QStringList{"in/a.small_1.png", "in/sub/b.small.jpg"};
        QTest::newRow("stored folder")
            << QStringList() << QByteArray(R"({"folder":"stored"})") << QStringList() << QStringList()
            << QStringList{"stored/UPPER.PNG", "stored/a.png", "stored/b.jpg", "stored/c.webp"};
        // No suffix is stored here, so ".min" is what the program uses by itself.
        QTest::newRow("stored next to originals")
            << QStringList() << QByteArray(R"({"mode":"nextToOriginal"})") << QStringList() << QStringList()
            << QStringList{"in/UPPER.min.PNG", "in/a.min.png", "in/sub/b.min.jpg", "in/sub/deeper/c.min.webp"};
        // The two sources are combined: -o replaces the stored folder while the stored mode stays
        // in force. The kept part begins with the name of the given folder, so in/sub/b.jpg lands
        // in out/in/sub/b.jpg.
        QTest::newRow("stored sub-folders kept under -o")
            << QStringList{"-o", "out"} << QByteArray(R"({"mode":"keepSubfolders","folder":"stored"})")
            << QStringList() << QStringList()
            << QStringList{"out/in/UPPER.PNG", "out/in/a.png", "out/in/sub/b.jpg", "out/in/sub/deeper/c.webp"};
    }

    void placesOutputs()
    {
        QFETCH(QStringList, options);
        QFETCH(QByteArray, preferences);
        QFETCH(QStringList, existing);
        QFETCH(QStringList, paths);
        QFETCH(QStringList, outputs);
        const QStringList tree = makeTree();
        QStringList images = tree;
        QStringList arguments{inDir()};
        if (!paths.isEmpty()) {
            images.clear();
            for (const QString &file : paths)
                images << path(file);
            arguments = images;
        }
        for (const QString &file : existing)
            writeFile(path(file), "was here");
        // The short names of the row are translated into the stored keys. The folder is made
        // absolute here, as the program would otherwise have to guess what a stored relative path
        // refers to.
        if (!preferences.isEmpty()) {
            const json stored = json::parse(preferences.constData());
            nlohmann::ordered_json values = nlohmann::ordered_json::object();
            if (stored.contains("mode"))
                values["quillby.KOutputModeKey"] = stored["mode"];
            if (stored.contains("folder"))
                values["quillby.KSavePathKey"] = path(QString::fromStdString(stored["folder"].get<std::string>())).toStdString();
            storePreferences(values);
        }

        CliRun run;
        runCli(QStringList{"--json"} + options + arguments, run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == 0, qPrintable(run.summary()));

        QMap<QString, QString> outputOf;
        for (const json &line : run.lines) {
            // The exact count makes the members part of the contract with scripts: file, status,
            // engine, inputSize, outputSize and output. Adding one to the program's lines means
            // changing this number.
            QCOMPARE(line.size(), size_t(6));
            QCOMPARE(line.at("engine"), "tinypng");
            const QString file = QString::fromStdString(line.at("file").get<std::string>());
            QVERIFY2(images.contains(file), qPrintable(file));
            QCOMPARE(line.at("status"), "success");
            QCOMPARE(line.at("inputSize").get<qint64>(), pictureBytes(QDir(m_dir->path()).relativeFilePath(file)).size());
            QCOMPARE(line.at("outputSize").get<qint64>(), compressed.size());
            QVERIFY(!outputOf.contains(file));
            // The reported path may be relative to the program's working directory.
            // absoluteFilePath() completes such a path and leaves an absolute one alone, so both
            // forms compare alike below.
            outputOf.insert(file, QDir(m_dir->path()).absoluteFilePath(QString::fromStdString(line.at("output").get<std::string>())));
        }
        QCOMPARE(outputOf.size(), images.size());
        for (qsizetype i = 0; i < images.size(); ++i) {
            // Lines may come in whatever order the transfers end. Going through the map by image
            // removes that order, and the position in the row's list then says where each output
            // belongs.
            QCOMPARE(QDir::cleanPath(outputOf.value(images[i])), path(outputs[i]));
            QCOMPARE(readFile(path(outputs[i])), compressed);
        }
        for (const QString &file : existing)
            QCOMPARE(readFile(path(file)), QByteArray("was here"));
        for (const QString &image : tree)
            QCOMPARE(readFile(image), pictureBytes(QDir(m_dir->path()).relativeFilePath(image)));
        // Nothing else was written anywhere: only the originals, the outputs and what was there.
        QStringList expected = tree + QStringList{path("in/notes.txt"), path("in/.hidden.png")};
        for (const QString &file : outputs + existing)
            expected << path(file);
        if (!preferences.isEmpty())
            expected << path(QStringLiteral("data/quillby/preferences.json"));
        // filesUnder() gives sorted paths without repeats, so the expected list is brought into
        // the same form before the two are compared.
        expected.removeDuplicates();
        expected.sort();
        QCOMPARE(filesUnder(m_dir->path()), expected);
        // One upload for each image, so nothing was sent twice and neither the text nor the hidden
        // picture was sent.
        QCOMPARE(uploads(), images.size());
        // The service takes HTTP Basic authentication with the user name "api" and the key as the
        // password, joined by a colon and encoded as Base64.
        for (const RecordedRequest &request : m_service->requests()) {
            if (request.method == "POST")
                QCOMPARE(request.header("Authorization"), "Basic " + ("api:" + apiKey.toUtf8()).toBase64());
        }
        // The one argument fills both places, so four images give "4 files: 4 compressed".
        const QString summary = QStringLiteral("%1 files: %1 compressed").arg(images.size());
        QVERIFY2(run.err.contains(summary.toUtf8()), qPrintable(run.summary()));
    }

    // Files named on the command line are taken whatever they are; one that is not an image
    // fails alone, as in the app, and the run says so in its status.
    void namedFiles_data()
    {
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QStringList>("failed");
        QTest::addColumn<int>("exitCode");

        // The exit status is 0 when every file succeeds and 1 as soon as one fails, even if the
        // others went through. In the last row the folder supplies a picture that works while the
        // named text fails.
        QTest::newRow("images") << QStringList{"in/a.png", "in/sub/b.jpg"} << QStringList() << 0;
        QTest::newRow("an image and a text")
            << QStringList{"in/a.png", "in/notes.txt"} << QStringList{"in/notes.txt"} << 1;
        QTest::newRow("a folder and a text")
            << QStringList{"in/sub", "in/notes.txt"} << QStringList{"in/notes.txt"} << 1;
    }

    void namedFiles()
    {
        QFETCH(QStringList, named);
        QFETCH(QStringList, failed);
        QFETCH(int, exitCode);
        makeTree();
        CliRun run;
        runCli(QStringList{"--json", "-o", "out"} + named, run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.summary()));
        // The program reports a file by the path it was given. The arguments are relative here, so
        // the collected names can be compared directly with the relative ones of the row.
        QStringList failures;
        for (const json &line : run.lines) {
            if (line.at("status") == "success")
                continue;
            QCOMPARE(line.at("status"), "uploadFail");
            QCOMPARE(line.at("reason"), "invalid image file");
            QVERIFY(line.at("output").is_null());
            failures << QString::fromStdString(line.at("file").get<std::string>());
        }
        QCOMPARE(failures, failed);
        for (const QString &file : failed)
            QVERIFY2(run.err.contains(file.toUtf8() + ": upload failed: invalid image file"), qPrintable(run.summary()));
    }

    // A German desktop: the lines for people are German, a usage error too; a JSON run stays
    // English in every value, its reasons included, so scripts read the same words anywhere.
    void speaksTheDesktopsLanguage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        // Stderr is searched as raw bytes, so these texts have to be UTF-8 both in this source
        // file and in what the program prints.
        QTest::addColumn<QByteArrayList>("inErr");
        QTest::addColumn<QString>("jsonReason");

        QTest::newRow("lines for people")
            << QStringList{"-o", "out", "in/a.png", "in/notes.txt"} << 1
            << QByteArrayList{"in/notes.txt: Hochladen fehlgeschlagen: ungültige Bilddatei",
                              "2 Dateien: 1 komprimiert, 1 fehlgeschlagen"}
            << QString();
        QTest::newRow("usage error")
            << QStringList{"-o", "out", "--suffix", "-klein", "in/a.png"} << 2
            << QByteArrayList{"quillby-cli: --output und --suffix können nicht zusammen verwendet werden",
                              "Siehe „quillby-cli --help“."}
            << QString();
        // The environment is the same German one as in the rows above. The line on stderr stays
        // English as well, since it belongs to a JSON run.
        QTest::newRow("json")
            << QStringList{"--json", "-o", "out", "in/a.png", "in/notes.txt"} << 1
            << QByteArrayList{"in/notes.txt: upload failed: invalid image file"} << QStringLiteral("invalid image file");
    }

    void speaksTheDesktopsLanguage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QByteArrayList, inErr);
        QFETCH(QString, jsonReason);
        makeTree();
        QProcessEnvironment env = environment();
        // LANGUAGE is an ordered list: German as used in Germany first, then German in general. It
        // is changed only in the child's environment, so this test process keeps its own language.
        env.insert(QStringLiteral("LANGUAGE"), QStringLiteral("de_DE:de"));
        CliRun run;
        runCli(arguments, run, env);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.summary()));
        for (const QByteArray &expected : inErr)
            QVERIFY2(run.err.contains(expected), qPrintable(run.summary()));
        // The rows without a reason are runs without --json, for which finish() collects no lines.
        if (jsonReason.isEmpty())
            return;
        QCOMPARE(run.lines.size(), size_t(2));
        for (const json &line : run.lines) {
            if (line.at("status") == "success")
                continue;
            QCOMPARE(line.at("status"), "uploadFail");
            QCOMPARE(QString::fromStdString(line.at("reason").get<std::string>()), jsonReason);
        }
    }

    // A service whose downloads are no image (an HTML maintenance page, after the retries):
    // every file fails with that reason, no original is replaced or moved, and the run's
    // status says it failed.
    void downloadsThatAreNoImage()
    {
        const QStringList images = makeTree();
        m_service->setDownloadFault(TestService::DownloadFault::HtmlPage);
        CliRun run;
        // --replace is the placement that would touch the originals, so it is the one that shows
        // whether a bad download is noticed before anything is moved.
        runCli({"--json", "--replace", inDir()}, run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == 1, qPrintable(run.summary()));
        QCOMPARE(run.lines.size(), size_t(images.size()));
        for (const json &line : run.lines) {
            QCOMPARE(line.at("status"), "downloadFail");
            QCOMPARE(line.at("reason"), "The service sent no image: text/html");
        }
        for (const QString &image : images)
            QCOMPARE(readFile(image), pictureBytes(QDir(m_dir->path()).relativeFilePath(image)));
        // A Trash folder that was never created gives an empty list too, so the check holds
        // whether or not the program made it.
        QCOMPARE(QDir(path("data/Trash/files")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A refused key or a used-up month stops the uploads at once: the files still waiting
    // are not sent, each file says why, and the exit status tells a script.
    void accountErrorsStopUploads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("watch"); // a watch ends too: every later file would be refused
        QTest::newRow("key refused") << 401 << QStringLiteral("API key refused") << false;
        QTest::newRow("month used up") << 429 << QStringLiteral("Monthly limit reached") << false;
        QTest::newRow("key refused while watching") << 401 << QStringLiteral("API key refused") << true;
        QTest::newRow("month used up while watching") << 429 << QStringLiteral("Monthly limit reached") << true;
    }

    void accountErrorsStopUploads()
    {
        QFETCH(int, status);
        QFETCH(QString, reason);
        QFETCH(bool, watch);
        const QStringList images = makeTree();
        // This replaces the script that init() set: every request gets the same refusal, whatever
        // key it carries.
        m_service->setHandler([status](const RecordedRequest &) {
            return ScriptedResponse::json(status, R"({"error":"Nope","message":"Not with this account."})");
        });
        CliRun run;
        // The service alone: Automatic would go on with this computer after a used-up month.
        runCli(QStringList{"--json", "--engine", "tinypng", "-j", "1", "-o", "out", inDir()}
                   + (watch ? QStringList{"--watch"} : QStringList()),
               run);
        if (QTest::currentTestFailed())
            return;
        // Status 3 is set apart from 1, so a script can tell an account problem from files that
        // failed one by one. In the watch rows no signal is sent; the program has to end by itself
        // for finish() to return.
        QVERIFY2(run.exitCode == 3, qPrintable(run.summary()));
        // The count is exact because of "-j 1". With several transfers at a time, other pictures
        // could already be on their way when the first refusal arrives.
        QCOMPARE(uploads(), 1);
        // Pictures that were not sent are reported too: the tree gives four lines for a single
        // upload, all with the same reason.
        QCOMPARE(run.lines.size(), size_t(images.size()));
        for (const json &line : run.lines) {
            QCOMPARE(line.at("status"), "uploadFail");
            QCOMPARE(QString::fromStdString(line.at("reason").get<std::string>()), reason);
        }
        QVERIFY2(run.err.contains("uploads stopped: " + reason.toUtf8()), qPrintable(run.summary()));
        QVERIFY(filesUnder(outDir()).isEmpty());
    }

    // --engine, the key and the service decide which engine makes each output; each line and
    // JSON object names it. Real pictures, so this computer has something to compress.
    void engineChoice_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<int>("serviceStatus"); // what each upload is answered with; 0: served
        QTest::addColumn<QString>("engine");    // of every output
        QTest::addColumn<int>("uploads");
        QTest::addColumn<QByteArray>("note");   // said once on stderr; empty: nothing of the engine
        QTest::addColumn<bool>("largeRefused"); // the 16-megapixel picture fails, the others do not

        // Said when neither the environment nor the credential store has a key and the choice of
        // engine was left to the program.
        const QByteArray noKey("no API key: compressing on this computer");
        QTest::newRow("auto without a key") << QStringList() << false << 0 << "local" << 0 << noKey << false;
        QTest::newRow("auto with a key") << QStringList{"--engine", "auto"} << true << 0 << "tinypng" << 3 << QByteArray()
                                         << false;
        // The first picture is sent and refused. It is then compressed here like the other two,
        // which gives one upload but three outputs by "local".
        QTest::newRow("auto, month used up") << QStringList() << true << 429 << "local" << 1
                                             << QByteArray("Monthly limit reached: the rest is compressed on this computer")
                                             << false;
        QTest::newRow("tinypng") << QStringList{"--engine", "tinypng"} << true << 0 << "tinypng" << 3 << QByteArray()
                                 << false;
        QTest::newRow("local with a key") << QStringList{"--engine", "local"} << true << 0 << "local" << 0 << QByteArray()
                                          << false;
        // The limit is in megapixels. The large picture has 4096 x 4096 = 16,777,216 pixels, far
        // above one million, and is the one that must fail.
        QTest::newRow("local under a pixel limit") << QStringList{"--engine", "local", "--pixel-limit", "1"} << true << 0
                                                   << "local" << 0 << QByteArray() << true;
    }

    void engineChoice()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, withKey);
        QFETCH(int, serviceStatus);
        QFETCH(QString, engine);
        QFETCH(int, uploads);
        QFETCH(QByteArray, note);
        QFETCH(bool, largeRefused);
        const QString large = QStringLiteral("symbolic-d.webp"); // 4096 x 4096
        const QStringList real{QStringLiteral("skimage/chelsea.png"), QStringLiteral("skimage/rocket.jpg"),
                               QStringLiteral("backgrounds/") + large};
        QUILLBY_REQUIRE_PICTURES(copyRealPictures(real));
        if (QTest::currentTestFailed())
            return;
        // For a status other than 0 this replaces the script that init() set, so no upload
        // succeeds in such a row.
        if (serviceStatus != 0) {
            m_service->setHandler([serviceStatus](const RecordedRequest &) {
                return ScriptedResponse::json(serviceStatus, R"({"error":"TooManyRequests","message":"Used up."})");
            });
        }
        QProcessEnvironment env = environment();
        if (!withKey) {
            // Two sources of a key have to be closed. This environment cuts off the credential
            // store, and the variable is removed separately because environment() had set it.
            env = environmentWithoutStores();
            env.remove(QStringLiteral("QUILLBY_API_KEY"));
        }
        CliRun run;
        runCli(QStringList{"--json", "-j", "1", "-o", "out"} + options + QStringList{inDir()}, run, env);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == (largeRefused ? 1 : 0), qPrintable(run.summary()));
        QCOMPARE(run.lines.size(), size_t(real.size()));
        for (const json &line : run.lines) {
            // The status is compared by file name, since the lines may come in any order.
            const bool refused = largeRefused && QString::fromStdString(line.at("file").get<std::string>()).endsWith(large);
            QCOMPARE(QString::fromStdString(line.at("status").get<std::string>()),
                     refused ? QStringLiteral("compressFail") : QStringLiteral("success"));
            // An object names an engine only when that engine made an output, so the refused
            // picture has no such member at all.
            if (refused)
                QVERIFY2(!line.contains("engine"), line.dump().c_str());
            else
                QCOMPARE(QString::fromStdString(line.at("engine").get<std::string>()), engine);
        }
        // The explicit this is needed: the fetched column named uploads hides the method of the
        // same name.
        QCOMPARE(this->uploads(), uploads);
        // A picture refused here says so on its own line; that is not a word about the engine.
        const qsizetype told = run.err.count("on this computer") - run.err.count(": failed on this computer");
        if (note.isEmpty())
            QVERIFY2(told == 0, qPrintable(run.summary()));
        else
            QVERIFY2(run.err.count(note) == 1, qPrintable(run.summary()));
        if (serviceStatus != 0)
            QVERIFY2(run.err.contains("moved to this computer: Monthly limit reached"), qPrintable(run.summary()));
        // A picture this computer refused says where it failed, not that an upload did.
        if (largeRefused) {
            QVERIFY2(run.err.contains(large.toUtf8() + ": failed on this computer: "), qPrintable(run.summary()));
            QVERIFY2(!run.err.contains("upload failed"), qPrintable(run.summary()));
        }
    }

    // The libraries loaded when first needed: one that cannot be loaded (an empty file of its
    // name comes first in the search path) fails the pictures that need it with the loader's
    // reason, and only those; the program still starts, as none of them is linked. Without
    // libcrypto the hashes are Qt's, the same digests: a second run finds every output.
    void withoutALibrary_data()
    {
        QTest::addColumn<QString>("soname");
        QTest::addColumn<QStringList>("failing"); // the pictures that fail; empty: none
        QTest::addColumn<QString>("detail");      // what their reason starts with

        // The names come from the build, so the decoy has the very name the program asks the
        // loader for. This is the one row in which no picture fails, and so the one that makes the
        // second run.
        QTest::newRow("libcrypto") << QStringLiteral(QUILLBY_CRYPTO_SONAME) << QStringList() << QString();
        QTest::newRow("libjpeg") << QStringLiteral(QUILLBY_JPEG_SONAME) << QStringList{"rocket.jpg"}
                                 << "libjpeg could not be loaded: ";
        // This row and the next fail the same WebP picture, as it needs both libraries. The PNG
        // picture likewise depends on two, the quantiser and the deflate library.
        QTest::newRow("libwebp") << QStringLiteral(QUILLBY_WEBP_SONAME) << QStringList{"vnc-d.webp"}
                                 << "libwebp could not be loaded: ";
        QTest::newRow("libwebpdemux") << QStringLiteral(QUILLBY_WEBPDEMUX_SONAME) << QStringList{"vnc-d.webp"}
                                      << "libwebpdemux could not be loaded: ";
        QTest::newRow("libimagequant") << QStringLiteral(QUILLBY_IMAGEQUANT_SONAME) << QStringList{"chelsea.png"}
                                       << "libimagequant could not be loaded: ";
        QTest::newRow("libdeflate") << QStringLiteral(QUILLBY_DEFLATE_SONAME) << QStringList{"chelsea.png"}
                                    << "libdeflate could not be loaded: ";
        // The perceptual measure: every lossy output needs it.
        QTest::newRow("libjxl") << QStringLiteral(QUILLBY_JXL_SONAME)
                                << QStringList{"chelsea.png", "rocket.jpg", "vnc-d.webp"} << "libjxl could not be loaded: ";
    }

    void withoutALibrary()
    {
        QFETCH(QString, soname);
        QFETCH(QStringList, failing);
        QFETCH(QString, detail);
        const QStringList real{QStringLiteral("skimage/chelsea.png"), QStringLiteral("skimage/rocket.jpg"),
                               QStringLiteral("backgrounds/vnc-d.webp")};
        QUILLBY_REQUIRE_PICTURES(copyRealPictures(real));
        if (QTest::currentTestFailed())
            return;
        // The loader looks into LD_LIBRARY_PATH before the system's folders, finds this empty file
        // and gives up on it with a message that names its path. The check on the reason uses that
        // path to prove that the decoy caused the failure.
        const QString decoy = path(QStringLiteral("decoys/") + soname);
        writeFile(decoy, QByteArray());
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), path(QStringLiteral("decoys")));

        // The second pass uses the same output folder and no --force, so a picture compressed in
        // the first pass has to come back as "skipped". With failing pictures the loop stops after
        // one pass.
        for (const bool again : {false, true}) {
            CliRun run;
            runCli(QStringList{"--json", "--engine", "local", "-o", "out", inDir()}, run, env);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(run.exitCode == (failing.isEmpty() ? 0 : 1), qPrintable(run.summary()));
            QCOMPARE(run.lines.size(), size_t(real.size()));
            for (const json &line : run.lines) {
                const QString file = QFileInfo(QString::fromStdString(line.at("file").get<std::string>())).fileName();
                const QString status = QString::fromStdString(line.at("status").get<std::string>());
                if (!failing.contains(file)) {
                    QVERIFY2(status == (again ? "skipped" : "success"), line.dump().c_str());
                    continue;
                }
                QVERIFY2(status == "compressFail", line.dump().c_str());
                const QString reason = QString::fromStdString(line.at("reason").get<std::string>());
                // The first part shows that the right library is blamed, the second that the
                // loader's own message was passed on.
                QVERIFY2(reason.startsWith(detail) && reason.contains(decoy), qPrintable(reason));
            }
            if (!failing.isEmpty())
                break;
        }
    }

    // A transient answer is tried again by the pipeline, as in the app.
    void retriesTransientFailure()
    {
        writeFile(path(QStringLiteral("in/a.png")), pictureBytes(QStringLiteral("in/a.png")));
        TestService *service = m_service.get();
        // The handler refers to this local counter, so requests may arrive only while this
        // function runs. runCli() returns after the program has ended, and nothing asks the
        // service after that.
        int shrinks = 0;
        m_service->setHandler([service, &shrinks](const RecordedRequest &request) {
            // The first POST gets 503 and each later one a normal record. Everything that is not a
            // POST is the download of the output.
            if (request.method == "POST")
                return ++shrinks == 1 ? ScriptedResponse::json(503, R"({"error":"Busy"})")
                                      : shrunk(*service, request, QStringLiteral("/output/1"));
            return ScriptedResponse::make(200, compressed, "image/png");
        });
        CliRun run;
        runCli({"--json", "-o", "out", path(QStringLiteral("in/a.png"))}, run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == 0, qPrintable(run.summary()));
        // Exactly one refused attempt and one that worked; a higher count would mean that an
        // accepted picture was sent again.
        QCOMPARE(shrinks, 2);
        QCOMPARE(run.lines.size(), size_t(1));
        QCOMPARE(run.lines[0].at("status"), "success");
        QCOMPARE(readFile(path(QStringLiteral("out/a.png"))), compressed);
    }

    // However the program ends mid-batch (Ctrl-C, a TERM from a service manager, a closed
    // terminal's HUP, a crash), only whole outputs are under output names; a signal leaves no
    // temporary file and tells each unfinished file as cancelled. Run again, it finishes the
    // job: only the unfinished files are sent, nothing is made twice, and no temporary file of
    // ours stays.
    void endMidBatchThenResume_data()
    {
        // An exit code after a signal follows the shell's convention of 128 plus the signal's
        // number: SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143, SIGHUP is 1 and gives
        // 129. SIGKILL cannot be caught, so the program has no exit code of its own and -1 picks
        // the other branch.
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<int>("exitCode"); // -1: killed
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
        QTest::newRow("SIGHUP") << int(SIGHUP) << 129;
        QTest::newRow("SIGKILL") << int(SIGKILL) << -1;
    }

    void endMidBatchThenResume()
    {
        QFETCH(int, signalNumber);
        QFETCH(int, exitCode);
        makeTree();
        TestService *service = m_service.get();
        // Two files come back at once; the other two send half their bytes, then stall.
        m_service->setHandler([service](const RecordedRequest &request) {
            if (request.method == "POST") {
                // The record's url is chosen by the picture's first bytes, which carry its name.
                // The later download request holds no picture, so the path in that url is all that
                // tells fast from slow.
                const bool fast = request.body.startsWith("picture:in/UPPER") || request.body.startsWith("picture:in/a.png");
                return shrunk(*service, request, fast ? QStringLiteral("/output/fast") : QStringLiteral("/output/slow"));
            }
            ScriptedResponse answer = ScriptedResponse::make(200, compressed, "image/png");
            if (request.path() == QLatin1String("/output/slow")) {
                // Half of 104 bytes is 52, sent at once; the other half would follow after a
                // minute. A slow download thus has a temporary file with content and stays
                // unfinished for as long as the test needs.
                answer.pieceSize = compressed.size() / 2;
                answer.pieceIntervalMs = 60000;
                answer.firstPieceAtOnce = true;
            }
            return answer;
        });
        QProcess process;
        // Four transfers for four pictures, so that both slow downloads and both fast ones are
        // under way together. With fewer, a stalled one could hold back a picture the test waits
        // for.
        start(process, {"--json", "-j", "4", "-o", "out", inDir()}, environment());
        if (QTest::currentTestFailed())
            return;
        // Hidden files are not asked for, so the temporary files, whose names start with a dot, do
        // not count as outputs.
        const auto outputs = [this] { return QDir(outDir()).entryList(QDir::Files, QDir::Name); };
        const auto halves = [this] {
            int count = 0;
            // Only parts with content count. An empty temporary file would mean that the first
            // half has not been written yet and that the signal would come too early.
            for (const QFileInfo &part : QDir(outDir()).entryInfoList({".quillby-*"}, QDir::Files | QDir::Hidden))
                count += part.size() > 0;
            return count;
        };
        // This fixes the moment of the signal: two whole outputs and two half-written files. The
        // macro keeps the event loop running while it tries, so the service can go on answering.
        QTRY_VERIFY_WITH_TIMEOUT(outputs().size() == 2 && halves() == 2, 60000);
        QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);

        // A killed program cannot clean up, so nothing is checked about temporary files in this
        // branch. They may still lie in out/ and are left for the second run to deal with.
        if (exitCode < 0) {
            QVERIFY(process.waitForFinished(20000));
            QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        } else {
            CliRun run;
            finish(process, run);
            if (QTest::currentTestFailed())
                return;
            QVERIFY2(run.exitCode == exitCode, qPrintable(run.summary()));
            // Every picture gets a line even though the run was cut short: two finished ones and
            // two cancelled.
            QCOMPARE(run.lines.size(), size_t(4));
            int cancelled = 0;
            for (const json &line : run.lines)
                cancelled += line.at("status") == "cancelled";
            QCOMPARE(cancelled, 2);
            QVERIFY2(run.err.contains("4 files: 2 compressed, 2 cancelled"), qPrintable(run.summary()));
            QVERIFY2(run.err.contains("interrupted"), qPrintable(run.summary()));
            QCOMPARE(halves(), 0);
        }
        // Checked for all four signals, SIGKILL included: no output name may stand for half a
        // file. The order is by character code, capitals first.
        QCOMPARE(outputs(), (QStringList{"UPPER.PNG", "a.png"}));
        for (const QString &name : outputs())
            QCOMPARE(readFile(outDir() + "/" + name), compressed);

        // Again, with a service that answers at once.
        m_service->useTinyLikeScript(apiKey, compressed);
        // The request list is emptied so that the count below covers the second run alone.
        m_service->clearRequests();
        CliRun again;
        runCli({"--json", "-o", "out", inDir()}, again);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(again.exitCode == 0, qPrintable(again.summary()));
        // Only the two interrupted pictures are sent. The finished ones are reported as skipped
        // and still name the output they have from the first run.
        QCOMPARE(uploads(), 2);
        int skipped = 0;
        for (const json &line : again.lines) {
            if (line.at("status") == "skipped") {
                ++skipped;
                QVERIFY(!line.at("output").is_null());
            }
        }
        QCOMPARE(skipped, 2);
        QCOMPARE(outputs(), (QStringList{"UPPER.PNG", "a.png", "b.jpg", "c.webp"}));
        // This matters most after SIGKILL, where the first run left its parts behind: the second
        // run has to remove them as well as write the missing outputs.
        QCOMPARE(QDir(outDir()).entryList({".quillby-*"}, QDir::Files | QDir::Hidden), QStringList());
    }

    // --replace puts each output in its original's place, the original in the Trash; a second
    // run costs nothing; --force sends them all again (here with automatic parallel transfers).
    void replaceAndForce()
    {
        const QStringList images = makeTree();
        CliRun run;
        runCli({"--json", "--replace", inDir()}, run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == 0, qPrintable(run.summary()));
        for (const QString &image : images) {
            QCOMPARE(readFile(image), compressed);
            // The Trash of the desktop standard lies below XDG_DATA_HOME, here data/, with the
            // files in Trash/files. The four pictures have different names, so each one keeps its
            // own there.
            const QString inTrash = path("data/Trash/files/" + QFileInfo(image).fileName());
            QCOMPARE(readFile(inTrash), pictureBytes(QDir(m_dir->path()).relativeFilePath(image)));
        }
        QCOMPARE(uploads(), images.size());

        m_service->clearRequests();
        CliRun second;
        runCli({"--json", "--replace", inDir()}, second);
        QVERIFY2(second.exitCode == 0, qPrintable(second.summary()));
        // The pictures now in the folder are the program's own outputs, and it recognises them:
        // none is sent and each is reported as skipped.
        QCOMPARE(uploads(), 0);
        for (const json &line : second.lines)
            QCOMPARE(line.at("status"), "skipped");

        CliRun forced;
        // The inputs are now the outputs of the first run, which would be skipped without --force.
        // The requests were last cleared before the second run, which sent nothing, so the count
        // below belongs to this run alone.
        runCli({"--json", "--force", "-j", "auto", "-o", "out", inDir()}, forced);
        QVERIFY2(forced.exitCode == 0, qPrintable(forced.summary()));
        QCOMPARE(uploads(), images.size());
    }

    // --keep-dates and --no-keep-dates win over the stored "Keep file dates".
    void keepDatesOnTheCommandLine()
    {
        makeTree();
        const QString original = path("in/a.png");
        // Five days back is far enough that the old date and the time of the run cannot be
        // confused.
        const QDateTime old = QDateTime::currentDateTime().addDays(-5);
        {
            QFile file(original);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        // The stored value says the opposite of the option, so a kept date can come only from the
        // command line.
        storePreferences({{"quillby.KKeepDatesKey", "false"}});
        CliRun kept;
        runCli({"--keep-dates", "-o", "out", original}, kept);
        QVERIFY2(kept.exitCode == 0, qPrintable(kept.summary()));
        // Compared in whole seconds, because a file system may store a time less finely than
        // QDateTime holds it.
        QCOMPARE(QFileInfo(outDir() + "/a.png").lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());

        storePreferences({});
        CliRun dated;
        // The same picture was compressed a moment ago, so --force is needed to get a new output
        // at all. The first output is still in the folder, which makes the new name a_1.png.
        runCli({"--no-keep-dates", "--force", "-o", "out", original}, dated);
        QVERIFY2(dated.exitCode == 0, qPrintable(dated.summary()));
        // Four days after the old date is still a day ago. A copied date would fail this and the
        // time of the run passes it, with plenty of room for a coarse clock.
        QVERIFY(QFileInfo(outDir() + "/a_1.png").lastModified() > old.addDays(4));
    }

    // Options on the command line go to the service; a converted output takes its type's ending.
    void convertOnTheCommandLine()
    {
        makeTree();
        CliRun run;
        runCli({"--json", "--convert", "webp", "--resize", "fit:200x100", "--preserve", "copyright", "-o", "out",
                path("in/a.png"), path("in/sub/b.jpg")},
               run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == 0, qPrintable(run.summary()));
        // The ending is replaced, not added to: a.png gives a.webp and b.jpg gives b.webp.
        QCOMPARE(QDir(outDir()).entryList(QDir::Files, QDir::Name), (QStringList{"a.webp", "b.webp"}));
        int options = 0;
        for (const RecordedRequest &request : m_service->requests()) {
            // Each picture causes two kinds of POST: its bytes go to /shrink, and the options go
            // to the address of its output. Only the second kind has the JSON body checked here.
            if (request.method != "POST" || request.path() == QLatin1String("/shrink"))
                continue;
            ++options;
            // The members have a fixed order, whatever the order on the command line, where
            // --convert came before --resize. The comparison is byte for byte, so a change of
            // order or spacing fails it.
            QCOMPARE(request.body, QByteArray(R"({"resize":{"method":"fit","width":200,"height":100},)"
                                              R"("convert":{"type":["image/webp"]},"preserve":["copyright"]})"));
        }
        QCOMPARE(options, 2);
    }

    // --watch compresses what is in the folder, then each picture that arrives, once, and its
    // own outputs never, wherever the placement puts them; SIGTERM ends it like a batch.
    void watch_data()
    {
        // Each row puts the outputs somewhere else in relation to the watched folder. In the rows
        // where they land inside it, the program sees its own files arrive and has to recognise
        // them.
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("outputs"); // relative, after a.png and new/b.png
        QTest::addColumn<QByteArray>("preferences"); // saved watched folders, or empty
        QTest::newRow("output folder") << QStringList{"-o", "out"} << QStringList{"out/a.png", "out/b.png"}
                                       << QByteArray();
        QTest::newRow("output folder inside the watched one")
            << QStringList{"-o", "in/shrunk"} << QStringList{"in/shrunk/a.png", "in/shrunk/b.png"} << QByteArray();
        // The output of in/a.png cannot take the name of its own original and becomes a_1.png. The
        // one of in/new/b.png moves up into in/, where b.png is still free.
        QTest::newRow("output folder is the watched one")
            << QStringList{"-o", "in"} << QStringList{"in/a_1.png", "in/b.png"} << QByteArray();
        QTest::newRow("next to the originals") << QStringList{"--suffix", ".min"}
                                               << QStringList{"in/a.min.png", "in/new/b.min.png"} << QByteArray();
        QTest::newRow("replacing the originals") << QStringList{"--replace"} << QStringList{"in/a.png", "in/new/b.png"}
                                                 << QByteArray();
        // No option says where outputs go; the saved entry for this folder does. "IN" stands for
        // the watched folder, whose path is not known until the row runs.
        QTest::newRow("as the watched folder is saved")
            << QStringList() << QStringList{"in/a.tiny.png", "in/new/b.tiny.png"}
            << QByteArray(R"([{"folder":"IN","mode":"nextToOriginal","suffix":".tiny","output":""}])");
    }

    void watch()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, outputs);
        QFETCH(QByteArray, preferences);
        writeFile(path(QStringLiteral("in/a.png")), pictureBytes(QStringLiteral("a")));
        writeFile(path(QStringLiteral("in/notes.txt")), "not a picture");
        // The watched folders are stored as JSON text inside a JSON string, so the list is passed
        // on as a string and not as an array. The saved output folder would lead to out/, which
        // the row must not use, since its entry asks for places next to the originals.
        if (!preferences.isEmpty())
            storePreferences({{"quillby.KSavePathKey", path(QStringLiteral("out")).toStdString()},
                              {"quillby.KWatchedFoldersKey",
                               QString::fromUtf8(preferences).replace(QStringLiteral("IN"), inDir()).toStdString()}});

        QProcess process;
        start(process, QStringList{"--json", "--watch"} + options + QStringList{inDir()}, environment());
        if (QTest::currentTestFailed())
            return;
        // Each call moves new stdout into a buffer shared by all calls and parses it again from
        // the start, so the result covers the run so far. The buffer sits behind a pointer because
        // a lambda's own captured values cannot be changed in a call.
        const auto lines = [&process, buffer = std::make_shared<QByteArray>()] {
            *buffer += process.readAllStandardOutput();
            std::vector<json> values;
            for (const QByteArray &line : buffer->split('\n')) {
                if (!line.isEmpty())
                    values.push_back(json::parse(line.constData(), line.constData() + line.size(), nullptr, false));
            }
            return values;
        };
        // The text file in the folder produces no line, since a watch takes only pictures from it.
        QTRY_COMPARE_WITH_TIMEOUT(lines().size(), size_t(1), 30000);
        QCOMPARE(lines().at(0).at("file"), path(QStringLiteral("in/a.png")).toStdString());
        QCOMPARE(lines().at(0).at("status"), "success");

        // A sub-folder made while it runs, and a picture written into it.
        writeFile(path(QStringLiteral("in/new/b.png")), pictureBytes(QStringLiteral("b")));
        QTRY_COMPARE_WITH_TIMEOUT(lines().size(), size_t(2), 30000);
        QCOMPARE(lines().at(1).at("file"), path(QStringLiteral("in/new/b.png")).toStdString());
        QCOMPARE(lines().at(1).at("status"), "success");
        QCOMPARE(QDir(m_dir->path()).absoluteFilePath(QString::fromStdString(lines().at(1).at("output").get<std::string>())),
                 path(outputs.at(1)));

        // Its outputs settle in the watched folder too: none is sent again.
        QTest::qWait(2500);
        QCOMPARE(lines().size(), size_t(2));
        QCOMPARE(uploads(), 2);
        for (const QString &output : outputs)
            QCOMPARE(readFile(path(output)), compressed);

        QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
        CliRun run;
        // The JSON lines have been read already, so the checks that follow use the exit code and
        // stderr.
        finish(process, run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == 143, qPrintable(run.summary()));
        QVERIFY2(run.err.contains("watching " + inDir().toUtf8()), qPrintable(run.summary()));
        QVERIFY2(run.err.contains("2 files: 2 compressed"), qPrintable(run.summary()));
        QVERIFY2(run.err.contains("interrupted"), qPrintable(run.summary()));
        // A run with no end has no count of the whole to show.
        QVERIFY2(!run.err.contains("[1/"), qPrintable(run.summary()));
        QCOMPARE(uploads(), 2);

        // Started again, it tells of the picture that came while it was down, and only of that:
        // what it compressed before is skipped, silently.
        writeFile(path(QStringLiteral("in/while-down.png")), pictureBytes(QStringLiteral("while-down")));
        QProcess again;
        // The options are the same as before, so the program looks for its earlier outputs in the
        // same places.
        start(again, QStringList{"--json", "--watch"} + options + QStringList{inDir()}, environment());
        if (QTest::currentTestFailed())
            return;
        // Also stops waiting when the program has ended by itself, instead of using up the whole
        // time. The output is only noticed here and left unread, so that finish() can collect all
        // of it.
        QTRY_VERIFY_WITH_TIMEOUT(again.bytesAvailable() > 0 || again.state() != QProcess::Running, 30000);
        QTest::qWait(2500);
        QCOMPARE(::kill(pid_t(again.processId()), SIGTERM), 0);
        CliRun second;
        finish(again, second);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(second.exitCode == 143, qPrintable(second.summary()));
        // After the first line there was another pause, so a late line about an older picture
        // would be counted here.
        QVERIFY2(second.lines.size() == 1, qPrintable(second.summary()));
        QCOMPARE(second.lines.at(0).at("file"), path(QStringLiteral("in/while-down.png")).toStdString());
        QCOMPARE(second.lines.at(0).at("status"), "success");
        // The requests were not cleared in between: two from the first watch and one for the new
        // picture.
        QCOMPARE(uploads(), 3);
    }

    // One watch has one placement: folders saved with different ones cannot share it.
    void watchFoldersSavedApart()
    {
        writeFile(path(QStringLiteral("in/a.png")), pictureBytes(QStringLiteral("a")));
        QVERIFY(QDir().mkpath(path(QStringLiteral("other"))));
        // The two entries disagree in their mode, which is what makes a common watch impossible.
        // The outer braces form a list of two objects, each built from name and value pairs.
        const nlohmann::ordered_json watched = {
            {{"folder", inDir().toStdString()}, {"mode", "nextToOriginal"}, {"suffix", ".min"}, {"output", ""}},
            {{"folder", path(QStringLiteral("other")).toStdString()}, {"mode", "outputFolder"}, {"suffix", ""},
             {"output", ""}}};
        storePreferences({{"quillby.KSavePathKey", outDir().toStdString()},
                          {"quillby.KWatchedFoldersKey", watched.dump()}});
        CliRun run;
        runCli({"--watch", inDir(), path(QStringLiteral("other"))}, run);
        if (QTest::currentTestFailed())
            return;
        // Treated as a usage error, status 2, before anything is sent.
        QVERIFY2(run.exitCode == 2, qPrintable(run.summary()));
        QVERIFY2(run.err.contains("are saved with different output places"), qPrintable(run.summary()));
        QVERIFY(m_service->requests().isEmpty());

        // Told where the outputs go, they can.
        QProcess process;
        // With -o the command line decides for both folders, so their saved places no longer
        // matter.
        start(process, {"--json", "--watch", "-o", "out", inDir(), path(QStringLiteral("other"))}, environment());
        if (QTest::currentTestFailed())
            return;
        // An output gets its name only when it is whole, so its presence shows that the watch has
        // started and handled the picture.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path(QStringLiteral("out/a.png"))), 30000);
        QCOMPARE(::kill(pid_t(process.processId()), SIGINT), 0);
        CliRun watching;
        finish(process, watching);
        QVERIFY2(watching.exitCode == 130, qPrintable(watching.summary()));
    }

    // Anything the program cannot run is a usage error, found before any file is sent.
    void usageErrors_data()
    {
        // Each message is a part of the expected text, long enough to tell which check refused the
        // command line. Where a row has a wrong value, the rest of the line is usable, so that the
        // one mistake decides.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("withKey");
        QTest::addColumn<QByteArray>("message");

        QTest::newRow("no path") << QStringList{"-o", "out"} << true << QByteArray("no PATH given");
        QTest::newRow("unknown option") << QStringList{"--fast", "in"} << true << QByteArray("Unknown option 'fast'");
        QTest::newRow("option without its value") << QStringList{"in", "-j"} << true << QByteArray("Missing value after '-j'");
        // This row and the next two cover a number below the range, one above it and a word. All
        // get the same message, which names both accepted forms.
        QTest::newRow("no jobs") << QStringList{"-j", "0", "in"} << true << QByteArray("--jobs wants auto or a whole number");
        QTest::newRow("too many jobs") << QStringList{"--jobs=33", "in"} << true << QByteArray("--jobs wants auto or a whole number");
        QTest::newRow("jobs not a number") << QStringList{"-j", "many", "in"} << true << QByteArray("--jobs wants auto or a whole number");
        QTest::newRow("output and suffix") << QStringList{"-o", "out", "--suffix", ".s", "in"} << true
                                           << QByteArray("--output and --suffix cannot be used together");
        QTest::newRow("empty suffix") << QStringList{"--suffix", "", "in"} << true << QByteArray("--suffix wants");
        QTest::newRow("dates kept and not") << QStringList{"--keep-dates", "--no-keep-dates", "in"} << true
                                            << QByteArray("--keep-dates and --no-keep-dates cannot be used together");
        QTest::newRow("suffix with a folder") << QStringList{"--suffix", "x/y", "in"} << true
                                              << QByteArray("--suffix cannot contain");
        // One missing path refuses the whole command line, although the folder in front of it
        // exists and has pictures to send.
        QTest::newRow("missing path") << QStringList{"-o", "out", "in", "in/gone.png"} << true
                                      << QByteArray("in/gone.png: no such file or folder");
        // Only --engine tinypng makes a missing key an error; with the automatic choice the
        // program compresses on this computer, as engineChoice() shows.
        QTest::newRow("no key for the service") << QStringList{"--engine", "tinypng", "-o", "out", "in"} << false
                                                << QByteArray("no API key");
        QTest::newRow("unknown engine") << QStringList{"--engine", "gpu", "-o", "out", "in"} << true
                                        << QByteArray("--engine wants one of auto, tinypng, local");
        QTest::newRow("no pixel limit") << QStringList{"--pixel-limit", "0", "-o", "out", "in"} << true
                                        << QByteArray("--pixel-limit wants a whole number of megapixels");
        QTest::newRow("pixel limit not a number") << QStringList{"--pixel-limit", "lots", "-o", "out", "in"} << true
                                                  << QByteArray("--pixel-limit wants a whole number of megapixels");
        // Neither an option nor a stored preference says where outputs go, and the program does
        // not pick a place by itself.
        QTest::newRow("no output folder") << QStringList{"in"} << true << QByteArray("no output folder");
        QTest::newRow("replace with output") << QStringList{"--replace", "-o", "out", "in"} << true
                                             << QByteArray("--replace cannot be used with --output");
        QTest::newRow("unknown type") << QStringList{"--convert", "gif", "-o", "out", "in"} << true
                                      << QByteArray("--convert wants one of keep, webp, avif, png, jpeg, smallest, not \"gif\"");
        QTest::newRow("unknown quality") << QStringList{"--quality", "best", "-o", "out", "in"} << true
                                         << QByteArray("--quality wants one of smallest, balanced, high, lossless or a number from 1 to 100, not \"best\"");
        QTest::newRow("quality above the scale") << QStringList{"--quality", "101", "-o", "out", "in"} << true
                                                 << QByteArray("--quality wants one of smallest");
        QTest::newRow("size limit not a size") << QStringList{"--max-size", "big", "-o", "out", "in"} << true
                                               << QByteArray("--max-size wants a size such as 500KB or 2MB, not \"big\"");
        QTest::newRow("size limit of nothing") << QStringList{"--max-size", "0", "-o", "out", "in"} << true
                                               << QByteArray("--max-size wants a size");
        QTest::newRow("quality twice") << QStringList{"--quality", "high", "--quality", "10", "-o", "out", "in"} << true
                                       << QByteArray("--quality given more than once");
        QTest::newRow("empty suffix") << QStringList{"--suffix", "", "in"} << true
                                      << QByteArray("--suffix wants a text to add to each name");
        QTest::newRow("bad background") << QStringList{"--background", "ff0000", "-o", "out", "in"} << true
                                        << QByteArray("--background wants");
        // The methods differ in how many sides they take: scale wants one, fit and cover want
        // both. A side of zero counts as missing.
        QTest::newRow("scale with both sides") << QStringList{"--resize", "scale:800x600", "-o", "out", "in"} << true
                                               << QByteArray("--resize scale wants one side");
        QTest::newRow("fit with one side") << QStringList{"--resize", "fit:800", "-o", "out", "in"} << true
                                           << QByteArray("--resize fit wants both sides");
        QTest::newRow("zero side") << QStringList{"--resize", "cover:0x10", "-o", "out", "in"} << true
                                   << QByteArray("--resize cover wants both sides");
        QTest::newRow("unknown method") << QStringList{"--resize", "stretch:10x10", "-o", "out", "in"} << true
                                        << QByteArray("--resize wants scale:W");
        QTest::newRow("unknown metadata") << QStringList{"--preserve", "copyright,gps", "-o", "out", "in"} << true
                                          << QByteArray("--preserve wants any of copyright, creation, location");
        // A watch takes folders only. The file exists and would be accepted by a run without
        // --watch.
        QTest::newRow("watch a file") << QStringList{"--watch", "-o", "out", "in/a.png"} << true
                                      << QByteArray("in/a.png: not a folder");
        QTest::newRow("watch a missing folder") << QStringList{"--watch", "-o", "out", "in", "in/gone"} << true
                                                << QByteArray("in/gone: no such folder");
        QTest::newRow("watch and force") << QStringList{"--watch", "--force", "-o", "out", "in"} << true
                                         << QByteArray("--force cannot be used with --watch");
        QTest::newRow("convert twice") << QStringList{"--convert", "webp", "--convert", "avif", "-o", "out", "in"}
                                       << true << QByteArray("--convert given more than once");
    }

    void usageErrors()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, withKey);
        QFETCH(QByteArray, message);
        makeTree();
        // With the credential store out of reach, a key that is saved on the machine cannot turn
        // the row without a key into a working command line.
        QProcessEnvironment env = environmentWithoutStores();
        if (!withKey)
            env.remove(QStringLiteral("QUILLBY_API_KEY"));
        CliRun run;
        runCli(arguments, run, env);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == 2, qPrintable(run.summary()));
        QVERIFY2(run.err.startsWith("quillby-cli: "), qPrintable(run.summary()));
        QVERIFY2(run.err.contains(message), qPrintable(run.summary()));
        // Stdout stays empty, so a script that reads it gets nothing to misread; the whole message
        // is on stderr and starts with the program's name.
        QCOMPARE(run.out, QByteArray());
        QVERIFY(m_service->requests().isEmpty());
        // init() does not create out/, so its presence would mean that the program began to work
        // before it had checked all its arguments.
        QVERIFY(!QFileInfo::exists(outDir()));
    }

    // The terminal program needs no display: nothing of Qt's GUI is linked in.
    void linksNoGui()
    {
        QProcess ldd;
        // ldd also lists the libraries that other libraries bring in, so an indirect dependency on
        // the GUI would show as well.
        ldd.start(QStringLiteral("ldd"), {QStringLiteral(QUILLBY_CLI_PATH)});
        QVERIFY(ldd.waitForFinished());
        const QByteArray libraries = ldd.readAllStandardOutput();
        // Guards the next check: if ldd printed nothing, the GUI library would be absent from the
        // text and the test would pass without having looked at anything.
        QVERIFY2(libraries.contains("libQt6Core"), libraries.constData());
        QVERIFY2(!libraries.contains("libQt6Gui"), libraries.constData());
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("help") << QStringLiteral("--help") << QByteArray("Usage: quillby-cli [options] PATH...\n");
        // The three pieces are joined by the compiler, so the version macro has to be a string
        // literal. The line break at the end makes sure that nothing follows the version number on
        // its line.
        QTest::newRow("version") << QStringLiteral("--version") << QByteArray("quillby-cli " QUILLBY_TEST_VERSION "\n");
    }

    void helpAndVersion()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, start);
        CliRun run;
        // A folder with the option shows that help and version win over any work: nothing is sent,
        // and a credential store that cannot be reached does not matter.
        runCli({option, inDir()}, run, environmentWithoutStores());
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == 0, qPrintable(run.summary()));
        QVERIFY2(run.out.startsWith(start), qPrintable(run.summary()));
        QCOMPARE(run.err, QByteArray());
        QVERIFY(m_service->requests().isEmpty());
    }

    // The core's console lines show on stderr with --verbose only, never on stdout, and
    // whatever happens the key is never printed.
    void consoleLinesAndKey_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("exitCode");

        QTest::newRow("plain") << QStringList() << false << 0;
        QTest::newRow("json") << QStringList{"--json"} << false << 0;
        QTest::newRow("verbose") << QStringList{"--verbose"} << false << 0;
        QTest::newRow("verbose json") << QStringList{"-v", "--json"} << false << 0;
        // A refused key is the case in which a careless error message would be most likely to
        // repeat it, so the verbose and the quiet form are both run with it.
        QTest::newRow("verbose json, key refused") << QStringList{"-v", "--json"} << true << 3;
        QTest::newRow("quiet, key refused") << QStringList{"-q"} << true << 3;
    }

    void consoleLinesAndKey()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, refused);
        QFETCH(int, exitCode);
        const QStringList images = makeTree();
        // The service now expects a different key while the program still sends the one from its
        // environment, so every upload is refused and the exit code is 3.
        if (refused)
            m_service->useTinyLikeScript(QStringLiteral("another-key"), compressed);
        CliRun run;
        runCli(options + QStringList{"-o", "out", inDir()}, run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.summary()));

        const bool verbose = options.contains("-v") || options.contains("--verbose");
        const bool json = options.contains("--json");
        // A line the item model writes at every status change.
        QCOMPARE(run.err.contains("setting status"), verbose);
        QVERIFY(!run.out.contains("setting status"));
        // Without --json, stdout has to be empty: the lines for people go to stderr, whatever the
        // other options are.
        if (json)
            QCOMPARE(run.lines.size(), size_t(images.size()));
        else
            QCOMPARE(run.out, QByteArray());
        const QByteArray output = run.out + run.err;
        QVERIFY(!output.contains(apiKey.toUtf8()));
        // The key also travels in encoded form in the Authorization header, so a printed header
        // would give it away without showing the plain text.
        QVERIFY(!output.contains(("api:" + apiKey.toUtf8()).toBase64()));
    }

    // Without QUILLBY_API_KEY the key is the one the app saved in the credential store.
    void keyFromCredentialStore()
    {
        // The test writes to and deletes from the real credential store of its session, which must
        // not be the keyring of the person who runs it.
        if (qEnvironmentVariableIsEmpty("QUILLBY_IN_TEST_SESSION"))
            QSKIP("needs the throwaway keyring of scripts/test");
        const QString stored = QStringLiteral("stored-cli-key-71c2");
        const CredentialStore credentials;
        const QString entry = QString::fromLatin1(CredentialStore::ApiKeyEntry);
        // The store works asynchronously; waitFor() runs the event loop until the write is done,
        // so the entry exists before the program is started.
        QCOMPARE(QCoro::waitFor(credentials.write(entry, stored)).outcome, CredentialStore::Outcome::done);
        // Removes the entry on every way out, also when a failed check returns early, so that
        // later tests do not find a stored key.
        auto forget = qScopeGuard([&] { QCoro::waitFor(credentials.remove(entry)); });
        // The service accepts only the stored key. A run that succeeds therefore proves that the
        // program read it from the store.
        m_service->useTinyLikeScript(stored, compressed);
        writeFile(path(QStringLiteral("in/a.png")), pictureBytes(QStringLiteral("in/a.png")));

        QProcessEnvironment env = environment();
        env.remove(QStringLiteral("QUILLBY_API_KEY"));
        CliRun run;
        // Verbose, so that the search for the key below covers the console lines too.
        runCli({"-v", "-o", "out", inDir()}, run, env);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == 0, qPrintable(run.summary()));
        QCOMPARE(readFile(path(QStringLiteral("out/a.png"))), compressed);
        QVERIFY(!(run.out + run.err).contains(stored.toUtf8()));
    }

    // The key from the environment is used, never kept: not in the credential store, not in
    // any file, even when the store has a key of its own.
    void environmentKeyIsNeverStored_data()
    {
        QTest::addColumn<QString>("storedBefore");
        // A null string, not merely an empty one, marks the row without an entry; the test asks
        // isNull() both before and after the run.
        QTest::newRow("nothing stored") << QString();
        QTest::newRow("another key stored") << QStringLiteral("the-app-key-0b1e");
    }

    void environmentKeyIsNeverStored()
    {
        QFETCH(QString, storedBefore);
        if (qEnvironmentVariableIsEmpty("QUILLBY_IN_TEST_SESSION"))
            QSKIP("needs the throwaway keyring of scripts/test");
        const CredentialStore credentials;
        const QString entry = QString::fromLatin1(CredentialStore::ApiKeyEntry);
        auto forget = qScopeGuard([&] { QCoro::waitFor(credentials.remove(entry)); });
        // An entry left by an earlier run would spoil this row, so it is removed first. The result
        // is not checked, because there may be nothing to remove.
        if (storedBefore.isNull())
            QCoro::waitFor(credentials.remove(entry));
        else
            QCOMPARE(QCoro::waitFor(credentials.write(entry, storedBefore)).outcome, CredentialStore::Outcome::done);
        // The output folder comes from the stored preferences, since the command line below has no
        // -o. The file written here is searched for the key as well.
        storePreferences({{"quillby.KSavePathKey", outDir().toStdString()}});
        makeTree();

        CliRun run;
        runCli({"--json", inDir()}, run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == 0, qPrintable(run.summary()));
        for (const RecordedRequest &request : m_service->requests()) {
            if (request.method == "POST")
                QCOMPARE(request.header("Authorization"), "Basic " + ("api:" + apiKey.toUtf8()).toBase64());
        }

        const CredentialStore::ReadResult after = QCoro::waitFor(credentials.read(entry));
        // The store has to be as it was: still without an entry, or still with the other key.
        // Finding the environment's key would fail either branch.
        if (storedBefore.isNull()) {
            QCOMPARE(after.outcome, CredentialStore::Outcome::notFound);
        } else {
            QCOMPARE(after.outcome, CredentialStore::Outcome::done);
            QCOMPARE(after.text, storedBefore);
        }
        for (const QString &file : filesUnder(m_dir->path()))
            QVERIFY2(!readFile(file).contains(apiKey.toUtf8()), qPrintable(file));
    }

    // Progress: on a terminal a bar that is redrawn in place and fits its width, with each
    // file's line above it; into a pipe one plain line per file; quiet, nothing when all is well.
    void progress_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<bool>("quiet");
        QTest::newRow("terminal") << true << false;
        QTest::newRow("pipe") << false << false;
        QTest::newRow("quiet terminal") << true << true;
        QTest::newRow("quiet pipe") << false << true;
    }

    void progress()
    {
        QFETCH(bool, terminal);
        QFETCH(bool, quiet);
        constexpr int columns = 100;
        const QStringList images = makeTree();
        const QStringList arguments = (quiet ? QStringList{"-q"} : QStringList()) + QStringList{"-o", "out", inDir()};

        QProcess process;
        PseudoTerminal pty;
        QProcessEnvironment env = environment();
        if (terminal) {
            QVERIFY(pty.open(columns));
            env.insert(QStringLiteral("TERM"), QStringLiteral("xterm"));
            // Runs in the child between fork and exec, after QProcess has set up its own pipes, so
            // stderr is moved from the pipe to the terminal. Little else is allowed at that point;
            // dup2() is. The descriptor is captured by value because the object belongs to the
            // parent.
            process.setChildProcessModifier([fd = pty.slave()] { ::dup2(fd, STDERR_FILENO); });
        }
        start(process, arguments, env);
        if (QTest::currentTestFailed())
            return;
        // Only now, as the child has its duplicate. See closeSlave() for why this process must not
        // keep its own.
        if (terminal)
            pty.closeSlave();
        CliRun run;
        finish(process, run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == 0, qPrintable(run.summary()));
        QCOMPARE(run.out, QByteArray());
        // The terminal turns each line break into "\r\n".
        const QByteArray err = terminal ? pty.drain().replace("\r\n", "\n") : run.err;
        if (quiet) {
            QCOMPARE(err, QByteArray());
            return;
        }

        // On a terminal, the bars drawn before a line, each erased before the line is written:
        // all fit the width, and the line itself is plain.
        auto text = [terminal, columns](const QByteArray &line) -> QByteArray {
            if (!terminal)
                return line;
            // An erase is a carriage return followed by the escape sequence that clears to the end
            // of the line, four bytes together. Whatever follows the last one is the text that
            // stays visible; without any erase, the whole line is.
            const qsizetype lastErase = line.lastIndexOf("\r\033[K");
            if (lastErase < 0)
                return line;
            // For "\rBAR\033[K\r\033[Kline" the part before the last erase is "\rBAR\033[K". Split
            // at the carriage returns it gives an empty piece and "BAR\033[K", which is the bar to
            // check.
            for (const QByteArray &bar : line.left(lastErase).split('\r')) {
                if (bar.isEmpty())
                    continue;
                // The closing escape sequence has three bytes that take no room on the screen.
                // What is left must be shorter than 100, so at most 99: a line that filled the
                // last column could wrap, and a carriage return would then no longer reach its
                // start. A bad bar is returned as text, so the caller's check fails and shows it.
                if (!bar.endsWith("\033[K") || bar.size() - 3 >= columns || !bar.contains(" files  saved ")
                    || !bar.contains(" left"))
                    return "bad bar: " + bar;
            }
            return line.mid(lastErase + 4);
        };

        QList<QByteArray> lines = err.split('\n');
        QCOMPARE(lines.takeLast(), QByteArray()); // ends with a line break
        // The summary comes last and is taken off, so that exactly one line per picture remains.
        const QByteArray summary = text(lines.takeLast());
        QVERIFY2(summary.startsWith("4 files: 4 compressed; saved "), summary.constData());
        QCOMPARE(lines.size(), images.size());

        QStringList told;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QByteArray line = text(lines[i]);
            if (!terminal) {
                // The counter follows the order in which files finish, which is not fixed. The
                // number must therefore match the line's position, while the names are collected
                // and sorted before they are compared.
                const QByteArray counter = QStringLiteral("[%1/%2] ").arg(i + 1).arg(images.size()).toUtf8();
                QVERIFY2(line.startsWith(counter), line.constData());
                line = line.mid(counter.size());
            }
            QVERIFY2(!line.contains('\r') && !line.contains('\033'), line.constData());
            const qsizetype colon = line.indexOf(": ");
            told << QString::fromUtf8(line.left(colon));
            // The inputs are between 4016 and 4028 bytes, for example 4016 / 1024 = 3.92, so all
            // are shown as 3.9 KB. Changing the length in pictureBytes() or the compressed bytes
            // means changing this text.
            QVERIFY2(line.mid(colon).startsWith(": 3.9 KB -> 104 B, saved "), line.constData());
        }
        told.sort();
        QStringList expected = images;
        expected.sort();
        QCOMPARE(told, expected);
        // The bar was drawn at least once.
        QCOMPARE(err.contains(" files  saved "), terminal);
    }

    // --json with stderr on a terminal: the bar only where the JSON lines cannot meet it on a
    // screen (stdout into a file); with stdout on the terminal too, or into a pipe that may
    // lead there, plain counted lines instead, and every JSON line stays whole.
    void jsonBesideTheBar_data()
    {
        QTest::addColumn<QString>("stdoutTo"); // "terminal", "pipe" or "file"
        QTest::addColumn<bool>("bar");
        QTest::newRow("stdout on the terminal") << QStringLiteral("terminal") << false;
        QTest::newRow("stdout into a pipe") << QStringLiteral("pipe") << false;
        QTest::newRow("stdout into a file") << QStringLiteral("file") << true;
    }

    void jsonBesideTheBar()
    {
        QFETCH(QString, stdoutTo);
        QFETCH(bool, bar);
        const QStringList images = makeTree();
        QProcess process;
        PseudoTerminal pty;
        QVERIFY(pty.open(100));
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("TERM"), QStringLiteral("xterm"));
        // In this case both streams go to the same screen and the pipe to this process stays
        // empty, so finish() finds no JSON lines and they are picked out of the terminal's text
        // below.
        const bool both = stdoutTo == QLatin1String("terminal");
        process.setChildProcessModifier([fd = pty.slave(), both] {
            ::dup2(fd, STDERR_FILENO);
            if (both)
                ::dup2(fd, STDOUT_FILENO);
        });
        const QString outFile = path(QStringLiteral("lines.json"));
        // Has to be set before the start. The program then sees a plain file as its stdout while
        // stderr is still a terminal.
        if (stdoutTo == QLatin1String("file"))
            process.setStandardOutputFile(outFile);
        start(process, {QStringLiteral("--json"), QStringLiteral("-o"), QStringLiteral("out"), inDir()}, env);
        if (QTest::currentTestFailed())
            return;
        pty.closeSlave();
        CliRun run;
        finish(process, run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == 0, qPrintable(run.summary()));
        const QByteArray screen = pty.drain().replace("\r\n", "\n");
        QCOMPARE(screen.contains(" files  saved "), bar);
        // Without a bar there is no redrawing at all, so neither a carriage return nor an escape
        // sequence may be left once the line breaks have been converted.
        if (!bar)
            QVERIFY2(!screen.contains('\r') && !screen.contains('\033'), screen.constData());

        QByteArray jsonText = stdoutTo == QLatin1String("file") ? readFile(outFile) : run.out;
        if (both) {
            // The JSON lines among the plain ones, each whole on its line.
            QByteArrayList objects;
            for (const QByteArray &line : screen.split('\n'))
                if (line.startsWith('{'))
                    objects << line;
            jsonText = objects.join('\n');
        }
        int objects = 0;
        for (const QByteArray &line : jsonText.split('\n')) {
            if (line.isEmpty())
                continue;
            const json value = json::parse(line.constData(), line.constData() + line.size(), nullptr, false);
            // The order of the two conditions matters: value() throws for anything that is not an
            // object, and a line that was torn apart parses to a discarded value.
            QVERIFY2(value.is_object() && value.value("status", "") == "success", line.constData());
            ++objects;
        }
        QCOMPARE(objects, images.size());
    }

    // An index the program may not use (here one a newer version wrote): the files are
    // compressed all the same, the index is left as it was, and stderr says so once.
    void indexItCannotUseIsToldOnce()
    {
        const QString index = path(QStringLiteral("data/quillby/outputs.sqlite"));
        QVERIFY(QDir().mkpath(QFileInfo(index).absolutePath()));
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(index).constData(), &db), SQLITE_OK);
        // The version number in the file's header is what marks it as newer. The table makes it a
        // real database with content, so a program that rebuilt the index would visibly change the
        // file.
        QCOMPARE(sqlite3_exec(db, "CREATE TABLE future (x); PRAGMA user_version = 9", nullptr, nullptr, nullptr),
                 SQLITE_OK);
        // Closed before the bytes are read, so that this connection holds nothing back and the
        // copy is what the program will find.
        sqlite3_close(db);
        const QByteArray before = readFile(index);
        writeFile(path(QStringLiteral("in/a.png")), pictureBytes(QStringLiteral("a")));
        // Two pictures, since with a single one a message repeated for each file would not be
        // noticed.
        writeFile(path(QStringLiteral("in/b.png")), pictureBytes(QStringLiteral("b")));

        CliRun run;
        runCli({QStringLiteral("-o"), outDir(), path(QStringLiteral("in/a.png")), path(QStringLiteral("in/b.png"))}, run);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(run.exitCode == 0, qPrintable(run.summary()));
        QCOMPARE(filesUnder(outDir()), (QStringList{outDir() + "/a.png", outDir() + "/b.png"}));
        // Only the lines that mention resuming are kept, and the comparison wants exactly one, so
        // a second warning of this kind with any wording fails too.
        const QStringList told = QString::fromUtf8(run.err).split(QLatin1Char('\n')).filter(QStringLiteral("resume"));
        QCOMPARE(told, QStringList{QStringLiteral(
                           "quillby-cli: resume is off for this run: its index was written by a newer quillby")});
        // Byte for byte the same: the program may neither upgrade the index nor add its new
        // outputs to it.
        QCOMPARE(readFile(index), before);
    }
};

// Makes a main() with a QCoreApplication, so the tests need no display. The generated file
// included below holds the meta-object code of the class, which is needed because Q_OBJECT is used
// in a source file and not in a header.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
