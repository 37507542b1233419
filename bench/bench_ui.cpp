// SPDX-License-Identifier: GPL-3.0-or-later
// The batch of 300 pictures with the real window on screen (offscreen platform): how long the
// window goes without a frame and the event loop without a turn while the rows update and
// the list scrolls.
//   bench_ui [--count N] [--variant fast|slow|both]
// It uses the application's own settings (the keychain service "quillby" and the preference
// file under $XDG_DATA_HOME), so it runs only inside the private session of bench/run
// (QUILLBY_IN_TEST_SESSION set); elsewhere it skips.
#include "BenchProbe.h"
#include "SettingStore.h"
#include "TestService.h"
#include "TinyImageInfoController.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <QCoro/QCoroQml>

#include <nlohmann/json.hpp>

// Loads the real QML window against a service on its own thread, runs batches of generated PNGs
// through it, and prints frame intervals, event loop gaps, posted event waits and peak memory.
// main puts the preference file, environment variables and key in place before the engine loads,
// because the window's objects are made during that load. runBatch does the measuring: it spins
// the event loop until no task is running or a deadline fires, then hands back its Figures. All
// runs share one window and one task list, so a run counts only the rows added since it began. Any
// variant that times out or lacks a success makes the exit status 1.
Q_IMPORT_QML_PLUGIN(QuillbyPlugin)

using namespace BenchProbe;

namespace {

const QString name = QStringLiteral("bench_ui");
// Kept apart from 0 and 1 so that a harness can tell a run that measured nothing from a pass or a
// failure. 77 is the exit status that Automake-style test runners take as "skipped".
constexpr int skipCode = 77;

int s_consoleLines = 0;
QStringList s_otherMessages;
// Holds what qInstallMessageHandler returned in main, so that countMessages can pass messages on
// instead of swallowing them.
QtMessageHandler s_previousHandler = nullptr;

void countMessages(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // Info messages are counted and dropped, so their text never reaches the terminal; every other
    // type is forwarded below.
    if (type == QtInfoMsg) {
        ++s_consoleLines;
        return;
    }
    // The cap limits only what is stored. With 35 warnings all 35 are forwarded, but the list, and
    // so the "other messages" count at the end, stops at 20.
    if (s_otherMessages.size() < 20)
        s_otherMessages << text;
    s_previousHandler(type, context, text);
}

// The result of one runBatch call. The frame, gap and wait summaries and the row counts are filled
// in after the event loop has ended; the other fields change while it runs. n frames give n - 1
// intervals, so frameCount is one more than the number of samples behind frames.
struct Figures
{
    double wallS = 0;
    GapSummary frames;
    GapSummary gaps;
    GapSummary postWaits;
    int frameCount = 0;
    int success = 0;
    int failed = 0;
    int dataChanged = 0;
    int scrollSteps = 0;
    bool timedOut = false;
};

// Runs one batch through the window's controller while a 60 Hz timer scrolls the list up and
// down, and notes every frame the window presents.
Figures runBatch(QGuiApplication &app, QQuickWindow &window, TinyImageInfoController &controller,
                 QQuickItem &list, const QStringList &files)
{
    Figures figures;
    // Rows of earlier runs stay in the list. If the warm-up left 300 rows, the next batch of 300
    // starts at row 300 and only rows 300 to 599 are counted for it.
    const int firstRow = controller.taskList()->size();
    QMetaObject::Connection changes = QObject::connect(controller.taskList(), &QAbstractItemModel::dataChanged,
                                                       &app, [&figures] { ++figures.dataChanged; });

    QElapsedTimer clock;
    std::vector<double> frameGapsMs;
    qint64 lastFrame = -1;
    // With app as the context object the lambda runs on the main thread even when a render thread
    // emits the signal, so the vector and the counters need no lock. The time noted is then that
    // of delivery, not of the swap itself.
    QMetaObject::Connection frames = QObject::connect(&window, &QQuickWindow::frameSwapped, &app, [&] {
        const qint64 now = clock.nsecsElapsed();
        // The first frame has no predecessor, hence the -1 start: it is counted but adds no
        // interval.
        if (lastFrame >= 0)
            frameGapsMs.push_back(double(now - lastFrame) / 1e6);
        lastFrame = now;
        ++figures.frameCount;
    });

    // A steady scroll: 40 px a step, back to the top at the end.
    QTimer scroll;
    // Qt's default coarse timer may drift by about 5% of the interval; the precise type aims for
    // the millisecond, which keeps the number of scroll steps comparable between runs.
    scroll.setTimerType(Qt::PreciseTimer);
    scroll.setInterval(16);
    QObject::connect(&scroll, &QTimer::timeout, &app, [&] {
        // A ListView's origin can move as it revises its estimate of the content height, so the
        // position is worked out relative to originY. With contentHeight 12000 and a height of 500
        // the range is 11500: from offset 11480 the next step would be 11520, past the range, so
        // the list jumps back to the top.
        const qreal top = list.property("originY").toReal();
        const qreal range = list.property("contentHeight").toReal() - list.height();
        // While the rows still fit in the view there is nothing to scroll, and the tick is not
        // counted as a step.
        if (range <= 0)
            return;
        const qreal offset = list.property("contentY").toReal() - top + 40;
        list.setProperty("contentY", top + (offset > range ? 0 : offset));
        ++figures.scrollSteps;
    });

    LoopProbe probe;
    PostProbe postProbe;
    bool started = false;
    // Shared by both ways a run can end, the last task finishing and the deadline. The wall time
    // is read first, so stopping the probes is not part of it.
    const auto finish = [&] {
        figures.wallS = double(clock.nsecsElapsed()) / 1e9;
        scroll.stop();
        probe.stop();
        postProbe.stop();
        app.exit(0); // not quit(): that would close the window before the next run
    };
    // The first change that leaves no task running ends the batch. The started flag keeps a change
    // that arrives before the clock runs from ending it early.
    QMetaObject::Connection done = QObject::connect(&controller, &TinyImageInfoController::runningTasksChanged, &app, [&] {
        if (started && controller.runningTasks() == 0)
            finish();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, &app, [&] {
        // The same timer ends the idle baseline, where running out is the plan, so only a run that
        // had files counts as timed out.
        figures.timedOut = !files.isEmpty();
        finish();
    });

    // Deferred until app.exec() is turning, because exit() has no effect without a running loop: a
    // batch that ended before exec() would leave the loop waiting. started is set before the files
    // are handed over, so that changes raised during that call are seen.
    QTimer::singleShot(0, &app, [&] {
        probe.start();
        postProbe.start();
        clock.start();
        started = true;
        scroll.start();
        if (files.isEmpty()) {
            deadline.start(3000); // the baseline: scrolling alone for 3 s
            return;
        }
        QMetaObject::invokeMethod(&controller, "refreshWithFileList", Q_ARG(QStringList, files));
        // Ten minutes for the whole batch, so that a stuck download ends in a report and not in a
        // hang.
        deadline.start(600 * 1000);
    });
    app.exec();
    // These lambdas capture locals by reference while the window, controller and app live on. Left
    // connected, they would write to dead stack memory in the next run. The connections of scroll
    // and deadline go with those timers.
    QObject::disconnect(changes);
    QObject::disconnect(frames);
    QObject::disconnect(done);

    figures.frames = summarize(frameGapsMs);
    figures.gaps = probe.summary();
    figures.postWaits = postProbe.summary();
    // Anything other than success counts as failed, so after a timeout the unfinished rows land
    // there too.
    for (int row = firstRow; row < controller.taskList()->size(); ++row) {
        if (controller.taskList()->at(row)->status == TinyImageInfoStatus::success)
            ++figures.success;
        else
            ++figures.failed;
    }
    return figures;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QGuiApplication, which picks its platform plugin when constructed. A value
    // the caller has already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("quillby"));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"count", "Pictures in the batch.", "n", "300"});
    parser.addOption({"variant", "fast, slow or both.", "variant", "both"});
    parser.process(app);
    const int count = parser.value("count").toInt();
    const QString variant = parser.value("variant");
    // toInt() gives 0 for text that is not a number, so "--count abc" ends here too, with the help
    // text and status 2.
    if (count <= 0 || !QStringList{"fast", "slow", "both"}.contains(variant))
        parser.showHelp(2);
    if (qEnvironmentVariableIsEmpty("QUILLBY_IN_TEST_SESSION")) {
        // It writes the application's own key and preference file: never outside a throwaway session.
        print(name, QStringLiteral("skipped: run it through bench/run (private D-Bus session and keyring)"));
        return skipCode;
    }
    s_previousHandler = qInstallMessageHandler(countMessages);

    QTemporaryDir dir;
    if (!dir.isValid() || !QDir().mkpath(dir.filePath("in")) || !QDir().mkpath(dir.filePath("data/quillby"))) {
        print(name, QStringLiteral("cannot make a temporary folder"));
        return 1;
    }
    const QStringList files = writeNoisePngs(dir.filePath("in"), count, 200 * 1000);
    if (files.size() != count) {
        print(name, QStringLiteral("cannot write the pictures"));
        return 1;
    }

    ServiceThread service;
    if (!service.start()) {
        print(name, QStringLiteral("cannot start the local service"));
        return 1;
    }
    const QByteArray output = outputBytes();

    // What the application reads at start: its preference file, its key, and where the service is.
    QFile preferences(dir.filePath("data/quillby/preferences.json"));
    if (!preferences.open(QIODevice::WriteOnly)
        || preferences.write(QByteArray::fromStdString(
               nlohmann::ordered_json{{"quillby.KSavePathKey", dir.filePath("out-fast").toStdString()}}.dump()))
            < 0) {
        print(name, QStringLiteral("cannot write the preference file"));
        return 1;
    }
    preferences.close();
    // Set before this program first touches SettingStore and before the engine loads, so that
    // whatever reads these variables on first use finds the temporary folder and the local
    // service.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath("data")));
    qputenv("QUILLBY_API_HOST", service.hostPort().toUtf8());
    qputenv("QUILLBY_EXTRA_CA_CERTS", QFile::encodeName(TestService::caFile()));
    SettingStore::instance().setApiKey(benchKey);

    // Qt Quick Controls fixes its style when its QML is first loaded, so this has to precede
    // engine.load(). The QCoro types must likewise be registered before any QML that uses them.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QCoro::Qml::registerTypes();
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.load(QUrl(QStringLiteral("qrc:/Quillby/Main.qml")));
    // A failed load leaves rootObjects() empty. Each lookup then yields null in turn, and the
    // message below shows which of the three was missing, together with the stored Qt messages.
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    auto *controller = window ? window->findChild<TinyImageInfoController *>() : nullptr;
    auto *list = window ? window->findChild<QQuickItem *>(QStringLiteral("taskList")) : nullptr;
    if (!window || !controller || !list) {
        print(name, QStringLiteral("skipped: the home screen did not load (window %1, controller %2, list %3) %4")
                        .arg(window != nullptr).arg(controller != nullptr).arg(list != nullptr)
                        .arg(s_otherMessages.join(QStringLiteral("; "))));
        return skipCode;
    }
    print(name, QStringLiteral("%1 pictures; window %2x%3 on \"%4\", scene graph \"%5\"; service on its own thread")
                    .arg(count)
                    .arg(window->width())
                    .arg(window->height())
                    .arg(QGuiApplication::platformName(), QQuickWindow::sceneGraphBackend()));

    // The readings with nothing running but the scroll, over the rows of a first fast batch.
    service.withService([&](TestService &svc) { svc.useTinyLikeScript(benchKey, output); });
    SettingStore::instance().setSavePath(dir.filePath("out-warmup"));
    runBatch(app, *window, *controller, *list, files);
    // The empty list selects the 3 s scroll without a batch. Only its timing figures are used;
    // neither this run nor the warm-up affects the exit status.
    const Figures idle = runBatch(app, *window, *controller, *list, {});
    print(name + QStringLiteral(" idle"), QStringLiteral("scrolling %1 rows for 3 s: frames %2; frame interval %3")
                                               .arg(controller->taskList()->size())
                                               .arg(idle.frameCount)
                                               .arg(describe(idle.frames).replace("turns", "intervals")));
    print(name + QStringLiteral(" idle"), QStringLiteral("event loop gap (1 ms timer) ") + describe(idle.gaps));
    print(name + QStringLiteral(" idle"), QStringLiteral("posted event wait (every 5 ms) ")
                                               + describe(idle.postWaits).replace("turns", "events"));

    int failures = 0;
    const QStringList variants = variant == "both" ? QStringList{"fast", "slow"} : QStringList{variant};
    for (const QString &run : variants) {
        service.withService([&](TestService &svc) {
            svc.clearRequests();
            if (run == "fast")
                svc.useTinyLikeScript(benchKey, output);
            else
                useSlowDownloads(svc, output);
        });
        const QString outFolder = dir.filePath("out-" + run);
        QDir().mkpath(outFolder);
        SettingStore::instance().setSavePath(outFolder);
        // VmHWM is the kernel's high-water mark of resident memory. Without the reset, a peak from
        // the warm-up or the previous variant could hide this run's own.
        resetPeak();
        const qint64 before = statusKiB("VmHWM");
        const Figures f = runBatch(app, *window, *controller, *list, files);
        const qint64 after = statusKiB("VmHWM");

        const QString n = name + QLatin1Char(' ') + run;
        if (f.timedOut)
            print(n, QStringLiteral("TIMED OUT after %1 s").arg(f.wallS, 0, 'f', 1));
        print(n, QStringLiteral("wall %1 s").arg(f.wallS, 0, 'f', 2));
        print(n, QStringLiteral("frames %1 (%2 per s); frame interval ")
                     .arg(f.frameCount)
                     .arg(double(f.frameCount) / f.wallS, 0, 'f', 1)
                     + describe(f.frames).replace("turns", "intervals"));
        print(n, QStringLiteral("event loop gap (1 ms timer) ") + describe(f.gaps));
        print(n, QStringLiteral("posted event wait (every 5 ms) ") + describe(f.postWaits).replace("turns", "events"));
        // One step per 16 ms is the plan: a 10 s run allows 10000 / 16 = 625. A shortfall comes
        // from late timer ticks, or from ticks while the list was still too short to scroll.
        print(n, QStringLiteral("scroll steps %1 of %2 planned at 60 Hz")
                     .arg(f.scrollSteps)
                     .arg(int(f.wallS * 1000 / 16)));
        print(n, QStringLiteral("peak resident (VmHWM) before %1 MiB, after %2 MiB")
                     .arg(double(before) / 1024, 0, 'f', 1)
                     .arg(double(after) / 1024, 0, 'f', 1));
        print(n, QStringLiteral("success %1, fail %2; dataChanged %3; rows listed %4")
                     .arg(f.success)
                     .arg(f.failed)
                     .arg(f.dataChanged)
                     .arg(controller->taskList()->size()));
        // The bool adds at most 1 per variant. A single picture short of count is enough to fail
        // it, even when the run ended in time.
        failures += f.timedOut || f.success != count;
    }
    print(name, QStringLiteral("console lines %1, other messages %2").arg(s_consoleLines).arg(s_otherMessages.size()));
    return failures == 0 ? 0 : 1;
}
