// SPDX-License-Identifier: GPL-3.0-or-later
#include "BenchProbe.h"

#include "TestService.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace BenchProbe {

// Holds the measuring tools the benchmarks share: memory readings from /proc, noise pictures, a
// scripted local service and two event-loop probes. LoopProbe and PostProbe are used alike:
// start() and stop() on the thread under test, then summary(), which turns the stored nanoseconds
// into milliseconds and hands them to summarize(). ServiceThread keeps a TestService on a second
// thread and reaches it through blocking calls, so its start() has to come before withService().
qint64 statusKiB(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // The colon makes the whole field name match, not just its beginning. "VmHWM:   2048 kB" loses
    // prefix and padding, splits at the blank and gives 2048.
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

QStringList writeNoisePngs(const QString &folder, int count, qint64 bytes)
{
    // Three bytes a pixel of noise: the encoded file is about the raw size.
    const int side = int(std::sqrt(double(bytes) / 3.0));
    QStringList paths;
    // The fixed seed gives the same pictures on each run; one generator carries on through them,
    // so they differ among themselves.
    QRandomGenerator random(20240601);
    for (int n = 0; n < count; ++n) {
        QImage image(side, side, QImage::Format_RGB888);
        for (int y = 0; y < side; ++y) {
            // QImage pads its scan lines to 32 bits, so whole words fit. For 200000 bytes the side
            // is 258: 774 bytes of pixels, padded to 776, are filled as 194 words.
            auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
            random.fillRange(line, size_t(image.bytesPerLine() / 4));
        }
        const QString path = QDir(folder).filePath(QStringLiteral("picture-%1.png").arg(n, 3, 10, QLatin1Char('0')));
        if (!image.save(path, "PNG", 0))
            return {};
        paths << path;
    }
    return paths;
}

QByteArray outputBytes()
{
    return TestService::imageLike(QByteArray("shrunk-picture-bytes").repeated(150 * 1024 / 20));
}

void useSlowDownloads(TestService &service, const QByteArray &output)
{
    auto served = std::make_shared<int>(0);
    TestService *svc = &service;
    service.setHandler([svc, output, served](const RecordedRequest &request) {
        if (request.method == "POST" && request.path() == QLatin1String("/shrink")) {
            if (request.header("Authorization") != "Basic " + ("api:" + benchKey.toUtf8()).toBase64())
                return ScriptedResponse::json(401, R"({"error":"Unauthorized","message":"Credentials are invalid."})");
            const QString url = svc->url(QStringLiteral("/output/%1").arg(++*served));
            const nlohmann::ordered_json record = {
                {"input", {{"size", request.bodySize}, {"type", "image/png"}}},
                {"output",
                 {{"size", output.size()},
                  {"type", "image/png"},
                  {"ratio", double(output.size()) / double(std::max<qint64>(1, request.bodySize))},
                  {"url", url.toStdString()}}}};
            return ScriptedResponse::json(201, QByteArray::fromStdString(record.dump()))
                .withHeader("Location", url.toUtf8());
        }
        if (request.method == "GET" && request.path().startsWith(QLatin1String("/output/"))) {
            ScriptedResponse response = ScriptedResponse::make(200, output, "image/png");
            response.pieceSize = 8 * 1024;
            response.pieceIntervalMs = 20;
            return response;
        }
        return ScriptedResponse::make(404, "not found\n");
    });
}

void print(const QString &name, const QString &text)
{
    std::printf("%s: %s\n", qPrintable(name), qPrintable(text));
    std::fflush(stdout);
}

LoopProbe::LoopProbe(QObject *parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &LoopProbe::tick);
}

void LoopProbe::start()
{
    m_gapsNs.clear();
    // Room for about 17 minutes of 1 ms gaps, so the vector need not grow, and stall the loop,
    // during a measurement.
    m_gapsNs.reserve(1 << 20);
    m_last = -1;
    m_clock.start();
    m_timer.start();
}

void LoopProbe::stop()
{
    m_timer.stop();
    tick(); // the stretch up to now counts too
}

// The first firing after start() finds -1 and only sets the baseline, so n calls give n - 1 gaps.
// The time between start() and that firing is not recorded.
void LoopProbe::tick()
{
    const qint64 now = m_clock.nsecsElapsed();
    if (m_last >= 0)
        m_gapsNs.push_back(now - m_last);
    m_last = now;
}

GapSummary LoopProbe::summary() const
{
    std::vector<double> gapsMs;
    gapsMs.reserve(m_gapsNs.size());
    for (qint64 gap : m_gapsNs)
        gapsMs.push_back(double(gap) / 1e6);
    return summarize(std::move(gapsMs));
}

PostProbe::PostProbe()
{
    m_thread.setObjectName(QStringLiteral("bench-post-probe"));
}

PostProbe::~PostProbe()
{
    stop();
}

void PostProbe::start()
{
    m_waitsNs.clear();
    m_waitsNs.reserve(1 << 20);
    m_clock.start();
    m_running = true;
    m_timer = std::make_unique<QTimer>();
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(5);
    // The timer is its own context, so after the move this lambda runs on m_thread, while the
    // inner one is queued to m_receiver's thread. Both read the same clock.
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] {
        const qint64 posted = m_clock.nsecsElapsed();
        QMetaObject::invokeMethod(&m_receiver, [this, posted] {
            if (m_running)
                m_waitsNs.push_back(m_clock.nsecsElapsed() - posted);
        }, Qt::QueuedConnection);
    });
    // A QTimer has to be started on the thread it belongs to; started() is emitted there, so the
    // move comes first.
    m_timer->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::started, m_timer.get(), qOverload<>(&QTimer::start));
    m_thread.start();
}

void PostProbe::stop()
{
    if (!m_thread.isRunning())
        return;
    // The flag goes first so that events still queued on the loop add nothing. The blocking call
    // needs m_thread's event loop, so it must precede quit(); the timer is destroyed once the
    // thread has ended.
    m_running = false;
    QMetaObject::invokeMethod(m_timer.get(), [this] { m_timer->stop(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    m_timer.reset();
}

GapSummary PostProbe::summary() const
{
    std::vector<double> waitsMs;
    waitsMs.reserve(m_waitsNs.size());
    for (qint64 wait : m_waitsNs)
        waitsMs.push_back(double(wait) / 1e6);
    return summarize(std::move(waitsMs));
}

GapSummary summarize(std::vector<double> gapsMs)
{
    GapSummary summary;
    summary.samples = int(gapsMs.size());
    if (gapsMs.empty())
        return summary;
    std::sort(gapsMs.begin(), gapsMs.end());
    // The index is q times the count, rounded down: with 150 gaps p99 is element 148 and p50
    // element 75 of the sorted list. The clamp would matter for q = 1.
    const auto at = [&](double q) { return gapsMs[std::min(gapsMs.size() - 1, size_t(q * double(gapsMs.size())))]; };
    summary.maxMs = gapsMs.back();
    summary.p99Ms = at(0.99);
    summary.p50Ms = at(0.50);
    for (double gap : gapsMs) {
        summary.over16Ms += gap > 16.0;
        summary.over50Ms += gap > 50.0;
        summary.over100Ms += gap > 100.0;
    }
    return summary;
}

// bench_batch replaces the word "turns" in this text, so rewording it changes that report too.
QString describe(const GapSummary &gaps)
{
    return QStringLiteral("max %1 ms, p99 %2 ms, p50 %3 ms over %4 turns (>16 ms: %5, >50 ms: %6, >100 ms: %7)")
        .arg(gaps.maxMs, 0, 'f', 1)
        .arg(gaps.p99Ms, 0, 'f', 1)
        .arg(gaps.p50Ms, 0, 'f', 2)
        .arg(gaps.samples)
        .arg(gaps.over16Ms)
        .arg(gaps.over50Ms)
        .arg(gaps.over100Ms);
}

ServiceThread::ServiceThread()
{
    m_thread.setObjectName(QStringLiteral("bench-service"));
}

ServiceThread::~ServiceThread()
{
    // The service is deleted on the thread that made it, which needs that thread's loop, so this
    // precedes quit(). Without a start() there is no context and nothing to delete.
    if (m_context) {
        QMetaObject::invokeMethod(m_context.get(), [this] { delete m_service; m_service = nullptr; },
                                  Qt::BlockingQueuedConnection);
    }
    m_thread.quit();
    m_thread.wait();
    m_context.reset();
}

bool ServiceThread::start()
{
    m_thread.start();
    m_context = std::make_unique<QObject>();
    m_context->moveToThread(&m_thread);
    bool started = false;
    QMetaObject::invokeMethod(m_context.get(), [this, &started] {
        m_service = new TestService;
        m_service->setKeepBodies(false);
        started = m_service->start();
        m_hostPort = m_service->hostPort();
    }, Qt::BlockingQueuedConnection);
    return started;
}

// fn can be captured by reference because the caller waits until it has run. Calling this from the
// service's own thread would deadlock, and start() must have filled m_context and m_service.
void ServiceThread::withService(const std::function<void(TestService &)> &fn)
{
    QMetaObject::invokeMethod(m_context.get(), [this, &fn] { fn(*m_service); }, Qt::BlockingQueuedConnection);
}

} // namespace BenchProbe
