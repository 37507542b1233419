// SPDX-License-Identifier: GPL-3.0-or-later
// Compressing on this computer beside the encoders a careful user would pick instead, on real
// pictures from Debian packages (scripts/pictures), every side on the same cores, pictures in
// parallel. Each output is measured against its original by Butteraugli (3-norm and maximum,
// butteraugli_main), SSIMULACRA (ssimulacra_main) and our luma SSIM. Beside the peers'
// defaults, the yardstick peer's quality is searched, per picture, for its smallest file no
// worse than Balanced's on Butteraugli, and again on SSIMULACRA: the bytes at equal quality
// (--search-all: every preset against every searched peer). Prints the figures and the targets
// they meet; never fails on them.
#include "ImageFormat.h"
#include "ImageHeader.h"
#include "LocalCompressor.h"
#include "LocalDecoder.h"
#include "Quality.h"
#include "Ssim.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <semaphore>
#include <optional>
#include <set>
#include <thread>

#include <sys/wait.h>

namespace {

// ---------------------------------------------------------------------------------------------
// Plumbing

int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
// Path of main()'s QTemporaryDir, which deletes the whole tree when main() returns. Job files,
// reference PPMs and the encoders' outputs live below it, so a file that should outlast the run
// has to be copied out by keep().
QString scratchRoot;
QString keepRoot;  // --keep DIR: every output beside its original
QString sharpScript, nodeModules;
bool detail = false;
bool search = true;
bool searchAll = false; // every preset against every searched peer, not Balanced against the yardstick

// An unreadable file gives the same empty array as an empty file, so callers judge by content or
// size: keepProfile(), for instance, refuses anything under 33 bytes.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed write is not reported here. For an encoder's output it surfaces later, when
// measureNow() cannot decode the file and leaves `ok` false.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Wraps a path in single quotes for the shell. A quote inside the path closes the string, adds an
// escaped quote and opens it again: a'b becomes 'a'\''b'. Every path put into a command line has
// to pass through here, or spaces and quotes in it would split the command.
QString quoted(const QString &path)
{
    QString out = path;
    out.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + out + QLatin1Char('\'');
}

// Blocks the calling thread until the shell is done. A command killed by a signal, or one that
// could not be started, gives -1 instead of an exit code, so comparing with 0 is enough to detect
// any failure.
int run(const QString &command)
{
    const int status = std::system(command.toLocal8Bit().constData());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Collects stdout alone and drops the exit status: a command that fails gives empty or partial
// text, which firstNumber() then turns into NAN. A caller that wants stderr as well adds 2>&1 to
// the command.
QByteArray capture(const QString &command)
{
    QByteArray out;
    if (FILE *pipe = ::popen(command.toLocal8Bit().constData(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, qsizetype(n));
        ::pclose(pipe);
    }
    return out;
}

// One slot a running job: the searches of several formats run at once and share `jobs` slots.
std::unique_ptr<std::counting_semaphore<4096>> jobSlots;

// Runs job(i) for every i, `jobs` at a time.
void parallel(int count, const std::function<void(int)> &job)
{
    // Shared by the workers: the post-increment hands out every index exactly once, so a thread
    // that gets quick jobs simply takes more of them. With count 0 no thread is started and the
    // call returns at once.
    std::atomic_int next{0};
    auto worker = [&] {
        for (int i = next++; i < count; i = next++) {
            // The slot is held for one job, not for the worker's life, so that several parallel()
            // calls running at once can interleave. A job must therefore not call parallel()
            // itself: it would keep its slot while waiting for inner jobs that need one, and with
            // `jobs` at 1 that never ends.
            jobSlots->acquire();
            job(i);
            jobSlots->release();
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < std::min(jobs, count); ++t)
        threads.emplace_back(worker);
    // The workers refer to `next` and `job` through this stack frame, so they must all have ended
    // before the function returns.
    for (std::thread &thread : threads)
        thread.join();
}

QElapsedTimer sinceStart;

// Goes to stderr with the seconds since the start, which keeps the running log out of the tables
// printed on stdout.
void progress(const char *format, auto... args)
{
    std::fprintf(stderr, "[%4lld s] ", (long long)(sinceStart.elapsed() / 1000));
    std::fprintf(stderr, format, args...);
    std::fputc('\n', stderr);
}

// ---------------------------------------------------------------------------------------------
// Pictures and measures

using Kind = ImageFormat::Id;

QString extensionOf(Kind kind)
{
    return ImageFormat::of(kind).outputEnding();
}

// Judges by content, not by file name. runOurs() depends on this to give an output its ending,
// because with the "smallest" conversion the compressor picks the format.
std::optional<Kind> kindOfBytes(const QByteArray &bytes)
{
    if (const ImageFormat *format = ImageFormat::sniffed(bytes))
        return format->id;
    return std::nullopt;
}

// Our decoders for PNG, JPEG and WebP; avifdec for AVIF. 8-bit, as people's viewers show it.
Raster decodeFile(const QString &path)
{
    // Returns an empty raster for whatever cannot be read, recognised or decoded; callers test
    // isEmpty() and need no error handling of their own.
    const QByteArray bytes = readAll(path);
    const std::optional<Kind> kind = kindOfBytes(bytes);
    if (!kind)
        return {};
    try {
        if (*kind == Kind::Avif) {
            // The temporary name is built from the input's, so decodes of different files running
            // in parallel do not overwrite each other. The recursion goes one level deep, since
            // the file it gets is a PNG and takes the other branch.
            const QString png = path + QStringLiteral(".decoded.png");
            if (run(QStringLiteral("avifdec --depth 8 %1 %2 >/dev/null 2>&1").arg(quoted(path), quoted(png))) != 0)
                return {};
            const Raster raster = decodeFile(png);
            QFile::remove(png);
            return raster;
        }
        const ImageHeader header = ImageHeader::read(bytes, std::numeric_limits<qint64>::max());
        return LocalDecoder::decode(bytes, header).raster;
    } catch (...) {
    }
    // Any exception from the header reader or the decoder ends up here as an empty raster. Letting
    // it out of a parallel() job would end the whole program, as an exception leaving a
    // std::thread does.
    return {};
}

// RGB over a background: the measures see no alpha, so a translucent picture is measured over
// white and over black and the worse counts (a fully transparent pixel's colour never shows).
QByteArray ppm(const Raster &raster, uint8_t background)
{
    // Writes a binary PPM: a text header, then three bytes a pixel without row padding. A 2×1
    // picture has the 11-byte header "P6\n2 1\n255\n" and 6 bytes of pixels, 17 in all.
    const int w = raster.width(), h = raster.height(), c = raster.channels();
    QByteArray out = QStringLiteral("P6\n%1 %2\n255\n").arg(w).arg(h).toLatin1();
    const qsizetype head = out.size();
    out.resize(head + qsizetype(w) * h * 3);
    auto *o = reinterpret_cast<uint8_t *>(out.data() + head);
    for (int y = 0; y < h; ++y) {
        const uint8_t *p = raster.row(y);
        for (int x = 0; x < w; ++x, p += c, o += 3) {
            // One or two channels mean grey, whose single value is repeated for R, G and B. Alpha
            // is the last channel of a two- or four-channel raster; without one the pixel counts
            // as opaque.
            const bool grey = c < 3;
            const int a = (c == 2 || c == 4) ? p[c - 1] : 255;
            for (int k = 0; k < 3; ++k) {
                const int v = grey ? p[0] : p[k];
                // Blends over the background, with 127 added so that the integer division rounds
                // to nearest. For v 200, a 128 and background 255: (25600 + 32385 + 127) / 255 =
                // 227. An opaque pixel keeps its value exactly.
                o[k] = uint8_t((v * a + background * (255 - a) + 127) / 255);
            }
        }
    }
    return out;
}

// An alpha channel that is opaque throughout does not count: both backgrounds would give the same
// pixels, and the second pair of measuring runs would be wasted.
bool translucent(const Raster &raster)
{
    return (raster.channels() == 2 || raster.channels() == 4) && !raster.alphaIsOpaque();
}

// The zeros are placeholders until `ok` is true. Since 0 is also the best Butteraugli and
// SSIMULACRA value, code must look at `ok` before it reads a score, as aggregate() and passes()
// do. `bytes` may be set even when `ok` is false.
struct Measured
{
    bool ok = false;
    qint64 bytes = 0;
    double ba3 = 0, baMax = 0, ssimulacra = 0, ssim = 0;
};

// The two measures a search can aim at. Both are better when lower, which lets passes() use one
// `<=` for either; SSIM runs the other way and is only reported.
enum class Measure { Butteraugli, Ssimulacra };
const char *nameOf(Measure m) { return m == Measure::Butteraugli ? "Butteraugli" : "SSIMULACRA"; }
double valueOf(const Measured &m, Measure which) { return which == Measure::Butteraugli ? m.ba3 : m.ssimulacra; }

struct Picture
{
    QString set, name, path;
    Kind kind = Kind::Png;
    bool camera = false; // written here at quality 95 from a PNG photo: not converted again
    int width = 0, height = 0;
    qint64 bytes = 0;
    // The original's brightness plane, kept in memory so that comparing an output by SSIM does not
    // need the original decoded again.
    std::vector<uint8_t> luma;
    QStringList references; // PPMs: one, or over white then over black
};

// Fills in what picturesIn() leaves open: size, byte count, luma and reference files. It has to
// run before a SetFormatRun is made from the picture, because the constructor adds up `bytes`.
// False means the picture cannot be decoded, and main() then leaves it out of every format.
bool prepare(Picture &picture, const QString &folder)
{
    const Raster raster = decodeFile(picture.path);
    if (raster.isEmpty())
        return false;
    picture.width = raster.width();
    picture.height = raster.height();
    picture.bytes = QFileInfo(picture.path).size();
    picture.luma = Ssim::luma(raster);
    // The order is part of the contract: measureNow() takes reference 0 to be the one over white
    // and reference 1 the one over black.
    const QList<uint8_t> backgrounds = translucent(raster) ? QList<uint8_t>{255, 0} : QList<uint8_t>{255};
    for (uint8_t background : backgrounds) {
        const QString path = QStringLiteral("%1/ref-%2.ppm").arg(folder).arg(background);
        writeAll(path, ppm(raster, background));
        picture.references << path;
    }
    return true;
}

// Reads the number that fills the rest of the first line, starting after `after` when that is
// given. From "0.9\n3-norm: 1.25\n" it returns 0.9 without a marker and 1.25 with "3-norm:". A
// missing marker gives NAN.
double firstNumber(const QByteArray &text, const QByteArray &after = {})
{
    qsizetype at = 0;
    if (!after.isEmpty()) {
        at = text.indexOf(after);
        if (at < 0)
            return NAN;
        at += after.size();
    }
    bool ok = false;
    const double v = text.mid(at).trimmed().split('\n').value(0).trimmed().toDouble(&ok);
    return ok ? v : NAN;
}

// One output against its original. Outputs of the same bytes are measured once.
Measured measureNow(const Picture &picture, const QString &output)
{
    // Each early return hands back `m` with `ok` still false, so an output that cannot be decoded
    // or measured counts as failed, not as flawless.
    Measured m;
    m.bytes = QFileInfo(output).size();
    const Raster raster = decodeFile(output);
    // The measures compare pixel by pixel, so an output with other dimensions than the original
    // has no score.
    if (raster.isEmpty() || raster.width() != picture.width || raster.height() != picture.height)
        return m;
    // SSIM is computed once from the rasters themselves and not for each background.
    m.ssim = Ssim::compare(picture.luma.data(), Ssim::luma(raster).data(), picture.width, picture.height);
    for (qsizetype i = 0; i < picture.references.size(); ++i) {
        const uint8_t background = i == 0 ? 255 : 0;
        // The name extends the output's own path, so measures of different outputs can run at the
        // same time in one folder.
        const QString distorted = output + QStringLiteral(".%1.ppm").arg(background);
        writeAll(distorted, ppm(raster, background));
        const QString ref = quoted(picture.references[i]), dist = quoted(distorted);
        const QByteArray ba = capture(QStringLiteral("butteraugli_main %1 %2 --pnorm 3 2>/dev/null").arg(ref, dist));
        const QByteArray ss = capture(QStringLiteral("ssimulacra_main %1 %2 2>/dev/null").arg(ref, dist));
        QFile::remove(distorted);
        // butteraugli_main's output is read twice: its first line is taken as the maximum, and the
        // text after "3-norm:" as the 3-norm.
        const double baMax = firstNumber(ba), ba3 = firstNumber(ba, "3-norm:"), ssimulacra = firstNumber(ss);
        if (std::isnan(baMax) || std::isnan(ba3) || std::isnan(ssimulacra))
            return m;
        // Lower is better for these three, so the maximum over the backgrounds is the worse one.
        m.baMax = std::max(m.baMax, baMax);
        m.ba3 = std::max(m.ba3, ba3);
        m.ssimulacra = std::max(m.ssimulacra, ssimulacra);
    }
    m.ok = true;
    return m;
}

std::mutex measuredLock;
// Shared by all formats and their searches for the whole run, and guarded by measuredLock. Peers
// that arrive at identical bytes, or a search that repeats a default run's output, get their
// scores from here.
std::map<QByteArray, Measured> measuredByContent;

// butteraugli_main holds about 250 bytes a pixel (a 4096×4096 picture: 4 GB): measures of
// large pictures wait for room, so a run on every core does not run out of memory.
class MemoryGate
{
public:
    // The budget is in bytes. take() and give() must be called in pairs with the same amount, or
    // m_used drifts and later callers wait too long or not long enough.
    explicit MemoryGate(qint64 budget) : m_budget(budget) {}
    void take(qint64 bytes)
    {
        std::unique_lock lock(m_lock);
        // The test for m_used == 0 lets a request larger than the whole budget through once it is
        // alone. With a budget of 4 GiB, a request for 5 GiB waits until the others are done and
        // then runs; without that test it would wait forever.
        m_free.wait(lock, [&] { return m_used == 0 || m_used + bytes <= m_budget; });
        m_used += bytes;
    }
    void give(qint64 bytes)
    {
        std::lock_guard lock(m_lock);
        m_used -= bytes;
        // Wakes all waiters because they ask for different amounts: a single wake-up could go to
        // one that still does not fit while a smaller one that would fit sleeps on.
        m_free.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_free;
    qint64 m_budget, m_used = 0;
};

qint64 memoryBudget()
{
    // Half of what the system says is available, read once.
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    // The figure after the 13 characters of "MemAvailable:" is in KiB. A line with 16000000 kB
    // gives 16000000 × 1024 / 2 = 8192000000 bytes.
    if (meminfo.open(QIODevice::ReadOnly))
        for (const QByteArray &line : meminfo.readAll().split('\n'))
            if (line.startsWith("MemAvailable:"))
                return line.mid(13).trimmed().split(' ').value(0).toLongLong() * 1024 / 2;
    // 4 GiB, used where /proc/meminfo cannot be read or has no such line.
    return qint64(4) << 30;
}

MemoryGate &memoryGate()
{
    // A static local is initialised once even when several threads get here first together, so
    // memoryBudget() runs a single time.
    static MemoryGate gate(memoryBudget());
    return gate;
}

// The entry point for scoring an output; it adds the cache and the memory limit around
// measureNow(). Its callers are jobs of parallel(), so a thread waiting for memory keeps its slot.
// Work still moves on, because the threads that hold the memory have slots already and can finish.
Measured measure(const Picture &picture, const QString &output)
{
    // The original's path is part of the key because the same output bytes score differently
    // against another original. The zero byte separates the two parts, as a path cannot contain
    // one.
    const QByteArray key = picture.path.toUtf8() + '\0'
        + QCryptographicHash::hash(readAll(output), QCryptographicHash::Sha1);
    {
        // Held for the lookup alone. Keeping it while measuring would make the other threads wait
        // and turn the whole stage into a serial one.
        std::lock_guard lock(measuredLock);
        if (auto it = measuredByContent.find(key); it != measuredByContent.end())
            return it->second;
    }
    // 260 bytes a pixel plus 64 MiB for the rest. A 1000×1000 picture asks for 260000000 +
    // 67108864 = 327108864 bytes.
    const qint64 need = qint64(picture.width) * picture.height * 260 + (qint64(64) << 20);
    memoryGate().take(need);
    const Measured m = measureNow(picture, output);
    memoryGate().give(need);
    std::lock_guard lock(measuredLock);
    measuredByContent[key] = m;
    return m;
}

// ---------------------------------------------------------------------------------------------
// The peers

// One encoder at one quality. `sharp` ones go through sharp_encode.js in one node process per
// batch; the others are command lines run `jobs` at a time.
struct Tool
{
    QString id;    // short, for tables and file names
    QString label; // what it runs
    Kind out;
    // The inclusive range a search may try. A qmax of 101 is one step above the lossy scale and
    // selects the tool's lossless way, so that a search can reach it like any other quality.
    int qmin = 0, qmax = 100;
    // -1 means the default run has no single quality number; runDefault() then leaves the "qN" out
    // of the side's name.
    int qDefault = 80;
    QString sharpCodec;
    // Writes `out` and returns whether that worked. It is left empty for tools with a sharpCodec,
    // which encodeAll() sends to runSharp() instead, so one of the two must be set.
    std::function<bool(const Picture &, int q, const QString &out)> command;
    bool searched = false;                          // a quality is searched at equal quality
    // Rewrites the file in place. searchEverything() runs it on a copy, while runDefault() applies
    // it to the output itself.
    std::function<bool(const QString &out)> finish; // after the search, on the chosen output
};

// One request to a tool. The pointers are borrowed: the tool list and the pictures must outlive
// the batch. `ok` is filled in by encodeAll().
struct Encode
{
    const Tool *tool;
    const Picture *picture;
    int q;
    QString out;
    bool ok = false;
};

// Hands the list to one node process through a JSON job file and waits for it. `width` sets both
// the number of jobs the script is given and the size of its thread pool.
void runSharp(const std::vector<Encode *> &list, int width)
{
    QJsonArray array;
    for (Encode *e : list)
        array.append(QJsonObject{{QStringLiteral("in"), e->picture->path}, {QStringLiteral("out"), e->out},
                                 {QStringLiteral("codec"), e->tool->sharpCodec}, {QStringLiteral("quality"), e->q}});
    // Several pieces run at the same time, so each call needs a job file of its own.
    static std::atomic_int serial{0};
    const QString file = QStringLiteral("%1/sharp-%2.json").arg(scratchRoot).arg(serial++);
    writeAll(file, QJsonDocument(array).toJson(QJsonDocument::Compact));
    run(QStringLiteral("NODE_PATH=%1 UV_THREADPOOL_SIZE=%2 JOBS=%2 node %3 %4")
            .arg(quoted(nodeModules)).arg(width).arg(quoted(sharpScript), quoted(file)));
    // Success is judged by each output file and not by node's exit code, so when the process fails
    // halfway the pictures already written still count. A missing file has size 0.
    for (Encode *e : list)
        e->ok = QFileInfo(e->out).size() > 0;
}

// Encodes every request, `jobs` at a time; returns the batch's wall time in seconds. Timed:
// sharp's requests in one node process, as its user would run them; otherwise in pieces that
// share the slots with the other formats' searches.
double encodeAll(std::vector<Encode> &batch, bool timed)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<Encode *> sharpOnes, others;
    // The batch is split by pointer: results are written straight into the caller's entries, and
    // the vector must not grow while the jobs run.
    for (Encode &e : batch)
        (e.tool->sharpCodec.isEmpty() ? others : sharpOnes).push_back(&e);
    // The timed process runs before the other requests and outside the slots, using `jobs` threads
    // by itself. Clearing the list makes `pieces` 0 below, so nothing is encoded twice.
    if (timed && !sharpOnes.empty()) {
        runSharp(sharpOnes, jobs);
        sharpOnes.clear();
    }
    // Never more pieces than requests, so no node process is started for an empty list. Job
    // numbers from others.size() upwards stand for these pieces.
    const int pieces = std::min<int>(jobs, int(sharpOnes.size()));
    parallel(int(others.size()) + pieces, [&](int i) {
        if (i >= int(others.size())) {
            std::vector<Encode *> piece;
            // Deals the requests out in turn. With 10 requests and 4 pieces, piece 1 takes numbers
            // 1, 5 and 9. Neighbours in a search batch are often the same picture at nearby
            // qualities, so this also spreads a slow picture over several processes.
            for (std::size_t k = std::size_t(i) - others.size(); k < sharpOnes.size(); k += std::size_t(pieces))
                piece.push_back(sharpOnes[k]);
            // The piece runs inside one slot, so it may use one thread only; more would exceed the
            // `jobs` limit the slots enforce.
            runSharp(piece, 1);
            return;
        }
        Encode &e = *others[std::size_t(i)];
        // A command can report success and still leave nothing useful behind, so the file must
        // also have content.
        e.ok = e.tool->command(*e.picture, e.q, e.out) && QFileInfo(e.out).size() > 0;
    });
    return timer.elapsed() / 1000.0;
}

// QFile::copy() refuses to replace an existing file, hence the removal first.
bool copyTo(const QString &in, const QString &out)
{
    QFile::remove(out);
    return QFile::copy(in, out);
}

// The chunk of type `type` in a PNG (length, type, data and CRC), or nothing.
QByteArray pngChunk(const QByteArray &png, const char *type)
{
    // Walks the chunks from behind the 8-byte signature. Twelve bytes of each chunk are not data:
    // length, type and CRC at 4 each. IHDR with its 13 data bytes takes 25, so the next chunk
    // starts at 33.
    for (qsizetype at = 8; at + 12 <= png.size();) {
        const auto *p = reinterpret_cast<const uchar *>(png.constData() + at);
        const qsizetype length = qsizetype(p[0]) << 24 | qsizetype(p[1]) << 16 | qsizetype(p[2]) << 8 | p[3];
        // A length that reaches past the end of the file means it is cut short or damaged; the
        // walk stops there and the chunk counts as absent.
        if (length < 0 || at + 12 + length > png.size())
            break;
        if (png.mid(at + 4, 4) == type)
            return png.mid(at, 12 + length);
        at += 12 + length;
    }
    return {};
}

// pngquant (built here without Little CMS) drops the original's colour profile, which our
// outputs keep; the peer keeps it too, so both pay for the same bytes: the original's iCCP
// chunk goes back right after IHDR.
bool keepProfile(const QString &original, const QString &out)
{
    // An original without a profile leaves nothing to restore, and the output stays as the encoder
    // wrote it.
    const QByteArray icc = pngChunk(readAll(original), "iCCP");
    if (icc.isEmpty())
        return true;
    QByteArray png = readAll(out);
    // An output that already carries a profile is left alone, since PNG allows one iCCP chunk at
    // most. The result is false only for a file too short to hold a signature and IHDR.
    if (png.size() < 33 || !pngChunk(png, "iCCP").isEmpty())
        return png.size() >= 33;
    // The position matters: PNG wants iCCP before the palette and the image data, and directly
    // after IHDR is ahead of both. The chunk is copied whole, so its CRC still fits.
    png.insert(33, icc); // signature (8) and IHDR (25)
    writeAll(out, png);
    return true;
}

// Plans refer to these entries by id, and searches keep pointers to them. The list must therefore
// stay unchanged while any SetFormatRun exists, and an id must not contain a space, because
// print() takes a side's first word for the id.
QList<Tool> makeTools()
{
    QList<Tool> tools;
    tools << Tool{QStringLiteral("jpegoptim"), QStringLiteral("jpegoptim --max=80 --strip-all"), Kind::Jpeg, 0, 100, 80, {},
                  [](const Picture &p, int q, const QString &out) {
                      // jpegoptim rewrites its input file, so it is given a copy and the original
                      // stays untouched.
                      return copyTo(p.path, out)
                          && run(QStringLiteral("jpegoptim --max=%1 --strip-all -q %2 >/dev/null 2>&1").arg(q).arg(quoted(out))) == 0;
                  },
                  false, {}};
    tools << Tool{QStringLiteral("mozjpeg"), QStringLiteral("mozjpeg (sharp, mozjpeg: true)"), Kind::Jpeg, 1, 100, 80,
                  QStringLiteral("mozjpeg"), {}, true, {}};
    tools << Tool{QStringLiteral("pngquant+optipng"), QStringLiteral("pngquant --quality=65-80, optipng -o2"), Kind::Png, 0, 100, -1, {},
                  [](const Picture &p, int, const QString &out) {
                      // Removes a left-over first, since pngquant will not write over an existing
                      // file without being told to.
                      QFile::remove(out);
                      if (run(QStringLiteral("pngquant --quality=65-80 --output %1 -- %2 2>/dev/null").arg(quoted(out), quoted(p.path))) != 0
                          && !copyTo(p.path, out)) // no palette reaches the floor: the original, optimised
                          return false;
                      return keepProfile(p.path, out) && run(QStringLiteral("optipng -o2 -quiet %1").arg(quoted(out))) == 0;
                  },
                  false, {}};
    // The default run quantizes at 65-80; the search at 0-q, where 101 is the original
    // itself (lossless). zopflipng runs once on each output the bytes are counted on.
    auto zopfli = [](const QString &out) {
        // zopflipng writes to a second file, which takes the output's place only after it
        // succeeded; on failure the unfinished output is still there. QFile::rename() does not
        // overwrite, so the old file has to go before the rename.
        const QString tmp = out + QStringLiteral(".z.png");
        if (run(QStringLiteral("zopflipng -y --keepchunks=iCCP %1 %2 >/dev/null 2>&1").arg(quoted(out), quoted(tmp))) != 0)
            return false;
        QFile::remove(out);
        return QFile::rename(tmp, out);
    };
    tools << Tool{QStringLiteral("pngquant+zopfli"), QStringLiteral("pngquant --speed 1, zopflipng"), Kind::Png, 0, 101, -1, {},
                  [](const Picture &p, int q, const QString &out) {
                      QFile::remove(out);
                      if (q > 100)
                          return copyTo(p.path, out);
                      // Without a quality (-1) the range is 65-80; a searched quality of 60 gives
                      // 0-60. The floor of 0 keeps pngquant from giving up because a low quality
                      // misses its minimum.
                      const QString range = q < 0 ? QStringLiteral("65-80") : QStringLiteral("0-%1").arg(q);
                      if (run(QStringLiteral("pngquant --speed 1 --quality=%1 --output %2 -- %3 2>/dev/null")
                                  .arg(range, quoted(out), quoted(p.path))) == 0)
                          return keepProfile(p.path, out);
                      // Only the default run may fall back to the original. In a search the
                      // failure has to stay one: the original has its own place at 101, and
                      // returning it for a low quality would credit that quality with a perfect
                      // picture.
                      return q < 0 && copyTo(p.path, out);
                  },
                  true, zopfli};
    // cwebp drops the original's colour profile unless asked; ours keeps it, so the peers keep
    // it too and both pay for the same bytes.
    tools << Tool{QStringLiteral("cwebp"), QStringLiteral("cwebp -q 80 -metadata icc"), Kind::WebP, 0, 100, 80, {},
                  [](const Picture &p, int q, const QString &out) {
                      return run(QStringLiteral("cwebp -q %1 -metadata icc -quiet %2 -o %3 2>/dev/null").arg(q).arg(quoted(p.path), quoted(out))) == 0;
                  },
                  false, {}};
    // 101 on a lossy scale: the encoder's lossless mode, so a lossless output of ours meets
    // its match too.
    tools << Tool{QStringLiteral("cwebp-m6"), QStringLiteral("cwebp -m 6 -sharp_yuv -metadata icc (-lossless -z 9 above q100)"), Kind::WebP, 0, 101, 80, {},
                  [](const Picture &p, int q, const QString &out) {
                      // Quality 101 becomes "-lossless -z 9", while 75 becomes "-q 75 -m 6
                      // -sharp_yuv".
                      const QString mode = q > 100 ? QStringLiteral("-lossless -z 9") : QStringLiteral("-q %1 -m 6 -sharp_yuv").arg(q);
                      return run(QStringLiteral("cwebp %1 -metadata icc -quiet %2 -o %3 2>/dev/null").arg(mode, quoted(p.path), quoted(out))) == 0;
                  },
                  true, {}};
    tools << Tool{QStringLiteral("sharp-webp"), QStringLiteral("libwebp 1.6 (sharp, effort 6, smartSubsample; lossless above q100)"), Kind::WebP, 1, 101, 80,
                  QStringLiteral("webp"), {}, true, {}};
    tools << Tool{QStringLiteral("libaom"), QStringLiteral("libaom (sharp AVIF, effort 4; lossless above q100)"), Kind::Avif, 1, 101, 50,
                  QStringLiteral("avif"), {}, true, {}};
    return tools;
}

// ---------------------------------------------------------------------------------------------
// Formats and sets

enum class Format { Jpeg, Png, WebP, Avif, Smallest };

struct FormatPlan
{
    Format format;
    QString name;   // --format
    QString title;  // in the tables
    OutputOptions::Convert convert;
    // These ids, and those in `searched`, must exist in makeTools(): tool() finds them by name and
    // its result is used without a check.
    QStringList defaults;  // tool ids run at their default quality
    // Compared with the first word of each default side's name. An empty string matches none, so
    // the plan has no such target.
    QString defaultTarget; // the default Balanced must look no worse than
    // The order counts. The first entry is the yardstick that the byte target and the wall time
    // are held against; the others are extra rows unless the format is Smallest.
    QStringList searched;  // tool ids searched at equal quality (Smallest: the better of them)
    // 0.95 asks for a geometric mean of at most 95 bytes of ours for every 100 of the peer's.
    double byteTarget;     // ours over the first searched peer's bytes, at most
};

const QList<FormatPlan> &formatPlans()
{
    // Static because every SetFormatRun keeps a reference to its plan.
    static const QList<FormatPlan> plans{
        {Format::Jpeg, QStringLiteral("jpeg"), QStringLiteral("JPEG → JPEG"), OutputOptions::Convert::Keep,
         {QStringLiteral("jpegoptim"), QStringLiteral("mozjpeg")}, QStringLiteral("mozjpeg"), {QStringLiteral("mozjpeg")}, 0.95},
        {Format::Png, QStringLiteral("png"), QStringLiteral("PNG → PNG"), OutputOptions::Convert::Keep,
         {QStringLiteral("pngquant+optipng"), QStringLiteral("pngquant+zopfli")}, QStringLiteral("pngquant+optipng"),
         {QStringLiteral("pngquant+zopfli")}, 1.0},
        {Format::WebP, QStringLiteral("webp"), QStringLiteral("→ WebP"), OutputOptions::Convert::WebP,
         {QStringLiteral("cwebp"), QStringLiteral("cwebp-m6"), QStringLiteral("sharp-webp")}, QStringLiteral("cwebp"),
         {QStringLiteral("cwebp-m6"), QStringLiteral("sharp-webp")}, 1.0},
        {Format::Avif, QStringLiteral("avif"), QStringLiteral("→ AVIF"), OutputOptions::Convert::Avif,
         {QStringLiteral("libaom")}, QString(), {QStringLiteral("libaom")}, 1.0},
        {Format::Smallest, QStringLiteral("smallest"), QStringLiteral("→ smallest of WebP and AVIF"), OutputOptions::Convert::Smallest,
         {}, QString(), {QStringLiteral("cwebp-m6"), QStringLiteral("libaom")}, 1.0},
    };
    return plans;
}

struct SetPlan
{
    QString name;
    QString description;
    QList<Picture> pictures;
    QList<Format> formats;
    bool optional = false; // only when asked for with --set
};

// Names that do not exist are skipped, so a partly installed collection still gives a smaller set.
// An empty result makes makeSets() drop the set.
QList<Picture> picturesIn(const QString &set, const QString &folder, const QStringList &names)
{
    QList<Picture> out;
    for (const QString &name : names) {
        const QString path = QDir(folder).filePath(name);
        if (!QFile::exists(path))
            continue;
        Picture p;
        p.set = set;
        // Everything before the last dot. This name also forms output files and the reference
        // folder, so it has to differ between the pictures of a set: "astronaut.png" gives
        // "astronaut" and its camera copy "astronaut-q95".
        p.name = QFileInfo(name).completeBaseName();
        p.path = path;
        // The kind comes from the file name; the content is not opened until prepare(). It decides
        // whether a picture takes part in the JPEG or PNG plan.
        const ImageFormat *format = ImageFormat::byPath(name);
        p.kind = format ? format->id : Kind::Jpeg;
        out << p;
    }
    return out;
}

// Sorted by name, so pictures keep the same order, and tables the same rows, from run to run.
QStringList filesIn(const QString &folder, const QStringList &patterns)
{
    return QDir(folder).entryList(patterns, QDir::Files, QDir::Name);
}

// Builds the sets whose pictures are found and leaves the others out. It also creates the camera
// JPEGs, so cameraFolder must exist before the call and remain for the whole run.
QList<SetPlan> makeSets(const QString &pictures, const QString &cameraFolder)
{
    QList<SetPlan> sets;
    const QString skimage = pictures + QStringLiteral("/skimage");
    // Photos, scans and drawings, colour and grey, with and without transparency; the
    // package's JPEGs, and its photos as a camera writes them (quality 95, 4:2:0).
    SetPlan s{QStringLiteral("skimage"), QStringLiteral("python3-skimage's data images (the set we tune on)"), {}, {}};
    s.pictures = picturesIn(s.name, skimage, {
        QStringLiteral("astronaut.png"), QStringLiteral("chelsea.png"), QStringLiteral("coffee.png"),
        QStringLiteral("camera.png"), QStringLiteral("coins.png"), QStringLiteral("logo.png"),
        QStringLiteral("motorcycle_left.png"), QStringLiteral("ihc.png"), QStringLiteral("page.png"),
        QStringLiteral("text.png"), QStringLiteral("brick.png"), QStringLiteral("grass.png"),
        QStringLiteral("color.png"), QStringLiteral("horse.png"),
        QStringLiteral("hubble_deep_field.jpg"), QStringLiteral("retina.jpg"), QStringLiteral("rocket.jpg"),
    });
    if (!s.pictures.isEmpty()) {
        for (const QString &photo : {QStringLiteral("astronaut"), QStringLiteral("chelsea"), QStringLiteral("coffee"),
                                     QStringLiteral("motorcycle_left"), QStringLiteral("ihc"), QStringLiteral("grass")}) {
            const Raster raster = decodeFile(QStringLiteral("%1/%2.png").arg(skimage, photo));
            if (raster.isEmpty())
                continue;
            // libjpeg-turbo's cjpeg, not our encoder: the set stays the same when ours changes.
            const QString ppmFile = QStringLiteral("%1/%2.ppm").arg(cameraFolder, photo);
            const QString out = QStringLiteral("%1/%2-q95.jpg").arg(cameraFolder, photo);
            // JPEG has no transparency, so the photo is flattened over white.
            writeAll(ppmFile, ppm(raster, 255));
            // When cjpeg is missing or fails, the camera copy is left out and the set goes on
            // without it.
            if (run(QStringLiteral("cjpeg -quality 95 -optimize -outfile %1 %2").arg(quoted(out), quoted(ppmFile))) != 0)
                continue;
            QFile::remove(ppmFile);
            Picture p = picturesIn(s.name, cameraFolder, {QFileInfo(out).fileName()}).value(0);
            // Keeps this copy in the JPEG plan alone. Its picture is already there as a PNG, and
            // main() would otherwise count the same photo twice in the conversions to WebP and
            // AVIF.
            p.camera = true;
            s.pictures << p;
        }
        s.formats = {Format::Jpeg, Format::Png, Format::WebP, Format::Avif, Format::Smallest};
        sets << s;
    }
    SetPlan w{QStringLiteral("wallpapers"), QStringLiteral("16 photographs up to 2560×1600 (the set we confirm on)"), {}, {}};
    const QString wallpapers = pictures + QStringLiteral("/wallpapers");
    w.pictures = picturesIn(w.name, wallpapers, filesIn(wallpapers, {QStringLiteral("*.jpg"), QStringLiteral("*.png")}));
    w.formats = {Format::Jpeg, Format::Png, Format::WebP, Format::Avif, Format::Smallest};
    if (!w.pictures.isEmpty())
        sets << w;
    SetPlan m{QStringLiteral("mixed"), QStringLiteral("photographs, a painting, icons and screenshots"), {}, {}};
    const QString mixed = pictures + QStringLiteral("/mixed");
    m.pictures = picturesIn(m.name, mixed, filesIn(mixed, {QStringLiteral("*.jpg"), QStringLiteral("*.png")}));
    // The list was assigned to `w` before its pictures were checked, so this holds even when there
    // are no wallpapers.
    m.formats = w.formats;
    if (!m.pictures.isEmpty())
        sets << m;
    // 4096×4096 artwork, WebP to WebP: its measures alone take minutes, so only when asked for.
    SetPlan g{QStringLiteral("backgrounds"), QStringLiteral("gnome-backgrounds' WebP wallpapers (4096×4096 artwork)"), {}, {Format::WebP}, true};
    g.pictures = picturesIn(g.name, pictures + QStringLiteral("/backgrounds"), {
        QStringLiteral("adwaita-d.webp"), QStringLiteral("grid-l.webp"), QStringLiteral("licorice-d.webp"),
        QStringLiteral("symbolic-l.webp"), QStringLiteral("truchet-d.webp"), QStringLiteral("wood-d.webp"),
    });
    if (!g.pictures.isEmpty())
        sets << g;
    return sets;
}

// ---------------------------------------------------------------------------------------------
// One set in one format

struct Output
{
    QString path;
    Measured m;
    // The quality asked of the tool; it stays 0 for our own outputs, which go by preset.
    int q = 0;
};

struct Side
{
    QString who;   // "ours balanced", a tool's id
    QString label; // what ran
    double wall = 0;
    std::vector<Output> outputs; // one per picture; an empty path for a failure
};

struct Aggregate
{
    int n = 0, failed = 0;
    qint64 bytes = 0;
    double ba3Mean = 0, ba3Worst = 0, baMaxMean = 0, baMaxWorst = 0, ssimulacraMean = 0, ssimulacraWorst = 0;
    // SSIM is better when higher, so its worst value is a minimum and starts from 1, where the
    // others are maxima and start from 0.
    double ssimMean = 0, ssimWorst = 1;
};

Aggregate aggregate(const Side &side)
{
    Aggregate a;
    for (const Output &o : side.outputs) {
        // Failed outputs are counted but kept out of sums, means and worst values, because their
        // scores are still the zeros they were created with.
        if (!o.m.ok) {
            ++a.failed;
            continue;
        }
        ++a.n;
        a.bytes += o.m.bytes;
        a.ba3Mean += o.m.ba3, a.ba3Worst = std::max(a.ba3Worst, o.m.ba3);
        a.baMaxMean += o.m.baMax, a.baMaxWorst = std::max(a.baMaxWorst, o.m.baMax);
        a.ssimulacraMean += o.m.ssimulacra, a.ssimulacraWorst = std::max(a.ssimulacraWorst, o.m.ssimulacra);
        a.ssimMean += o.m.ssim, a.ssimWorst = std::min(a.ssimWorst, o.m.ssim);
    }
    // With no usable output the means stay 0 instead of becoming a division by zero.
    if (a.n) {
        a.ba3Mean /= a.n, a.baMaxMean /= a.n, a.ssimulacraMean /= a.n, a.ssimMean /= a.n;
    }
    return a;
}

struct Ratio
{
    int matched = 0, unmatched = 0, failed = 0; // failed: ours has no output to compare
    double geomean = 0, mean = 0, worst = 0, total = 0;
};

struct TargetLine
{
    QString set, format, what, figure;
    bool met;
};
// Collects the targets of all sets and formats for the closing list. It needs no lock, because
// target() is reached through report(), which main() calls on its own thread after the searches
// have ended.
QList<TargetLine> targets;

void target(const QString &set, const QString &format, const QString &what, const QString &figure, bool met)
{
    targets << TargetLine{set, format, what, figure, met};
    std::printf("  [%s] %s: %s\n", met ? "met" : "NOT met", qPrintable(what), qPrintable(figure));
}

QString outName(const Picture &p, const QString &who, Kind kind)
{
    QString safe = who;
    // "astronaut" and "mozjpeg q80" give "astronaut.mozjpeg-q80." plus the ending.
    // searchEverything() builds the same name for mozjpeg at 80, so a default run and a search
    // agree on the file for a quality.
    safe.replace(QLatin1Char(' '), QLatin1Char('-'));
    return QStringLiteral("%1.%2.%3").arg(p.name, safe, extensionOf(kind));
}

void keep(const QString &set, const FormatPlan &plan, const Picture &p, const QString &file, const QString &name)
{
    // Does nothing without --keep, and nothing for a failed output, whose path is empty.
    if (keepRoot.isEmpty() || file.isEmpty())
        return;
    const QString folder = QStringLiteral("%1/%2/%3").arg(keepRoot, set, plan.name);
    QDir().mkpath(folder);
    const QString original = QStringLiteral("%1/%2.original.%3").arg(folder, p.name, QFileInfo(p.path).suffix());
    // Copied for the first output of a picture in this folder and found in place by the later
    // ones.
    if (!QFile::exists(original))
        QFile::copy(p.path, original);
    copyTo(file, folder + QLatin1Char('/') + name);
}

void printSide(const Side &side, qint64 bytesIn)
{
    const Aggregate a = aggregate(side);
    std::printf("  %-17s %10lld %7.3f %7.3f %7.3f %7.2f %7.2f %8.5f %8.5f %7.4f %7.4f %7.2f%s\n", qPrintable(side.who),
                (long long)a.bytes, double(a.bytes) / std::max<qint64>(1, bytesIn), a.ba3Mean, a.ba3Worst, a.baMaxMean, a.baMaxWorst,
                a.ssimulacraMean, a.ssimulacraWorst, a.ssimMean, a.ssimWorst, side.wall,
                a.failed ? qPrintable(QStringLiteral("  (%1 failed)").arg(a.failed)) : "");
}

struct Key
{
    const Tool *tool;
    int picture;
    int q;
    // Compares the fields in the order they are declared: tool, picture, quality. step() depends
    // on it, as it walks one tool and picture as an unbroken run of map entries with rising
    // quality. Reordering the fields would break that walk.
    auto operator<=>(const Key &) const = default;
};

// Searches run in rounds: each round encodes and measures every search's next quality at once.
struct Search
{
    const Tool *tool;
    int picture;
    Measure measure;
    // The score of our own output on `measure`; an output of the peer passes when its score is not
    // higher.
    double target;
    int steps = 0;
    bool done = false;
    // Stays empty when the search ends without any passing quality; ratio() then counts the
    // picture as unmatched.
    std::optional<int> chosen; // the quality whose output is the smallest no worse than ours
};

// One set in one format, used in three stages: runTimed(), runSearches() and report(). Timed runs
// need the machine to themselves, whereas the searches of several objects may overlap because each
// object writes only its own caches and shares nothing but the job slots, the measure cache and
// the memory gate. report() reads what the first two stored.
class SetFormatRun
{
public:
    SetFormatRun(const SetPlan &set, const FormatPlan &plan, const QList<Picture *> &pictures, const QList<Tool> &tools,
                 const QList<Quality::Preset> &presets)
        : m_set(set), m_plan(plan), m_pictures(pictures), m_tools(tools), m_presets(presets)
    {
        // A folder for each set and format. Two plans can use the same tool on the same picture,
        // as WebP and Smallest do with cwebp-m6, and their searches run at the same time.
        m_folder = QStringLiteral("%1/%2-%3").arg(scratchRoot, set.name, plan.name);
        QDir().mkpath(m_folder);
        for (const Picture *p : pictures)
            m_bytesIn += p->bytes;
        // The yardstick alone (Smallest needs both of its peers) unless every peer is asked for.
        m_searched = searchAll || plan.format == Format::Smallest ? plan.searched : plan.searched.mid(0, 1);
    }

    // Ours at each preset and each peer at its default, one after the other, each alone on
    // the cores: these are the timed runs.
    void runTimed()
    {
        progress("bench: %s %s: %d pictures", qPrintable(m_set.name), qPrintable(m_plan.name), int(m_pictures.size()));
        for (Quality::Preset preset : m_presets)
            m_ours << runOurs(preset);
        for (const QString &id : m_plan.defaults)
            m_defaults << runDefault(*tool(id));
    }

    // The searches at equal quality; several formats' at once.
    void runSearches()
    {
        if (search)
            searchEverything();
    }

    void report()
    {
        print();
    }

private:
    // Returns a pointer into the shared tool list. Those pointers are part of the cache keys, so
    // the list has to stay where it is.
    const Tool *tool(const QString &id) const
    {
        for (const Tool &t : m_tools)
            if (t.id == id)
                return &t;
        return nullptr;
    }

    void measureAll(Side &side)
    {
        // Each job writes one element of its own in a vector that does not change size, so no lock
        // is needed. A failed output has no path and keeps its `ok` of false.
        parallel(int(side.outputs.size()), [&](int i) {
            Output &o = side.outputs[std::size_t(i)];
            if (!o.path.isEmpty())
                o.m = measure(*m_pictures[i], o.path);
        });
        for (qsizetype i = 0; i < m_pictures.size(); ++i)
            keep(m_set.name, m_plan, *m_pictures[i], side.outputs[std::size_t(i)].path,
                 QFileInfo(side.outputs[std::size_t(i)].path).fileName());
    }

    // Compresses every picture at one preset. The time covers compressing and writing the files;
    // it is taken before measureAll(), as the measuring tools take far longer and are no part of
    // the compressor's work.
    Side runOurs(Quality::Preset preset)
    {
        Side side;
        side.who = QStringLiteral("ours ") + Quality::presetName(preset);
        side.label = side.who;
        side.outputs.resize(std::size_t(m_pictures.size()));
        QElapsedTimer timer;
        timer.start();
        std::mutex lock;
        parallel(int(m_pictures.size()), [&](int i) {
            const Picture &p = *m_pictures[i];
            const CancelToken cancelled;
            LocalRequest request;
            request.inputPath = p.path;
            request.options.convert = m_plan.convert;
            request.options.quality = Quality(preset);
            const LocalResult result = LocalCompressor::compress(request, cancelled);
            if (result.outcome == LocalResult::Outcome::Failed) {
                // Keeps the lines of failures that happen together from mixing. The picture's path
                // stays empty, which marks it as failed from here on.
                std::lock_guard guard(lock);
                progress("bench: ours failed on %s: %s", qPrintable(p.path), qPrintable(result.detail));
                return;
            }
            const std::optional<Kind> kind = kindOfBytes(result.bytes);
            const QString out = QStringLiteral("%1/%2").arg(m_folder, outName(p, side.who, kind.value_or(Kind::Png)));
            writeAll(out, result.bytes);
            side.outputs[std::size_t(i)].path = out;
        });
        side.wall = timer.elapsed() / 1000.0;
        progress("bench: %s %s: %s in %.2f s", qPrintable(m_set.name), qPrintable(m_plan.name), qPrintable(side.who), side.wall);
        measureAll(side);
        return side;
    }

    Side runDefault(const Tool &t)
    {
        Side side;
        // Gives "mozjpeg q80", or the bare id when there is no single quality. print() splits this
        // at the space to get the id back, so the id has to come first.
        side.who = t.qDefault < 0 ? t.id : QStringLiteral("%1 q%2").arg(t.id).arg(t.qDefault);
        side.label = t.label;
        std::vector<Encode> batch;
        for (qsizetype i = 0; i < m_pictures.size(); ++i)
            batch.push_back({&t, m_pictures[i], t.qDefault,
                             QStringLiteral("%1/%2").arg(m_folder, outName(*m_pictures[i], side.who, t.out))});
        side.wall = encodeAll(batch, true);
        if (t.finish) { // zopflipng's time is the tool's too
            QElapsedTimer timer;
            timer.start();
            parallel(int(batch.size()), [&](int i) {
                Encode &e = batch[std::size_t(i)];
                // An output that was not encoded is not passed on, and one that cannot be finished
                // counts as failed.
                e.ok = e.ok && t.finish(e.out);
            });
            side.wall += timer.elapsed() / 1000.0;
        }
        side.outputs.resize(batch.size());
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (batch[i].ok)
                side.outputs[i].path = batch[i].out;
            side.outputs[i].q = t.qDefault;
        }
        measureAll(side);
        // Gives the search a first measured quality for nothing. A tool with a finishing step is
        // left out, because its default output has already been through that step and its -1 is
        // not a point on the search's scale.
        if (t.searched && !t.finish)
            for (std::size_t i = 0; i < batch.size(); ++i)
                m_cache[{&t, int(i), t.qDefault}] = side.outputs[i];
        return side;
    }

    bool searched(qsizetype preset) const { return searchAll || m_presets[preset] == Quality::Preset::Balanced; }

    // Finds, for each of our chosen outputs, the peer's smallest output that scores no worse.
    // Searches advance in rounds through step(), which reads m_cache; the winners then go through
    // the tool's finishing step, and copies are kept if asked for.
    void searchEverything()
    {
        // Targets: Balanced's outputs (each preset's with --search-all), on each measure.
        for (qsizetype s = 0; s < m_ours.size(); ++s) {
            if (!searched(s))
                continue;
            for (const QString &id : m_searched) {
                const Tool *t = tool(id);
                for (Measure measure : {Measure::Butteraugli, Measure::Ssimulacra})
                    for (qsizetype i = 0; i < m_pictures.size(); ++i) {
                        const Output &o = m_ours[s].outputs[std::size_t(i)];
                        // The fifth value is the step count and the sixth is `done`: where our own
                        // output failed there is no score to aim at, so the search is over before
                        // it starts.
                        Search search{t, int(i), measure, valueOf(o.m, measure), 0, !o.m.ok, std::nullopt};
                        // Appended in picture order, so element i belongs to picture i. ratio()
                        // and ratioAgainst() index the list that way.
                        m_searches[{s, id, measure}].push_back(search);
                    }
            }
        }
        for (int round = 0;; ++round) {
            // A set, because the searches for both measures, and for several presets, often ask
            // for the same quality of the same picture. It is encoded and measured once and then
            // serves them all.
            std::set<Key> wanted;
            for (auto &[key, list] : m_searches)
                for (Search &s : list)
                    if (!s.done)
                        if (const std::optional<int> q = step(s))
                            wanted.insert({s.tool, s.picture, *q});
            // Reached once no search asks for more. Every quality asked for enters the cache in
            // its round, so each search closes in on an end.
            if (wanted.empty())
                break;
            progress("bench: %s %s: search round %d, %d encodes", qPrintable(m_set.name), qPrintable(m_plan.name), round + 1,
                     int(wanted.size()));
            std::vector<Encode> batch;
            // Follows the order of `wanted`, which is what allows the results to be matched to
            // their keys by position below.
            for (const Key &k : wanted)
                batch.push_back({k.tool, m_pictures[k.picture], k.q,
                                 QStringLiteral("%1/%2").arg(m_folder, outName(*m_pictures[k.picture],
                                                                               QStringLiteral("%1-q%2").arg(k.tool->id).arg(k.q), k.tool->out))});
            encodeAll(batch, false);
            std::vector<Output> outputs(batch.size());
            // Runs after the whole batch is encoded. Each job fills its own element, and the map
            // is updated afterwards on this thread.
            parallel(int(batch.size()), [&](int i) {
                const Encode &e = batch[std::size_t(i)];
                outputs[std::size_t(i)].q = e.q;
                if (e.ok) {
                    outputs[std::size_t(i)].path = e.out;
                    outputs[std::size_t(i)].m = measure(*e.picture, e.out);
                }
            });
            std::size_t i = 0;
            // Failed encodes are stored as well. step() treats them as not good enough; if they
            // were missing it would ask for the same quality again in every round.
            for (const Key &k : wanted)
                m_cache[k] = outputs[i++];
        }
        // The bytes counted are the finished ones (zopflipng).
        std::set<Key> toFinish;
        // Finishing waits until the search is over, so the slow step runs on the chosen outputs
        // alone. It repacks the PNG without loss, so the scores that led to the choice still hold.
        for (auto &[key, list] : m_searches)
            for (Search &s : list)
                if (s.chosen && s.tool->finish)
                    toFinish.insert({s.tool, s.picture, *s.chosen});
        std::vector<Key> finishList(toFinish.begin(), toFinish.end());
        if (!finishList.empty())
            progress("bench: %s %s: %d outputs through zopflipng", qPrintable(m_set.name), qPrintable(m_plan.name), int(finishList.size()));
        // The threads write into a vector by index and the map is filled afterwards, since
        // inserting into a std::map from several threads is not allowed.
        std::vector<QString> finishedPaths(finishList.size());
        parallel(int(finishList.size()), [&](int i) {
            const Key &k = finishList[std::size_t(i)];
            // Works on a copy, so the cached path still names the file that was measured.
            const QString finished = m_cache.at(k).path + QStringLiteral(".final.png");
            copyTo(m_cache.at(k).path, finished);
            // On failure the entry stays empty and chosenBytes() falls back to the size before
            // finishing.
            if (k.tool->finish(finished))
                finishedPaths[std::size_t(i)] = finished;
        });
        for (std::size_t i = 0; i < finishList.size(); ++i)
            if (!finishedPaths[i].isEmpty())
                m_finished[finishList[i]] = finishedPaths[i];
        // The peers' outputs at equal quality, beside ours.
        for (auto &[key, list] : m_searches)
            for (Search &s : list)
                if (s.chosen) {
                    const Key k{s.tool, s.picture, *s.chosen};
                    // Prefers the finished file, so what is kept is also what was counted.
                    const QString file = m_finished.count(k) ? m_finished.at(k) : m_cache.at(k).path;
                    keep(m_set.name, m_plan, *m_pictures[s.picture], file,
                         outName(*m_pictures[s.picture], QStringLiteral("%1-as-%2-on-%3").arg(s.tool->id, m_ours[std::get<0>(key)].who,
                                                                                                QLatin1String(nameOf(s.measure))), s.tool->out));
                }
    }

    // An output that could not be encoded or measured does not pass, so the search moves towards
    // higher quality from there.
    bool passes(const Output &o, const Search &s) const { return o.m.ok && valueOf(o.m, s.measure) <= s.target; }

    // The next quality this search needs, or none when it is done.
    std::optional<int> step(Search &s)
    {
        // The cached results bracket the answer. With 60 failing, 70 passing, 80 failing and 100
        // passing, `hi` is 70 and `lo` is 60; the failure at 80 lies above `hi` and is ignored.
        std::optional<int> hi, lo; // lowest passing; highest failing below it
        // INT_MIN sorts before any real quality, so this lands on the first entry for the tool and
        // picture. Qualities rise from there, which makes the first passing one the lowest.
        for (auto it = m_cache.lower_bound({s.tool, s.picture, INT_MIN}); it != m_cache.end() && it->first.tool == s.tool
             && it->first.picture == s.picture; ++it)
            if (passes(it->second, s) && !hi)
                hi = it->first.q;
        // No early exit here: each failing quality below `hi` replaces the one before, which
        // leaves the highest.
        for (auto it = m_cache.lower_bound({s.tool, s.picture, INT_MIN}); it != m_cache.end() && it->first.tool == s.tool
             && it->first.picture == s.picture; ++it)
            if (!passes(it->second, s) && (!hi || it->first.q < *hi))
                lo = it->first.q;
        auto has = [&](int q) { return m_cache.count({s.tool, s.picture, q}) > 0; };
        // Nothing passes yet, so the top is tried before anything else. With qmax 101 that is 100
        // and then 101; with qmax 100 both values are the same and the second is already in the
        // cache.
        if (!hi) {
            // Its best lossy quality first; its lossless mode (slow for AVIF) only when that fails.
            for (int top : {std::min(s.tool->qmax, 100), s.tool->qmax})
                if (!has(top))
                    return top;
            s.done = true; // even its best is worse than ours
            return std::nullopt;
        }
        // With no failure known, the lower bound is set one below the range, so that qmin itself
        // can still be tried.
        const int low = lo ? *lo : s.tool->qmin - 1;
        // Ours unchanged (lossless): only the peer's lossless best can be as good.
        if (*hi - low <= 1 || s.target <= 0) {
            s.done = true;
            // The smallest passing output tried, in case bytes are not monotonic in q.
            qint64 best = -1;
            // Looks at everything in the cache for this tool and picture, including passing
            // qualities above `hi`, and on equal bytes keeps the lower quality.
            for (auto it = m_cache.lower_bound({s.tool, s.picture, INT_MIN}); it != m_cache.end() && it->first.tool == s.tool
                 && it->first.picture == s.picture; ++it)
                if (passes(it->second, s) && (best < 0 || it->second.m.bytes < best))
                    best = it->second.m.bytes, s.chosen = it->first.q;
            return std::nullopt;
        }
        ++s.steps;
        // The midpoint: 40 and 80 give 60. It stays in use when there is no measured lower end, on
        // every third step, and when the scores do not fall from `lo` to `hi`.
        int q = (low + *hi) / 2;
        if (lo && s.steps % 3 != 0) {
            // Between the two by the measure's logarithm; every third step halves instead.
            const double vlo = std::log(valueOf(m_cache[{s.tool, s.picture, *lo}].m, s.measure) + 1e-4);
            const double vhi = std::log(valueOf(m_cache[{s.tool, s.picture, *hi}].m, s.measure) + 1e-4);
            const double vt = std::log(s.target + 1e-4);
            // Assumes the logarithm of the score falls evenly with quality. For 40 scoring 2.0, 80
            // scoring 1.0 and a target of 1.2, the share is 0.511 / 0.693 = 0.737, which gives 40
            // + 29.5, rounded to 69.
            if (vlo > vhi)
                q = int(std::lround(*lo + (vlo - vt) / (vlo - vhi) * (*hi - *lo)));
        }
        // Stays strictly between the bounds, where nothing has been tried yet, so each round
        // brings a new result. The gap is at least 2 here, so the range is not empty.
        return std::clamp(q, low + 1, *hi - 1);
    }

    // Must be called only for a search with a chosen quality. It takes the finished file's size
    // where there is one and otherwise the bytes recorded when the output was measured.
    qint64 chosenBytes(const Search &s) const
    {
        const Key k{s.tool, s.picture, *s.chosen};
        if (auto it = m_finished.find(k); it != m_finished.end())
            return QFileInfo(it->second).size();
        return m_cache.at(k).m.bytes;
    }

    // Compares our bytes with the peer's at equal quality, picture by picture. For Smallest the
    // peer is whichever searched tool came out smaller; for other formats it is the yardstick
    // alone. `perPicture`, if given, receives one value for each picture.
    Ratio ratio(qsizetype oursIndex, Measure measure, std::vector<double> *perPicture = nullptr)
    {
        Ratio r;
        double logSum = 0;
        qint64 oursTotal = 0, peerTotal = 0;
        for (qsizetype i = 0; i < m_pictures.size(); ++i) {
            const Output &o = m_ours[oursIndex].outputs[std::size_t(i)];
            qint64 peer = -1;
            for (const QString &id : m_searched) {
                const Search &s = m_searches[{oursIndex, id, measure}][std::size_t(i)];
                if (s.chosen) {
                    const qint64 b = chosenBytes(s);
                    if (peer < 0 || b < peer)
                        peer = b;
                }
                if (m_plan.format != Format::Smallest)
                    break; // the first searched peer is the yardstick; the others are printed apart
            }
            // A picture without our output counts as failed, one the peer could not match as
            // unmatched. Neither enters the averages.
            if (!o.m.ok || peer <= 0) {
                ++(o.m.ok ? r.unmatched : r.failed);
                // NAN holds the place, so that printDetail() can go on using the picture's index.
                if (perPicture)
                    perPicture->push_back(NAN);
                continue;
            }
            // Below 1 means ours is smaller: 90000 bytes against 100000 give 0.9.
            const double v = double(o.m.bytes) / double(peer);
            if (perPicture)
                perPicture->push_back(v);
            ++r.matched;
            logSum += std::log(v);
            r.mean += v;
            r.worst = std::max(r.worst, v);
            oursTotal += o.m.bytes, peerTotal += peer;
        }
        if (r.matched) {
            // The geometric mean treats halving and doubling alike: ratios of 0.5 and 2.0 give
            // 1.0, where the plain mean gives 1.25. `total` divides the sums instead, so large
            // pictures weigh more in it.
            r.geomean = std::exp(logSum / r.matched);
            r.mean /= r.matched;
            r.total = double(oursTotal) / double(peerTotal);
        }
        return r;
    }

    // Bytes of one searched peer alone (not the Smallest combination), for the extra rows.
    Ratio ratioAgainst(qsizetype oursIndex, const QString &id, Measure measure)
    {
        Ratio r;
        double logSum = 0;
        qint64 oursTotal = 0, peerTotal = 0;
        for (qsizetype i = 0; i < m_pictures.size(); ++i) {
            const Output &o = m_ours[oursIndex].outputs[std::size_t(i)];
            const Search &s = m_searches[{oursIndex, id, measure}][std::size_t(i)];
            // Pictures lacking our output or a chosen one of the peer's are set aside, and the
            // averages cover the rest.
            if (!o.m.ok || !s.chosen) {
                ++r.unmatched;
                continue;
            }
            const double v = double(o.m.bytes) / double(chosenBytes(s));
            ++r.matched;
            logSum += std::log(v);
            r.mean += v;
            r.worst = std::max(r.worst, v);
            oursTotal += o.m.bytes, peerTotal += chosenBytes(s);
        }
        if (r.matched) {
            r.geomean = std::exp(logSum / r.matched), r.mean /= r.matched, r.total = double(oursTotal) / double(peerTotal);
        }
        return r;
    }

    void print()
    {
        std::printf("\n== %s, %s: %d pictures, %.2f MB, %d at a time\n", qPrintable(m_set.name), qPrintable(m_plan.title),
                    int(m_pictures.size()), m_bytesIn / 1e6, jobs);
        std::printf("  %-17s %10s %7s %7s %7s %7s %7s %8s %8s %7s %7s %7s\n", "", "bytes", "out/in", "BA3", "BA3", "BAmax", "BAmax",
                    "SSIMULA", "SSIMULA", "SSIM", "SSIM", "wall");
        std::printf("  %-17s %10s %7s %7s %7s %7s %7s %8s %8s %7s %7s %7s\n", "", "", "", "mean", "worst", "mean", "worst", "mean",
                    "worst", "mean", "worst", "s");
        for (const Side &side : m_ours)
            printSide(side, m_bytesIn);
        for (const Side &side : m_defaults)
            printSide(side, m_bytesIn);
        for (const Side &side : m_defaults)
            std::printf("    %s: %s\n", qPrintable(side.who), qPrintable(side.label));

        if (detail)
            printDetail();

        // -1 when --preset left Balanced out. The tables are still printed, but the targets, which
        // are defined for Balanced, are skipped.
        const qsizetype balanced = m_presets.indexOf(Quality::Preset::Balanced);
        if (search && !m_plan.searched.isEmpty()) {
            std::printf("  at equal quality, ours over the peer's bytes (geometric mean, mean, worst, totals; pictures the "
                        "peer cannot match):\n");
            for (qsizetype s = 0; s < m_ours.size(); ++s)
                for (Measure measure : {Measure::Butteraugli, Measure::Ssimulacra}) {
                    if (!searched(s))
                        continue;
                    const QString peer = m_searched.join(m_plan.format == Format::Smallest ? QStringLiteral(" or ")
                                                                                         : QStringLiteral(", "));
                    // For Smallest there is one row, labelled with both peers, because ratio()
                    // already takes the smaller of the two for each picture.
                    QStringList ids = m_plan.format == Format::Smallest ? QStringList{peer} : m_searched;
                    for (qsizetype k = 0; k < ids.size(); ++k) {
                        // The first id is the yardstick, which ratio() uses; any further one is
                        // compared separately.
                        const Ratio r = m_plan.format == Format::Smallest || k == 0 ? ratio(s, measure)
                                                                                    : ratioAgainst(s, ids[k], measure);
                        std::printf("    %-16s vs %-22s on %-11s %6.3f %6.3f %6.3f %6.3f  (%d unmatched)\n",
                                    qPrintable(m_ours[s].who), qPrintable(ids[k]), nameOf(measure), r.geomean, r.mean, r.worst,
                                    r.total, r.unmatched);
                    }
                }
            if (balanced >= 0) {
                const QString peerName = m_plan.format == Format::Smallest ? m_searched.join(QStringLiteral(" or "))
                                                                           : m_plan.searched.first();
                for (Measure measure : {Measure::Butteraugli, Measure::Ssimulacra}) {
                    const Ratio r = ratio(balanced, measure);
                    // Met needs at least one matched picture, none of ours failed, and the mean
                    // within the limit. Unmatched pictures do not count against it, so the figure
                    // states how many there were.
                    target(m_set.name, m_plan.name,
                           QStringLiteral("balanced at equal %1: ≤ %2× %3's bytes (geometric mean)")
                               .arg(QLatin1String(nameOf(measure))).arg(m_plan.byteTarget).arg(peerName),
                           QStringLiteral("%1 (worst %2; %3 pictures the peer cannot match, %4 failed)")
                               .arg(r.geomean, 0, 'f', 3).arg(r.worst, 0, 'f', 3).arg(r.unmatched).arg(r.failed),
                           r.matched > 0 && r.failed == 0 && r.geomean <= m_plan.byteTarget);
                }
            }
        }
        if (balanced < 0)
            return;
        const Side &ours = m_ours[balanced];
        const Aggregate a = aggregate(ours);
        if (m_plan.format == Format::Avif)
            for (const Side &side : m_defaults) {
                // Beside libaom's default too, though the targets name no AVIF default.
                const Aggregate b = aggregate(side);
                std::printf("  [info] balanced beside %s: Butteraugli %.3f, %.3f against %.3f, %.3f; SSIMULACRA %.5f, %.5f "
                            "against %.5f, %.5f (mean, worst)\n",
                            qPrintable(side.who), a.ba3Mean, a.ba3Worst, b.ba3Mean, b.ba3Worst, a.ssimulacraMean,
                            a.ssimulacraWorst, b.ssimulacraMean, b.ssimulacraWorst);
            }
        for (const Side &side : m_defaults) {
            // The side is called "cwebp q80" and the target "cwebp", so the first word is
            // compared.
            if (side.who.section(QLatin1Char(' '), 0, 0) != m_plan.defaultTarget)
                continue;
            const Aggregate b = aggregate(side);
            // Both the mean and the worst score must hold, and a failure of ours misses the target
            // outright, since aggregate() leaves failed pictures out of the scores.
            target(m_set.name, m_plan.name, QStringLiteral("balanced looks no worse than %1: mean and worst Butteraugli").arg(side.who),
                   QStringLiteral("%1, %2 against %3, %4").arg(a.ba3Mean, 0, 'f', 3).arg(a.ba3Worst, 0, 'f', 3).arg(b.ba3Mean, 0, 'f', 3).arg(b.ba3Worst, 0, 'f', 3),
                   a.failed == 0 && a.ba3Mean <= b.ba3Mean && a.ba3Worst <= b.ba3Worst);
            target(m_set.name, m_plan.name, QStringLiteral("balanced looks no worse than %1: mean and worst SSIMULACRA").arg(side.who),
                   QStringLiteral("%1, %2 against %3, %4").arg(a.ssimulacraMean, 0, 'f', 5).arg(a.ssimulacraWorst, 0, 'f', 5)
                       .arg(b.ssimulacraMean, 0, 'f', 5).arg(b.ssimulacraWorst, 0, 'f', 5),
                   a.failed == 0 && a.ssimulacraMean <= b.ssimulacraMean && a.ssimulacraWorst <= b.ssimulacraWorst);
        }
        // Time against the peer it is measured on at equal quality, at that peer's default.
        if (!m_plan.searched.isEmpty())
            for (const Side &side : m_defaults)
                if (side.who.section(QLatin1Char(' '), 0, 0) == m_plan.searched.first())
                    target(m_set.name, m_plan.name, QStringLiteral("balanced's wall time ≤ %1's").arg(side.who),
                           QStringLiteral("%1 s against %2 s").arg(ours.wall, 0, 'f', 2).arg(side.wall, 0, 'f', 2), ours.wall <= side.wall);
        // Output to a pipe or file is buffered; flushing lets a reader follow a long run format by
        // format.
        std::fflush(stdout);
    }

    void printDetail()
    {
        const qsizetype balanced = m_presets.indexOf(Quality::Preset::Balanced);
        std::vector<double> ratios;
        // Called for the list it fills; the summary it returns is printed elsewhere.
        if (balanced >= 0 && search && !m_plan.searched.isEmpty())
            ratio(balanced, Measure::Butteraugli, &ratios);
        std::printf("  per picture: bytes / Butteraugli 3-norm / SSIMULACRA");
        if (!ratios.empty())
            std::printf("; balanced's bytes over %s's at equal Butteraugli", qPrintable(m_searched.join(QLatin1Char('|'))));
        std::printf("\n");
        for (qsizetype i = 0; i < m_pictures.size(); ++i) {
            std::printf("    %-22s %9lld", qPrintable(m_pictures[i]->name), (long long)m_pictures[i]->bytes);
            for (const QList<Side> *sides : {&m_ours, &m_defaults})
                for (const Side &side : *sides) {
                    const Measured &m = side.outputs[std::size_t(i)].m;
                    // The last word is enough to tell the columns apart: "mozjpeg q80" is shown as
                    // "q80".
                    std::printf("  %s %lld/%.2f/%.4f", qPrintable(side.who.section(QLatin1Char(' '), -1)), (long long)m.bytes, m.ba3,
                                m.ssimulacra);
                }
            if (!ratios.empty())
                std::printf("  eq %.3f", ratios[std::size_t(i)]);
            std::printf("\n");
        }
    }

    // The set, the plan and the tools are held by reference, and the pictures by pointers into the
    // set's list. They belong to the caller and must outlive this object without being moved.
    const SetPlan &m_set;
    const FormatPlan &m_plan;
    QList<Picture *> m_pictures;
    const QList<Tool> &m_tools;
    QList<Quality::Preset> m_presets;
    QString m_folder;
    QStringList m_searched; // the peers searched at equal quality
    qint64 m_bytesIn = 0;
    // In the order of m_presets, so one index serves both lists; searched() and print() depend on
    // that.
    QList<Side> m_ours;
    QList<Side> m_defaults;
    // What is known about each tool, picture and quality, failures included. runDefault() may seed
    // it, each search round adds to it, and step() decides from it alone.
    std::map<Key, Output> m_cache;
    std::map<Key, QString> m_finished; // zopflipng's output of a chosen one
    // Keyed by index in m_ours, peer id and measure; the vector has one search for each picture,
    // in the order of m_pictures.
    std::map<std::tuple<qsizetype, QString, Measure>, std::vector<Search>> m_searches;
};

void usage()
{
    std::fprintf(stderr,
                 "usage: bench_local [--set skimage|wallpapers|mixed|backgrounds]... [--format jpeg|png|webp|avif|smallest]...\n"
                 "                   [--preset smallest|balanced|high|lossless]... [--jobs N] [--keep DIR] [--detail]\n"
                 "                   [--no-search | --search-all] PICTURES\n"
                 "       bench_local --one FILE\n");
}

} // namespace

// Reads the options, then takes the sets one after another: decode the originals, do the timed
// runs, run the searches together, print the reports. The closing list gathers the targets of all
// of them. Wrong usage returns 2 and missing pictures return 1.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    sinceStart.start();
    QStringList args = app.arguments().mid(1);
    // Handled before anything else is set up, so that the memory reading covers the compressor and
    // not the benchmark's own data. The request keeps its default options.
    if (args.size() > 1 && args[0] == QLatin1String("--one")) {
        // One picture, for a peak-memory reading: /usr/bin/time -v bench_local --one FILE
        const CancelToken cancelled;
        LocalRequest request;
        request.inputPath = args[1];
        QElapsedTimer timer;
        timer.start();
        const LocalResult result = LocalCompressor::compress(request, cancelled);
        std::printf("%s: outcome %d, %lld bytes, %d×%d, %.2f s %s\n", qPrintable(args[1]), int(result.outcome),
                    (long long)result.bytes.size(), result.width, result.height, timer.elapsed() / 1000.0,
                    qPrintable(result.detail));
        return 0;
    }
    // Empty lists mean no restriction, except that optional sets still have to be named.
    QStringList onlySets, onlyFormats;
    QList<Quality::Preset> presets;
    QString pictures;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Takes the argument after an option and moves `i` past it, so the loop does not read it
        // as an option or as the folder. A missing value prints the usage and exits with 2.
        auto value = [&]() -> QString {
            if (i + 1 >= args.size()) {
                usage();
                std::exit(2);
            }
            return args[++i];
        };
        if (a == QLatin1String("--set"))
            onlySets << value().split(QLatin1Char(','));
        else if (a == QLatin1String("--format"))
            onlyFormats << value().split(QLatin1Char(','));
        else if (a == QLatin1String("--preset")) {
            for (const QString &name : value().split(QLatin1Char(','))) {
                QString error;
                const std::optional<Quality> q = Quality::parse(name, &error);
                // Quality::parse() may accept text that names no preset; that is refused too,
                // because the runs and tables go by preset.
                if (!q || !q->preset()) {
                    std::fprintf(stderr, "bench_local: no preset called %s\n", qPrintable(name));
                    return 2;
                }
                presets << *q->preset();
            }
        } else if (a == QLatin1String("--jobs"))
            jobs = std::max(1, value().toInt());
        else if (a == QLatin1String("--keep"))
            keepRoot = QDir(value()).absolutePath();
        else if (a == QLatin1String("--detail"))
            detail = true;
        else if (a == QLatin1String("--no-search"))
            search = false;
        else if (a == QLatin1String("--search-all"))
            searchAll = true;
        else if (a.startsWith(QLatin1String("--"))) {
            usage();
            return 2;
        } else
            pictures = a;
    }
    if (presets.isEmpty())
        presets = {std::begin(Quality::Presets), std::end(Quality::Presets)};
    if (pictures.isEmpty())
        pictures = QDir::homePath() + QStringLiteral("/.cache/quillby/pictures");
    sharpScript = qEnvironmentVariable("QUILLBY_BENCH_SHARP", QCoreApplication::applicationDirPath() + QStringLiteral("/sharp_encode.js"));
    nodeModules = qEnvironmentVariable("QUILLBY_BENCH_NODE_MODULES");
    // Checked before any work starts, so that a misspelt format does not show up as an empty
    // report at the end.
    for (const QString &f : onlyFormats)
        if (std::none_of(formatPlans().begin(), formatPlans().end(), [&](const FormatPlan &p) { return p.name == f; })) {
            std::fprintf(stderr, "bench_local: no format called %s\n", qPrintable(f));
            return 2;
        }

    // Has to come after the options, since --jobs sets the number of slots, and before the first
    // parallel(), which uses them.
    jobSlots = std::make_unique<std::counting_semaphore<4096>>(jobs);
    QTemporaryDir scratch;
    scratchRoot = scratch.path();
    QDir().mkpath(scratchRoot + QStringLiteral("/camera"));
    QList<SetPlan> sets = makeSets(pictures, scratchRoot + QStringLiteral("/camera"));
    // A set without pictures is not in the list at all, so an unknown name and a missing
    // collection give the same message.
    for (const QString &name : onlySets)
        if (std::none_of(sets.begin(), sets.end(), [&](const SetPlan &s) { return s.name == name; })) {
            std::fprintf(stderr, "bench_local: no pictures for the set %s under %s (run scripts/pictures)\n", qPrintable(name),
                         qPrintable(pictures));
            return 1;
        }
    if (sets.isEmpty()) {
        std::fprintf(stderr, "bench_local: no pictures under %s (run scripts/pictures)\n", qPrintable(pictures));
        return 1;
    }

    const QByteArray versions = capture(QStringLiteral("NODE_PATH=%1 node %2 --versions 2>/dev/null").arg(quoted(nodeModules), quoted(sharpScript)));
    // If node or sharp cannot start, the text is empty and so is the object. The run goes on with
    // the other peers, and a note is printed below.
    const QJsonObject v = QJsonDocument::fromJson(versions).object();
    std::printf("bench_local: %d at a time on %u cores. Butteraugli: libjxl 0.7's butteraugli_main (3-norm and maximum, lower is "
                "better); SSIMULACRA: its ssimulacra_main, SSIMULACRA version 1 (0 for identical, lower is better); SSIM: our "
                "luma SSIM (higher is better). Translucent pictures are measured over white and over black, the worse counts.\n"
                "Peers: sharp %s (libvips %s, mozjpeg %s, libwebp %s, libaom %s), %s, %s, %s, %s.\n",
                jobs, std::thread::hardware_concurrency(), qPrintable(v.value(QStringLiteral("sharp")).toString()),
                qPrintable(v.value(QStringLiteral("vips")).toString()), qPrintable(v.value(QStringLiteral("mozjpeg")).toString()),
                qPrintable(v.value(QStringLiteral("webp")).toString()), qPrintable(v.value(QStringLiteral("aom")).toString()),
                capture(QStringLiteral("cwebp -version 2>&1")).trimmed().prepend("cwebp ").constData(),
                capture(QStringLiteral("pngquant --version 2>&1")).trimmed().split(' ').value(0).prepend("pngquant ").constData(),
                capture(QStringLiteral("jpegoptim --version 2>&1")).split('\n').value(0).trimmed().constData(),
                capture(QStringLiteral("optipng -v 2>&1")).split('\n').value(0).trimmed().constData());
    if (v.isEmpty())
        std::printf("bench_local: sharp did not load (QUILLBY_BENCH_NODE_MODULES=%s): its rows fail\n", qPrintable(nodeModules));

    const QList<Tool> tools = makeTools();
    QElapsedTimer total;
    total.start();
    for (SetPlan &set : sets) {
        // Sets named with --set are run whether optional or not; without --set the optional ones
        // are skipped.
        if (onlySets.isEmpty() ? set.optional : !onlySets.contains(set.name))
            continue;
        progress("bench: %s: decoding %d originals", qPrintable(set.name), int(set.pictures.size()));
        std::vector<bool> ok(std::size_t(set.pictures.size()));
        parallel(int(set.pictures.size()), [&](int i) {
            Picture &p = set.pictures[i];
            // A folder for each picture, because prepare() gives the reference files the same
            // names every time.
            const QString folder = QStringLiteral("%1/ref/%2/%3").arg(scratchRoot, set.name, p.name);
            QDir().mkpath(folder);
            ok[std::size_t(i)] = prepare(p, folder);
        });
        std::printf("\n# %s: %s\n", qPrintable(set.name), qPrintable(set.description));
        std::vector<std::unique_ptr<SetFormatRun>> runs;
        for (const FormatPlan &plan : formatPlans()) {
            if (!set.formats.contains(plan.format) || (!onlyFormats.isEmpty() && !onlyFormats.contains(plan.name)))
                continue;
            QList<Picture *> chosen;
            for (qsizetype i = 0; i < set.pictures.size(); ++i) {
                Picture &p = set.pictures[i];
                if (!ok[std::size_t(i)])
                    continue;
                // The JPEG and PNG plans keep the format, so they take pictures of their own kind.
                // The others convert and take any picture except the camera copies.
                const bool keepsType = plan.format == Format::Jpeg || plan.format == Format::Png;
                if (keepsType ? p.kind == (plan.format == Format::Jpeg ? Kind::Jpeg : Kind::Png) : !p.camera)
                    chosen << &p;
            }
            if (!chosen.isEmpty())
                runs.push_back(std::make_unique<SetFormatRun>(set, plan, chosen, tools, presets));
        }
        // One after the other, and before any search starts, so that a timed run does not share
        // the cores with other work of this benchmark.
        for (auto &r : runs)
            r->runTimed();
        // A thread for each format. Their jobs share the slots, so together they run no more than
        // `jobs` at a time; while one format waits for its last slow encode, another can use the
        // free cores.
        std::vector<std::thread> searches;
        for (auto &r : runs)
            searches.emplace_back([&r] { r->runSearches(); });
        for (std::thread &t : searches)
            t.join();
        // After all searches have ended, since the reports read their results, and in plan order,
        // so that the tables do not mix.
        for (auto &r : runs)
            r->report();
    }

    std::printf("\n# Targets (Balanced; per set and format)\n");
    int met = 0;
    for (const TargetLine &t : targets) {
        // A bool adds 1 when the target is met and 0 when it is not.
        met += t.met;
        std::printf("  %-11s %-8s [%s] %s: %s\n", qPrintable(t.set), qPrintable(t.format), t.met ? "met" : "NOT met",
                    qPrintable(t.what), qPrintable(t.figure));
    }
    std::printf("  %d of %d met; the whole run took %.0f s\n", met, int(targets.size()), total.elapsed() / 1000.0);
    if (!keepRoot.isEmpty())
        std::printf("  every output is in %s/SET/FORMAT, beside NAME.original.*\n", qPrintable(keepRoot));
    return 0;
}
