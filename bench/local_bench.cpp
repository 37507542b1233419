// SPDX-License-Identifier: GPL-3.0-or-later
// Compressing on this computer beside the tools a user would pick instead, on real pictures
// from Debian packages (scripts/pictures): ours against pngquant --quality=65-80 then
// optipng -o2 (PNG), jpegoptim --max=80 --strip-all (JPEG) and cwebp -q 80 (WebP). Both sides
// run two pictures at a time. Prints bytes out/in, the mean and worst luma SSIM against the
// original, wall time, and the ratios; libvips' savers (vips copy) beside them, as what the
// engine would give if it were built on libvips. Never fails on the figures.
#include "ImageHeader.h"
#include "JpegDecoder.h"
#include "JpegEncoder.h"
#include "LocalCompressor.h"
#include "PngDecoder.h"
#include "Ssim.h"
#include "WebpDecoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <algorithm>
#include <thread>

namespace {

// Runs each set of pictures through the application's compressor and then through each peer,
// timing each side over the whole set, and prints a line per picture and a summary. bench drives
// this: originals and outputs are held in memory by picture index, and decoding and SSIM wait
// until all the timing is done. The peers are shell commands wrapped in functions that return the
// output file's bytes. A file that cannot be opened reads as an empty array, so a missing tool
// shows up as 0 bytes in the tables and does not stop the run. main picks the files that exist and
// builds the JPEG inputs.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Goes by the header found in the bytes, not by a file name. Any format other than PNG or JPEG
// goes to the WebP decoder.
Raster decodeAny(const QByteArray &bytes)
{
    const ImageHeader header = ImageHeader::read(bytes, std::numeric_limits<qint64>::max());
    switch (header.format) {
    case ImageHeader::Format::Png:
        return PngDecoder::decode(bytes, header).raster;
    case ImageHeader::Format::Jpeg:
        return JpegDecoder::decode(bytes, header).raster;
    default:
        return WebpDecoder::decode(bytes, header).raster;
    }
}

// An output that throws while decoding, or comes out in another size, scores 0. A broken result
// therefore drags down the mean and the worst figure instead of ending the benchmark. The original
// is decoded again on each call, which costs time but lies outside the timed parts.
double similarity(const QByteArray &original, const QByteArray &output)
{
    try {
        const Raster a = decodeAny(original), b = decodeAny(output);
        if (a.width() != b.width() || a.height() != b.height())
            return 0;
        return Ssim::compare(a, b);
    } catch (...) {
        return 0;
    }
}

// Runs job(i) for every i, two at a time.
void twoAtATime(int count, const std::function<void(int)> &job)
{
    // next++ hands out the old value atomically, so no index is run twice. With count 3 one thread
    // takes 0 and the other 1, whichever is free first takes 2, and then they draw 3 and 4 and
    // stop. job must not throw: an exception leaving a std::thread ends the program.
    std::atomic_int next{0};
    auto worker = [&] {
        for (int i = next++; i < count; i = next++)
            job(i);
    };
    std::thread a(worker), b(worker);
    // Both joins come before the return, so callers may capture locals by reference in job and
    // read the timer and the results straight afterwards.
    a.join();
    b.join();
}

// Goes through the shell, which is what makes the redirections in the commands work, and blocks
// until the command ends. The result is a wait status, not a plain exit code; callers here compare
// it only with 0.
int run(const QString &command)
{
    return std::system(command.toLocal8Bit().constData());
}

// Single quotes keep the shell from splitting on spaces and from expanding the square brackets
// that carry the vips options.
QString quoted(const QString &path)
{
    return QLatin1Char('\'') + path + QLatin1Char('\'');
}

// Totals for one contender over a whole set. ssimWorst starts at 1, the top of the SSIM scale, so
// that the first lower score replaces it. wallMs is the elapsed time of the set with two workers,
// not a sum over pictures.
struct Side
{
    qint64 bytesOut = 0;
    double ssimSum = 0;
    double ssimWorst = 1;
    qint64 wallMs = 0;
};

// 4,000,000 bytes out of 10,000,000 print as 0.400, and 2500 ms as 2.50. n is a double, so an
// empty set divides in floating point and does not trap.
void row(const char *who, const Side &side, qint64 bytesIn, double n)
{
    std::printf("  %-9s %10lld %9.3f %9.4f %9.4f %9.2f\n", who, (long long)side.bytesOut, double(side.bytesOut) / bytesIn,
                side.ssimSum / n, side.ssimWorst, side.wallMs / 1000.0);
}

QString only; // a set's name: run that one alone

using Tool = std::function<QByteArray(const QString &input, const QString &scratch)>;
// command is only the text shown in the report; run does the work, so the two have to be kept in
// step by hand. run gets a scratch path without an extension, adds its own, and returns the bytes
// it produced, empty if there are none.
struct Peer
{
    QString name;
    QString command;
    Tool run;
};

void bench(const char *name, const QStringList &files, const QList<Peer> &peers)
{
    // An exact, case-sensitive match: "png" would skip every set.
    if (!only.isEmpty() && only != QLatin1String(name))
        return;
    QTemporaryDir scratch;
    qint64 bytesIn = 0;
    QList<QByteArray> originals;
    for (const QString &file : files) {
        // Read before any timing. The bytes are needed later for the SSIM, and reading them also
        // brings the files into the page cache, so the side that is timed first does not pay for a
        // cold disk alone.
        originals << readAll(file);
        bytesIn += originals.last().size();
    }

    Side ours;
    // Sized up front so that each job assigns its own element: the two threads never touch the
    // same slot and nothing reallocates under them.
    std::vector<QByteArray> ourOutputs(std::size_t(files.size()));
    QElapsedTimer timer;
    timer.start();
    twoAtATime(int(files.size()), [&](int i) {
        // Never set, so each compression runs to its end.
        const std::atomic_bool cancelled{false};
        LocalRequest request;
        request.inputPath = files[i];
        const LocalResult result = LocalCompressor::compress(request, cancelled);
        if (result.outcome == LocalResult::Outcome::Failed)
            std::fprintf(stderr, "ours failed on %s: %s\n", qPrintable(files[i]), qPrintable(result.detail));
        // Stored whatever the outcome, so a failed picture still takes part in the totals below.
        ourOutputs[std::size_t(i)] = result.bytes;
    });
    ours.wallMs = timer.elapsed();
    std::vector<Side> sides(std::size_t(peers.size()));
    std::vector<std::vector<QByteArray>> peerOutputs(std::size_t(peers.size()), std::vector<QByteArray>(std::size_t(files.size())));
    // Peers take turns, each with both workers to itself and a restarted timer. Their wall time
    // includes starting the shell and the tools and reading the result back from disk.
    for (qsizetype p = 0; p < peers.size(); ++p) {
        timer.restart();
        twoAtATime(int(files.size()), [&](int i) {
            // Peer 1 on picture 4 gets the scratch name "1-4", so jobs running side by side and
            // later peers never share a file.
            peerOutputs[std::size_t(p)][std::size_t(i)] =
                peers[p].run(files[i], scratch.filePath(QStringLiteral("%1-%2").arg(p).arg(i)));
        });
        sides[std::size_t(p)].wallMs = timer.elapsed();
    }

    std::printf("\n%s: bytes out and luma SSIM per picture\n%-24s %9s %9s", name, "picture", "in", "ours");
    for (const Peer &peer : peers)
        std::printf(" %9s", qPrintable(peer.name));
    std::printf("   SSIM: ours");
    for (const Peer &peer : peers)
        std::printf(" %8s", qPrintable(peer.name));
    std::printf("\n");
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QByteArray &original = originals[i];
        const QByteArray &a = ourOutputs[std::size_t(i)];
        // Scoring runs on this one thread after every timer has been read, so its cost appears in
        // no wall time.
        const double sa = similarity(original, a);
        {
            ours.bytesOut += a.size(), ours.ssimSum += sa, ours.ssimWorst = std::min(ours.ssimWorst, sa);
        }
        std::printf("%-24s %9lld %9lld", qPrintable(QFileInfo(files[i]).fileName()), (long long)original.size(), (long long)a.size());
        std::vector<double> ss;
        for (qsizetype p = 0; p < peers.size(); ++p) {
            const QByteArray &b = peerOutputs[std::size_t(p)][std::size_t(i)];
            const double sb = similarity(original, b);
            Side &side = sides[std::size_t(p)];
            side.bytesOut += b.size(), side.ssimSum += sb, side.ssimWorst = std::min(side.ssimWorst, sb);
            ss.push_back(sb);
            std::printf(" %9lld", (long long)b.size());
        }
        std::printf("   %10.4f", sa);
        for (double v : ss)
            std::printf(" %8.4f", v);
        std::printf("\n");
    }
    const double n = double(files.size());
    std::printf("\n%s: %lld pictures, %.2f MB in, two at a time\n", name, (long long)files.size(), bytesIn / 1e6);
    std::printf("  %-9s %10s %9s %9s %9s %9s\n", "", "bytes", "out/in", "meanSSIM", "worstSSIM", "wall s");
    row("ours", ours, bytesIn, n);
    for (qsizetype p = 0; p < peers.size(); ++p)
        row(qPrintable(peers[p].name), sides[std::size_t(p)], bytesIn, n);
    for (qsizetype p = 0; p < peers.size(); ++p) {
        const Side &side = sides[std::size_t(p)];
        // Below 1 means ours is smaller or faster: 900 bytes against 1000 print as 0.900. A
        // positive SSIM difference means ours is closer to the original. The floor of 1 avoids
        // dividing by zero when a peer produced nothing; the ratio is then simply our own byte
        // count.
        std::printf("  ours/%s (%s): bytes %.3f, wall %.2f×, mean SSIM %+.4f\n", qPrintable(peers[p].name),
                    qPrintable(peers[p].command), double(ours.bytesOut) / std::max<qint64>(1, side.bytesOut),
                    double(ours.wallMs) / std::max<qint64>(1, side.wallMs), (ours.ssimSum - side.ssimSum) / n);
    }
    // Standard output is fully buffered when piped, so without this a finished set might not show
    // until much later.
    std::fflush(stdout);
}

// Keeps the given order and drops absent files without a message, so a set can be smaller than its
// list; the count printed by bench shows the real size.
QStringList existing(const QString &folder, const QStringList &names)
{
    QStringList out;
    for (const QString &name : names) {
        const QString path = QDir(folder).filePath(name);
        if (QFile::exists(path))
            out << path;
    }
    return out;
}

// libvips' own saver through its command-line tool: what building on libvips would give.
Peer vips(const QString &suffix, const QString &options)
{
    const QString command = QStringLiteral("vips copy IN OUT.%1%2").arg(suffix, options);
    return {QStringLiteral("vips"), command, [suffix, options](const QString &in, const QString &scratch) {
                // vips takes save options in brackets after the file name, so they go inside the
                // quotes with it, while the file on disk has the plain name, which is the one read
                // back. suffix and options are captured by value because the function outlives
                // this call.
                const QString out = scratch + QLatin1Char('.') + suffix;
                run(QStringLiteral("vips copy %1 %2").arg(quoted(in), quoted(out + options)));
                return readAll(out);
            }};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Handled before any picture folder is looked for, so the process does nothing but this one
    // compression. It returns 0 even if that failed; the printed outcome and detail tell.
    if (argc > 2 && QByteArray(argv[1]) == "--one") {
        // One picture, for a peak-memory reading: /usr/bin/time -v bench_local --one FILE
        const std::atomic_bool cancelled{false};
        LocalRequest request;
        request.inputPath = QString::fromLocal8Bit(argv[2]);
        QElapsedTimer timer;
        timer.start();
        const LocalResult result = LocalCompressor::compress(request, cancelled);
        std::printf("%s: outcome %d, %lld bytes, %d×%d, %.2f s %s\n", argv[2], int(result.outcome),
                    (long long)result.bytes.size(), result.width, result.height, timer.elapsed() / 1000.0,
                    qPrintable(result.detail));
        return 0;
    }
    const QString pictures = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                      : QDir::homePath() + QStringLiteral("/.cache/quillby/pictures");
    if (argc > 2)
        only = QString::fromLocal8Bit(argv[2]); // PNG, JPEG or WebP
    const QString skimage = pictures + QStringLiteral("/skimage");
    const QString backgrounds = pictures + QStringLiteral("/backgrounds");
    // Both folders are required, even when the second argument selects a set that needs only one
    // of them.
    if (!QDir(skimage).exists() || !QDir(backgrounds).exists()) {
        std::fprintf(stderr, "bench_local: no pictures under %s (run scripts/pictures)\n", qPrintable(pictures));
        return 1;
    }

    // Photos, scans and drawings, colour and grey, with and without transparency.
    const QStringList png = existing(skimage, {
        QStringLiteral("astronaut.png"), QStringLiteral("chelsea.png"), QStringLiteral("coffee.png"),
        QStringLiteral("camera.png"), QStringLiteral("coins.png"), QStringLiteral("logo.png"),
        QStringLiteral("motorcycle_left.png"), QStringLiteral("ihc.png"), QStringLiteral("page.png"),
        QStringLiteral("text.png"), QStringLiteral("brick.png"), QStringLiteral("grass.png"),
        QStringLiteral("color.png"), QStringLiteral("horse.png"),
    });
    bench("PNG", png, {{QStringLiteral("peer"), QStringLiteral("pngquant --quality=65-80, then optipng -o2"), [](const QString &in, const QString &scratch) {
        const QString out = scratch + QStringLiteral(".png");
        // pngquant exits with an error and writes no file when it cannot reach the lower quality
        // bound. optipng then works in place on whichever file ended up at out.
        if (run(QStringLiteral("pngquant --quality=65-80 --output %1 -- %2 2>/dev/null").arg(quoted(out), quoted(in))) != 0)
            QFile::copy(in, out); // no palette reaches the floor: optipng on the original
        run(QStringLiteral("optipng -o2 -quiet %1").arg(quoted(out)));
        return readAll(out);
    }}, vips(QStringLiteral("png"), QStringLiteral("[palette,Q=80,dither=1,effort=7,compression=9,strip]"))});

    // The package's JPEGs, and its photos as a camera writes them (quality 95).
    QTemporaryDir cameraDir;
    QStringList jpeg = existing(skimage, {QStringLiteral("hubble_deep_field.jpg"), QStringLiteral("retina.jpg"),
                                          QStringLiteral("rocket.jpg")});
    for (const QString &photo : existing(skimage, {QStringLiteral("astronaut.png"), QStringLiteral("chelsea.png"),
                                                   QStringLiteral("coffee.png"), QStringLiteral("motorcycle_left.png"),
                                                   QStringLiteral("ihc.png"), QStringLiteral("grass.png")})) {
        // The files live in cameraDir, which therefore has to outlast the bench call below.
        const QString out = cameraDir.filePath(QFileInfo(photo).completeBaseName() + QStringLiteral(".jpg"));
        const Raster raster = decodeAny(readAll(photo));
        // JPEG has no alpha channel, so transparent pictures are laid over white first. bench
        // later takes these files as the originals, so both size and SSIM are measured against the
        // quality 95 JPEG and not against the PNG it came from.
        writeAll(out, JpegEncoder::encode(raster.hasAlpha() ? raster.flattened(255, 255, 255) : raster, 95, false));
        jpeg << out;
    }
    bench("JPEG", jpeg, {{QStringLiteral("peer"), QStringLiteral("jpegoptim --max=80 --strip-all"), [](const QString &in, const QString &scratch) {
        const QString out = scratch + QStringLiteral(".jpg");
        // jpegoptim rewrites its argument in place, so it gets a copy and the input stays intact
        // for the next peer. QFile::copy does not overwrite, which is one more reason the scratch
        // names must be unique.
        QFile::copy(in, out);
        run(QStringLiteral("jpegoptim --max=80 --strip-all -q %1 >/dev/null").arg(quoted(out)));
        return readAll(out);
    }}, vips(QStringLiteral("jpg"), QStringLiteral("[Q=80,optimize-coding,interlace,strip]"))});

    const QStringList webp = existing(backgrounds, {
        QStringLiteral("adwaita-d.webp"), QStringLiteral("grid-l.webp"), QStringLiteral("licorice-d.webp"),
        QStringLiteral("symbolic-l.webp"), QStringLiteral("truchet-d.webp"), QStringLiteral("wood-d.webp"),
    });
    bench("WebP", webp, {{QStringLiteral("peer"), QStringLiteral("cwebp -q 80"), [](const QString &in, const QString &scratch) {
        const QString out = scratch + QStringLiteral(".webp");
        // cwebp writes straight to its -o path, so unlike the JPEG peer it needs no copy of the
        // input.
        run(QStringLiteral("cwebp -q 80 -quiet %1 -o %2").arg(quoted(in), quoted(out)));
        return readAll(out);
    }}, vips(QStringLiteral("webp"), QStringLiteral("[Q=80,strip]"))});
    return 0;
}
