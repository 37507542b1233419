// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class TestService;

// Helpers the benchmarks share: memory readings, an event-loop gap probe, picture files and
// the local HTTPS service on a thread of its own.
namespace BenchProbe {

// A "Vm..." field of /proc/self/status in KiB; -1 when unreadable.
qint64 statusKiB(const char *field);
// Resets VmHWM to the current resident size (Linux: /proc/self/clear_refs, value 5).
bool resetPeak();

// count PNG files of about `bytes` each, full of noise so nothing can shrink them, named
// picture-<n>.png in folder. Returns their paths, or an empty list on failure.
QStringList writeNoisePngs(const QString &folder, int count, qint64 bytes);

// The key the benchmarks store and the service accepts.
inline const QString benchKey = QStringLiteral("bench-key");
// What every download serves: 150 KiB.
QByteArray outputBytes();
// The TinyPNG-like script for benchKey, with each download paced: 8 KiB every 20 ms
// (about 0.4 s each).
void useSlowDownloads(TestService &service, const QByteArray &output);

// Prints "<name>: <text>" on stdout at once.
void print(const QString &name, const QString &text);

struct GapSummary
{
    int samples = 0;
    double maxMs = 0;
    double p99Ms = 0;
    double p50Ms = 0;
    int over16Ms = 0;
    int over50Ms = 0;
    int over100Ms = 0;
};

// Times the turns of the event loop it runs on: a 1 ms repeating timer notes when it fires;
// the gap between two firings is how long the loop could not answer.
class LoopProbe : public QObject
{
public:
    explicit LoopProbe(QObject *parent = nullptr);
    void start();
    void stop();
    GapSummary summary() const;

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    std::vector<qint64> m_gapsNs;
};

// How long an event posted to the loop's thread waits before it runs: a thread of its own
// posts one every 5 ms and the loop notes the wait. Unlike a timer, a posted event is never
// held back behind other posted events on purpose, so the two readings differ when the loop
// turns but timers starve.
class PostProbe
{
public:
    // Measures the loop of the thread that makes it.
    PostProbe();
    ~PostProbe();
    void start();
    void stop();
    GapSummary summary() const;

private:
    QObject m_receiver; // on the loop's thread; waits still queued die with it
    QThread m_thread;
    std::unique_ptr<QTimer> m_timer;
    QElapsedTimer m_clock;
    std::vector<qint64> m_waitsNs; // touched on the loop's thread only
    bool m_running = false;
};

GapSummary summarize(std::vector<double> gapsMs);
QString describe(const GapSummary &gaps);

// The local HTTPS service on its own thread, so its TLS work does not show up as gaps in the
// loop under test. Setup and teardown block the caller; they run outside any measurement.
class ServiceThread
{
public:
    ServiceThread();
    ~ServiceThread();

    bool start();
    // Runs fn on the service's thread with the service and waits for it.
    void withService(const std::function<void(TestService &)> &fn);
    QString hostPort() const { return m_hostPort; }

private:
    QThread m_thread;
    std::unique_ptr<QObject> m_context;
    TestService *m_service = nullptr;
    QString m_hostPort;
};

} // namespace BenchProbe
