// SPDX-License-Identifier: GPL-3.0-or-later
// One window's batch of 300 pictures of about 200 KB against the local HTTPS service: how
// long it takes, how much memory it needs, and how long the event loop is ever kept busy.
//   bench_batch [--count N] [--variant fast|slow|both] [--jobs K]
//   bench_batch --service HOST:PORT --ca PEM --files DIR [--jobs K]   (a service in another process)
// "fast": the service answers at once; "slow": each 150 KB download arrives in paced pieces,
// so every task reports progress for a while with all of them in flight.
// Needs a Secret Service (run it through bench/run).
#include "BenchProbe.h"
#include "CredentialStore.h"
#include "PreferenceStore.h"
#include "SettingStore.h"
#include "TestService.h"
#include "TinyImageInfoController.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace BenchProbe;

namespace {

// Runs a batch of uploads through TinyImageInfoController and reports its speed, memory peak,
// event-loop delays and outcome. main() makes noise pictures and runs one or two variants against
// a ServiceThread, or hands over to runAgainstService() for an outside service. Around runBatch()
// both reset the peak and read VmHWM before and after; report() prints what came back in Figures.
// The controller, both probes and their callbacks are tied to the main thread, whose loop
// runBatch() turns until no task is running or the deadline passes.
const QString name = QStringLiteral("bench_batch");

int s_consoleLines = 0;
int s_otherMessages = 0;
QtMessageHandler s_previousHandler = nullptr;

// Console lines are counted, not printed: 300 tasks write a few thousand.
void countMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtInfoMsg) {
        ++s_consoleLines;
        return;
    }
    // Other kinds of message still reach the handler installed before this one.
    ++s_otherMessages;
    s_previousHandler(type, context, text);
}

struct Figures
{
    double wallS = 0;
    double refreshCallMs = 0;
    GapSummary gaps;
    GapSummary postWaits;
    // Tasks per status name, taken when the loop has ended; after a timeout that includes tasks
    // still under way.
    QMap<QString, int> statuses;
    int dataChanged = 0;
    int multiRowDataChanged = 0;
    int outputFiles = 0;
    int outputFilesRightSize = 0;
    bool timedOut = false;
};

// Blocks until the batch ends. The controller is made here and destroyed on return, so two
// variants do not share one. jobs goes straight to setParallelTransfers(), and a negative
// outputSize means that the size of the outputs is not known.
Figures runBatch(QCoreApplication &app, SettingStore &store, const AppEnvironment &environment,
                 const QStringList &files, const QString &outFolder, qint64 outputSize, int jobs)
{
    Figures figures;
    store.setSavePath(outFolder);
    TinyImageInfoController controller(store, environment);
    controller.setParallelTransfers(jobs);
    QObject::connect(controller.taskList(), &QAbstractItemModel::dataChanged, &controller,
                     [&figures](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                         ++figures.dataChanged;
                         // The comparison adds 1 for a signal that spans several rows and 0 for a
                         // single row.
                         figures.multiRowDataChanged += topLeft.row() != bottomRight.row();
                     });

    LoopProbe probe;
    PostProbe postProbe;
    QElapsedTimer wall;
    bool started = false;
    QObject::connect(&controller, &TinyImageInfoController::runningTasksChanged, &controller, [&] {
        // Without the flag, a signal sent before the batch is handed over would find no running
        // tasks and end the run at once.
        if (started && controller.runningTasks() == 0) {
            figures.wallS = double(wall.nsecsElapsed()) / 1e9;
            probe.stop();
            postProbe.stop();
            app.quit();
        }
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    // Ends a stuck batch with the same steps as a normal finish, so the figures up to now can
    // still be reported.
    QObject::connect(&deadline, &QTimer::timeout, &app, [&] {
        figures.timedOut = true;
        figures.wallS = double(wall.nsecsElapsed()) / 1e9;
        probe.stop();
        postProbe.stop();
        app.quit();
    });

    // Starting from inside the loop matters: quit() has no effect before exec(), and the probes'
    // timers need a turning loop to fire.
    QTimer::singleShot(0, &app, [&] {
        probe.start();
        postProbe.start();
        wall.start();
        started = true;
        // LoopProbe's first firing has to wait until this callback returns, so, unless the call
        // turns the loop itself, its time is not among the gaps. refreshCallMs holds it instead,
        // and events that PostProbe posts meanwhile show it as waits.
        controller.refreshWithFileList(files);
        figures.refreshCallMs = double(wall.nsecsElapsed()) / 1e6;
        deadline.start(600 * 1000);
    });
    app.exec();

    figures.gaps = probe.summary();
    figures.postWaits = postProbe.summary();
    for (int row = 0; row < controller.taskList()->size(); ++row)
        ++figures.statuses[statusName(controller.taskList()->at(row)->status)];
    const QFileInfoList outputs = QDir(outFolder).entryInfoList(QDir::Files);
    figures.outputFiles = int(outputs.size());
    // With a negative outputSize every file counts as having the right size.
    for (const QFileInfo &info : outputs)
        figures.outputFilesRightSize += outputSize < 0 || info.size() == outputSize;
    return figures;
}

// count must be above zero, since it is a divisor; both callers have turned away an empty batch by
// then. Memory comes in KiB and is divided by 1024: 102400 before and 153600 after print as 100.0,
// 150.0 and a growth of 50.0 MiB.
void report(const QString &variant, const Figures &f, int count, qint64 inputBytes, qint64 hwmBefore,
            qint64 hwmAfter, int requests)
{
    const QString n = name + QLatin1Char(' ') + variant;
    if (f.timedOut)
        print(n, QStringLiteral("TIMED OUT after %1 s").arg(f.wallS, 0, 'f', 1));
    print(n, QStringLiteral("wall %1 s (%2 files/s, %3 MB/s uploaded)")
                 .arg(f.wallS, 0, 'f', 2)
                 .arg(double(count) / f.wallS, 0, 'f', 1)
                 .arg(double(inputBytes) / 1e6 / f.wallS, 0, 'f', 1));
    print(n, QStringLiteral("refreshWithFileList call %1 ms").arg(f.refreshCallMs, 0, 'f', 1));
    print(n, QStringLiteral("peak resident (VmHWM) before %1 MiB, after %2 MiB, growth %3 MiB")
                 .arg(double(hwmBefore) / 1024, 0, 'f', 1)
                 .arg(double(hwmAfter) / 1024, 0, 'f', 1)
                 .arg(double(hwmAfter - hwmBefore) / 1024, 0, 'f', 1));
    print(n, QStringLiteral("event loop gap (1 ms timer) ") + describe(f.gaps));
    print(n, QStringLiteral("posted event wait (every 5 ms) ") + describe(f.postWaits).replace("turns", "events"));
    // Failures are the count minus the successes, so tasks in any other state are included: 300
    // pictures with 297 successes print "fail 3", and the bracket splits these by status name.
    QStringList failed;
    for (auto it = f.statuses.cbegin(); it != f.statuses.cend(); ++it) {
        if (it.key() != QLatin1String("success"))
            failed << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
    }
    print(n, QStringLiteral("success %1, fail %2%3")
                 .arg(f.statuses.value(QStringLiteral("success")))
                 .arg(count - f.statuses.value(QStringLiteral("success")))
                 .arg(failed.isEmpty() ? QString() : QStringLiteral(" (") + failed.join(QStringLiteral(", ")) + ')'));
    print(n, QStringLiteral("output files %1 (%2 with the served size)").arg(f.outputFiles).arg(f.outputFilesRightSize));
    print(n, QStringLiteral("dataChanged %1 (%2 per task, %3 spanning more than one row)")
                 .arg(f.dataChanged)
                 .arg(double(f.dataChanged) / count, 0, 'f', 1)
                 .arg(f.multiRowDataChanged));
    // -1 stands for a service in another process, whose requests cannot be counted from here.
    if (requests >= 0)
        print(n, QStringLiteral("service requests %1").arg(requests));
}

// The same batch against a service in another process (bench/vs_curl runs it beside curl).
int runAgainstService(QCoreApplication &app, const QString &hostPort, const QString &ca, const QString &folder,
                      int jobs)
{
    QStringList files;
    qint64 inputBytes = 0;
    for (const QFileInfo &info : QDir(folder).entryInfoList(QDir::Files, QDir::Name)) {
        files << info.absoluteFilePath();
        inputBytes += info.size();
    }
    QTemporaryDir dir;
    if (files.isEmpty() || !dir.isValid()) {
        print(name, QStringLiteral("no files in %1").arg(folder));
        return 2;
    }
    // Preferences go to the temporary folder and the key under a name with this process's id,
    // which keeps runs side by side apart. The coroutine lambda captures nothing, so it does not
    // matter that its closure is gone before the task is awaited.
    SettingStore store(PreferenceStore::createForFile(dir.filePath("prefs.json")),
                       CredentialStore(QStringLiteral("quillby-bench-%1").arg(QCoreApplication::applicationPid())),
                       [] { return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }(); });
    store.setApiKey(benchKey);
    const QString outFolder = dir.filePath("out");
    QDir().mkpath(outFolder);
    const bool reset = resetPeak();
    const qint64 before = statusKiB("VmHWM");
    const Figures figures =
        runBatch(app, store, AppEnvironment::fromValues(hostPort, ca), files, outFolder, -1, jobs);
    const qint64 after = statusKiB("VmHWM");
    if (!reset)
        print(name, QStringLiteral("(peak could not be reset; 'before' is the process peak so far)"));
    report(jobs == ParallelTransfers::Default ? QStringLiteral("automatic") : QStringLiteral("jobs %1").arg(jobs), figures, int(files.size()), inputBytes, before, after, -1);
    // The batch counts as worked only if it beat the deadline and each file succeeded; a folder
    // without files has already returned 2.
    return figures.timedOut || figures.statuses.value(QStringLiteral("success")) != files.size() ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"count", "Pictures in the batch.", "n", "300"});
    parser.addOption({"variant", "fast, slow or both.", "variant", "both"});
    parser.addOption({"jobs", "Parallel transfers (0: automatic).", "k", QString::number(ParallelTransfers::Default)});
    parser.addOption({"service", "host:port of a service in another process.", "hostport"});
    parser.addOption({"ca", "The test root for --service.", "pem"});
    parser.addOption({"files", "With --service: upload every file in this folder.", "dir"});
    parser.process(app);
    // Text that is not a number reads as 0, which the option's help gives as automatic.
    const int jobs = parser.value("jobs").toInt();
    s_previousHandler = qInstallMessageHandler(countMessages);
    if (parser.isSet("service"))
        return runAgainstService(app, parser.value("service"), parser.value("ca"), parser.value("files"), jobs);
    const int count = parser.value("count").toInt();
    const QString variant = parser.value("variant");
    // showHelp() ends the process, so bad values go no further; a count that is not a number reads
    // as 0 and is caught here too.
    if (count <= 0 || !QStringList{"fast", "slow", "both"}.contains(variant))
        parser.showHelp(2);

    QTemporaryDir dir;
    if (!dir.isValid() || !QDir().mkpath(dir.filePath("in"))) {
        print(name, QStringLiteral("cannot make a temporary folder"));
        return 1;
    }
    QElapsedTimer generation;
    generation.start();
    const QStringList files = writeNoisePngs(dir.filePath("in"), count, 200 * 1000);
    if (files.size() != count) {
        print(name, QStringLiteral("cannot write the pictures"));
        return 1;
    }
    qint64 inputBytes = 0;
    for (const QString &file : files)
        inputBytes += QFileInfo(file).size();
    print(name, QStringLiteral("%1 pictures, %2 KB each on average, written in %3 s (not counted)")
                    .arg(count)
                    .arg(double(inputBytes) / count / 1000, 0, 'f', 1)
                    .arg(double(generation.elapsed()) / 1000, 0, 'f', 2));

    ServiceThread service;
    if (!service.start()) {
        print(name, QStringLiteral("cannot start the local service"));
        return 1;
    }
    const QByteArray output = outputBytes();
    const AppEnvironment environment = AppEnvironment::fromValues(service.hostPort(), TestService::caFile());

    // A keychain entry of its own, so nothing else's key is touched.
    SettingStore store(PreferenceStore::createForFile(dir.filePath("prefs.json")),
                       CredentialStore(QStringLiteral("quillby-bench-%1").arg(QCoreApplication::applicationPid())),
                       [] { return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }(); });
    store.setApiKey(benchKey);

    print(name, QStringLiteral("service on its own thread at %1; loop probes: a 1 ms timer on the UI thread and events posted to it every 5 ms from another thread")
                    .arg(service.hostPort()));
    int failures = 0;
    const QStringList variants = variant == "both" ? QStringList{"fast", "slow"} : QStringList{variant};
    for (const QString &run : variants) {
        // withService() waits, so the script is in place and the request log cleared before the
        // batch begins; the captures by reference rely on that wait as well.
        service.withService([&](TestService &svc) {
            svc.clearRequests();
            if (run == "fast")
                svc.useTinyLikeScript(benchKey, output);
            else
                useSlowDownloads(svc, output);
        });
        // A folder per variant keeps the slow run's file count free of the fast run's outputs.
        const QString outFolder = dir.filePath("out-" + run);
        QDir().mkpath(outFolder);
        // VmHWM does not fall by itself: without a reset the second variant would start from the
        // first one's peak, and its growth could read 0.
        const bool reset = resetPeak();
        const qint64 before = statusKiB("VmHWM");
        const Figures figures = runBatch(app, store, environment, files, outFolder, output.size(), jobs);
        const qint64 after = statusKiB("VmHWM");
        int requests = 0;
        // The service lives on its own thread, so its requests are counted there.
        service.withService([&](TestService &svc) { requests = int(svc.requests().size()); });
        if (!reset)
            print(name, QStringLiteral("(peak could not be reset; 'before' is the process peak so far)"));
        report(run, figures, count, inputBytes, before, after, requests);
        // Adds at most 1 per variant, whether it timed out or some pictures failed.
        failures += figures.timedOut || figures.statuses.value(QStringLiteral("success")) != count;
    }
    print(name, QStringLiteral("console lines %1, other messages %2").arg(s_consoleLines).arg(s_otherMessages));
    // A benchmark reports; it fails only when the batch itself did not work.
    return failures == 0 ? 0 : 1;
}
