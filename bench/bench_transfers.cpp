// SPDX-License-Identifier: GPL-3.0-or-later
// A batch's network part as the pipeline runs it, driven straight through TransferScheduler
// and TinyServiceClient: each file waits for a slot, is uploaded streamed from disk (its
// SHA-256 taken as it goes), and its output is downloaded into a file. Against a service in
// another process (bench/transfers starts it), so the service's work does not share this
// process's threads.
//   bench_transfers --service HOST:PORT --ca PEM --files DIR --parallel auto|N
//                   [--start N] [--probe N] [--pace N] [--label TEXT]
// --start, --probe and --pace override ParallelismPolicy::Tuning (to choose its constants).
// Prints one line: wall time, files through, 503s, how the limit moved, peak memory.
// Needs a Secret Service (run it through bench/run).
#include "BenchProbe.h"
#include "CredentialStore.h"
#include "ParallelismPolicy.h"
#include "PreferenceStore.h"
#include "SettingStore.h"
#include "TinyServiceClient.h"
#include "TransferScheduler.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>


#include <QCoro/QCoroFuture>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace BenchProbe;

namespace {

// Sends the files of a folder through upload and download, one runOne() coroutine for each, and
// measures time, retries and the parallel limit. main() joins the parts with callbacks: the client
// reports attempts, these drive the scheduler, and its new limits go to TransferEngine and
// LimitTrace. The coroutines are started together and wait in acquire() for a slot. They share one
// Tally by reference, so it must outlive them; its done count tells a polling timer when to end
// the loop, after which the figures are printed.
struct Tally
{
    int done = 0;
    int succeeded = 0;
    int failed = 0;
    int retries = 0;
    int successes = 0;         // attempts that went through
    int transientFailures = 0; // 503s, resets, timeouts
    QStringList reasons;
};

// The limit over time: its largest value and its mean weighted by how long it held.
struct LimitTrace
{
    QElapsedTimer clock;
    int current = 0;
    int highest = 0;
    qint64 since = 0;
    double weighted = 0;

    // Closes the stretch of the old limit before taking the new one. Limit 4 for 2 s and then 8
    // for 2 s give (4 * 2 + 8 * 2) / 4 = 6 from mean(). Before the clock starts, now is 0, so
    // limits set during setup add no weight but still count towards highest.
    void set(int limit)
    {
        const qint64 now = clock.isValid() ? clock.nsecsElapsed() : 0;
        weighted += double(current) * double(now - since);
        since = now;
        current = limit;
        highest = std::max(highest, limit);
    }
    double mean() const
    {
        // The stretch since the last change is not in weighted yet, so it is added here.
        const qint64 now = clock.nsecsElapsed();
        return now > 0 ? (weighted + double(current) * double(now - since)) / double(now) : current;
    }
};

// input and output are taken by value so that the coroutine's frame owns them across its waits;
// scheduler, client and tally are references and have to live until it ends.
QCoro::Task<> runOne(TransferScheduler &scheduler, const TinyServiceClient &client, QString input, QString output,
                     Tally &tally)
{
    const bool granted = co_await scheduler.acquire();
    // Lives to the end of the coroutine, so one slot covers both the upload and the download.
    TransferScheduler::Slot slot(scheduler, granted);
    const TinyServiceClient::RetryCallback onRetry = [&tally](int, int) { ++tally.retries; };
    // Named, not a temporary inside the co_await: g++ 12 destroys those twice.
    const TinyServiceClient::UploadSource source{input};
    const TinyServiceClient::UploadResult uploaded = co_await client.upload(source, onRetry);
    bool saved = false;
    QString reason = uploaded.failure.reason();
    if (uploaded.info) {
        const OutputOptions options;
        const TinyServiceClient::ProgressCallback onProgress;
        // If the open fails, fd is -1 and is handed on as it is; there is then nothing to close.
        // Otherwise the file stays open until the download has been awaited.
        const int fd = ::open(QFile::encodeName(output).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const TinyServiceClient::DownloadResult downloaded =
            co_await client.download(*uploaded.info, fd, options, onProgress, onRetry);
        if (fd >= 0)
            ::close(fd);
        saved = downloaded.saved;
        reason = downloaded.failure.reason();
    }
    // Counted for success and failure alike: main() leaves its loop when done reaches the number
    // of files.
    ++tally.done;
    if (saved) {
        ++tally.succeeded;
    } else {
        ++tally.failed;
        // Keeps the first five reasons, as they all go onto one printed line.
        if (tally.reasons.size() < 5)
            tally.reasons << reason;
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"service", "host:port of the service.", "hostport"});
    parser.addOption({"ca", "The service's test root.", "pem"});
    parser.addOption({"files", "Upload every file in this folder.", "dir"});
    parser.addOption({"parallel", "auto, or a fixed number of parallel transfers.", "n", "auto"});
    const ParallelismPolicy::Tuning tuning;
    parser.addOption({"start", "Automatic: the limit to start from.", "n", QString::number(tuning.start)});
    parser.addOption({"probe", "Automatic: successes per added slot before any failure.", "n",
                      QString::number(tuning.probeSuccessesPerSlot)});
    parser.addOption({"pace", "Automatic: successes per slot of the limit for one more, after a failure.", "n",
                      QString::number(tuning.successesPerSlot)});
    parser.addOption({"label", "Names the figures.", "text"});
    parser.process(app);
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtInfoMsg) // console lines are many and say nothing here
            fprintf(stderr, "%s\n", qPrintable(text));
    });

    QStringList files;
    for (const QFileInfo &info : QDir(parser.value("files")).entryInfoList(QDir::Files, QDir::Name))
        files << info.absoluteFilePath();
    QTemporaryDir dir;
    // The outputs' folder: each download writes into a file the bench opens there.
    QDir(dir.path()).mkpath(QStringLiteral("out"));
    if (files.isEmpty() || !dir.isValid() || !parser.isSet("service")) {
        fprintf(stderr, "bench_transfers: nothing to send (--service, --ca, --files)\n");
        return 2;
    }
    const bool automatic = parser.value("parallel") == QLatin1String("auto");
    const QString label = parser.isSet("label")
        ? parser.value("label")
        : (automatic ? QStringLiteral("automatic") : QStringLiteral("fixed %1").arg(parser.value("parallel")));
    const QString name = QStringLiteral("bench_transfers ") + label;

    // Preferences and key entry are this run's own: a file in the temporary folder and a name with
    // the process id.
    SettingStore store(PreferenceStore::createForFile(dir.filePath("prefs.json")),
                       CredentialStore(QStringLiteral("quillby-bench-%1").arg(QCoreApplication::applicationPid())),
                       [] { return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }(); });
    store.setApiKey(benchKey);
    TinyServiceClient client(store, AppEnvironment::fromValues(parser.value("service"), parser.value("ca")));
    // The 1 holds until setPolicy() or setLimit() below.
    TransferScheduler scheduler(1);
    Tally tally;
    LimitTrace trace;
    TinyServiceClient::Limits limits;
    // Attempts are counted for the report and passed on to the scheduler; anything but Succeeded
    // is taken as a transient failure.
    limits.onAttempt = [&](TinyServiceClient::Attempt attempt) {
        if (attempt == TinyServiceClient::Attempt::Succeeded) {
            ++tally.successes;
            scheduler.transferSucceeded();
        } else {
            ++tally.transientFailures;
            scheduler.transferFailedTransiently();
        }
    };
    client.setLimits(limits);
    // Set before the policy or fixed limit, so that a change announced while those are applied is
    // not missed. The engine's connection limit follows the scheduler's.
    scheduler.setLimitListener([&trace](int limit) {
        TransferEngine::instance().setConnectionLimit(limit);
        trace.set(limit);
    });
    if (automatic)
        scheduler.setPolicy(ParallelismPolicy::automatic(
            {parser.value("start").toInt(), parser.value("probe").toInt(), parser.value("pace").toInt()}));
    else
        scheduler.setLimit(parser.value("parallel").toInt());
    // Read now, because the limit may have moved by the time it is printed.
    const int startLimit = scheduler.limit();

    struct rusage before {};
    getrusage(RUSAGE_SELF, &before);
    const qint64 residentBefore = statusKiB("VmRSS");
    QElapsedTimer wall;
    double wallS = 0;
    std::vector<QCoro::Task<>> tasks;
    // Runs once the loop turns. QCoro tasks start when called, so each runs to its first real wait
    // before the next is made. Outputs are named by index: the first file's is out/0.
    QTimer::singleShot(0, &app, [&] {
        wall.start();
        trace.clock.start();
        for (int i = 0; i < files.size(); ++i)
            tasks.push_back(runOne(scheduler, client, files[i], dir.filePath(QStringLiteral("out/%1").arg(i)),
                                   tally));
    });
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        // files is not empty, so this cannot hold before the tasks have started. Polling every 5
        // ms can add about that much to the wall time.
        if (tally.done == files.size()) {
            wallS = double(wall.nsecsElapsed()) / 1e9;
            app.quit();
        }
    });
    poll.start(5);
    app.exec();

    struct rusage after {};
    getrusage(RUSAGE_SELF, &after);
    // Summed after the wall time was taken, so it costs no measured time.
    qint64 inputBytes = 0;
    for (const QString &file : files)
        inputBytes += QFileInfo(file).size();
    print(name, QStringLiteral("%1 files (%2 MB): wall %3 s, %4 through, %5 failed%6")
                    .arg(files.size())
                    .arg(double(inputBytes) / 1e6, 0, 'f', 1)
                    .arg(wallS, 0, 'f', 2)
                    .arg(tally.succeeded)
                    .arg(tally.failed)
                    .arg(tally.reasons.isEmpty() ? QString() : QStringLiteral(" (") + tally.reasons.join("; ") + ')'));
    print(name, QStringLiteral("attempts: %1 through, %2 failed transiently (503s, resets, timeouts), %3 retries")
                    .arg(tally.successes)
                    .arg(tally.transientFailures)
                    .arg(tally.retries));
    print(name, QStringLiteral("parallel transfers: started at %1, highest %2, mean over time %3, ended at %4")
                    .arg(startLimit)
                    .arg(trace.highest)
                    .arg(trace.mean(), 0, 'f', 1)
                    .arg(scheduler.limit()));
    // ru_maxrss is in KiB on Linux and covers the life of the process, start-up included, so it is
    // no growth figure; the resident size from before the batch is printed beside it for
    // comparison.
    print(name, QStringLiteral("peak resident (ru_maxrss) %1 MiB; resident before the batch %2 MiB")
                    .arg(double(after.ru_maxrss) / 1024, 0, 'f', 1)
                    .arg(double(residentBefore) / 1024, 0, 'f', 1));
    // The main figures again as key=value pairs, with the wall time to three places and the memory
    // left in KiB.
    print(name, QStringLiteral("machine-readable: wall=%1 ok=%2 failed=%3 transient=%4 maxrss_kib=%5")
                    .arg(wallS, 0, 'f', 3)
                    .arg(tally.succeeded)
                    .arg(tally.failed)
                    .arg(tally.transientFailures)
                    .arg(after.ru_maxrss));
    return tally.failed == 0 ? 0 : 1;
}
