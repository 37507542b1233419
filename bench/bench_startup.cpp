// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the time from starting a program to its window's first frame, for the real
// quillby and for a minimal Qt Quick Controls (Material) window, under the same platform
// (the DISPLAY it is given; bench/startup runs it under Xvfb), alternating, 7 runs each.
// The first frame is seen from outside the program: Qt's render loop writes a line for each
// frame when the category qt.scenegraph.time.renderloop is on (and, with qt.scenegraph.renderloop,
// says which passes drew nothing), so neither program needs a hook of its own.
//   bench_startup QUILLBY MINIMAL [RUNS]
#include "BenchProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>

using namespace BenchProbe;

namespace {

const QString name = QStringLiteral("bench_startup");

// Whether the render loop's lines so far include a frame it drew. The threaded loop's first
// pass usually finds the window not ready and draws nothing, yet it still logs "frame rendered
// in 0ms": that line is not counted. The basic loop logs "Frame rendered with 'basic' renderloop".
bool firstFrameDrawn(const QByteArray &log)
{
    bool skipped = false;
    for (const QByteArray &line : log.split('\n')) {
        if (line.contains("skipping render"))
            skipped = true;
        else if (line.toLower().contains("frame rendered")) {
            if (!skipped)
                return true;
            skipped = false;
        }
    }
    return false;
}

// Milliseconds from start to the first frame, or -1 when none came in 60 s.
double firstFrameMs(const QString &program, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProgram(program);
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    double ms = -1;
    QByteArray seen;
    QObject::connect(&process, &QProcess::readyReadStandardError, [&] {
        seen += process.readAllStandardError();
        if (ms < 0 && firstFrameDrawn(seen))
            ms = double(clock.nsecsElapsed()) / 1e6;
    });
    clock.start();
    process.start();
    QElapsedTimer limit;
    limit.start();
    while (ms < 0 && limit.elapsed() < 60000 && process.state() != QProcess::NotRunning)
        process.waitForReadyRead(100);
    process.kill();
    process.waitForFinished(5000);
    if (ms < 0)
        print(name, QStringLiteral("%1 showed no frame; its last words: %2")
                        .arg(QFileInfo(program).fileName(), QString::fromLocal8Bit(seen.right(600))));
    return ms;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

QString list(const std::vector<double> &values)
{
    QStringList parts;
    for (double v : values)
        parts << QString::number(v, 'f', 0);
    return parts.join(QStringLiteral(" "));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        fprintf(stderr, "usage: bench_startup QUILLBY MINIMAL [RUNS]\n");
        return 2;
    }
    const int runs = args.size() > 3 ? args[3].toInt() : 7;
    QTemporaryDir home;
    if (!home.isValid())
        return 1;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.time.renderloop.debug=true;qt.scenegraph.renderloop.debug=true"));
    // quillby's own files in a fresh place, as on a first start; its window, not a hand-over.
    for (const char *variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString folder = home.filePath(QString::fromLatin1(variable));
        QDir().mkpath(folder);
        environment.insert(QString::fromLatin1(variable), folder);
    }
    environment.insert(QStringLiteral("QUILLBY_NO_HOST_ACTIONS"), QStringLiteral("1"));
    print(name, QStringLiteral("platform %1, DISPLAY %2, %3 runs each, alternating")
                    .arg(environment.value(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("(default)")),
                         environment.value(QStringLiteral("DISPLAY"), QStringLiteral("(none)")))
                    .arg(runs));

    std::vector<double> quillby;
    std::vector<double> minimal;
    // One unmeasured start each first: the disk cache then holds both, as on any later start.
    for (int run = -1; run < runs; ++run) {
        QProcessEnvironment own = environment;
        own.insert(QStringLiteral("QUILLBY_INSTANCE_NAME"), QStringLiteral("bench-startup-%1").arg(run + 1));
        const double q = firstFrameMs(args[1], own);
        const double m = firstFrameMs(args[2], environment);
        if (q < 0 || m < 0)
            return 1;
        if (run >= 0) {
            quillby.push_back(q);
            minimal.push_back(m);
        }
    }
    const double q = median(quillby);
    const double m = median(minimal);
    print(name, QStringLiteral("quillby: median %1 ms to the first frame (%2)").arg(q, 0, 'f', 0).arg(list(quillby)));
    print(name, QStringLiteral("minimal Material window: median %1 ms (%2)").arg(m, 0, 'f', 0).arg(list(minimal)));
    print(name, QStringLiteral("ratio quillby/minimal: %1 / %2 = %3   (target at most 1.1)")
                    .arg(q, 0, 'f', 0)
                    .arg(m, 0, 'f', 0)
                    .arg(q / m, 0, 'f', 2));
    return 0;
}
