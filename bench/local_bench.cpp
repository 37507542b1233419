// SPDX-License-Identifier: GPL-3.0-or-later
// Compressing on this computer beside the tools a user would pick instead, on real pictures
// from Debian packages (scripts/pictures): ours against pngquant --quality=65-80 then
// optipng -o2 (PNG), jpegoptim --max=80 --strip-all (JPEG) and cwebp -q 80 (WebP). Both sides
// run two pictures at a time. Prints bytes out/in, the mean and worst luma SSIM against the
// original, wall time, and the ratios. Never fails on the figures.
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
#include <mutex>
#include <thread>

namespace {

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
    std::atomic_int next{0};
    auto worker = [&] {
        for (int i = next++; i < count; i = next++)
            job(i);
    };
    std::thread a(worker), b(worker);
    a.join();
    b.join();
}

int run(const QString &command)
{
    return std::system(command.toLocal8Bit().constData());
}

QString quoted(const QString &path)
{
    return QLatin1Char('\'') + path + QLatin1Char('\'');
}

struct Side
{
    qint64 bytesOut = 0;
    double ssimSum = 0;
    double ssimWorst = 1;
    qint64 wallMs = 0;
};

void account(Side &side, const QByteArray &original, const QByteArray &output, std::mutex &lock)
{
    const double s = similarity(original, output);
    std::lock_guard guard(lock);
    side.bytesOut += output.size();
    side.ssimSum += s;
    side.ssimWorst = std::min(side.ssimWorst, s);
}

void report(const char *name, const QStringList &files, qint64 bytesIn, const Side &ours, const Side &peer,
            const char *peerName)
{
    const double n = double(files.size());
    std::printf("\n%s: %lld pictures, %.1f MB in; peer: %s\n", name, (long long)files.size(), bytesIn / 1e6, peerName);
    std::printf("  %-8s %10s %9s %9s %9s %9s\n", "", "bytes", "out/in", "meanSSIM", "worstSSIM", "wall s");
    std::printf("  %-8s %10lld %9.3f %9.4f %9.4f %9.2f\n", "ours", (long long)ours.bytesOut, double(ours.bytesOut) / bytesIn,
                ours.ssimSum / n, ours.ssimWorst, ours.wallMs / 1000.0);
    std::printf("  %-8s %10lld %9.3f %9.4f %9.4f %9.2f\n", "peer", (long long)peer.bytesOut, double(peer.bytesOut) / bytesIn,
                peer.ssimSum / n, peer.ssimWorst, peer.wallMs / 1000.0);
    std::printf("  ratio ours/peer: bytes %.3f, wall %.2f×, mean SSIM %+.4f\n", double(ours.bytesOut) / peer.bytesOut,
                double(ours.wallMs) / std::max<qint64>(1, peer.wallMs), (ours.ssimSum - peer.ssimSum) / n);
    std::fflush(stdout);
}

QString only; // a set's name: run that one alone

void bench(const char *name, const QStringList &files, const QString &peerName,
           const std::function<QByteArray(const QString &input, const QString &scratch)> &peer)
{
    if (!only.isEmpty() && only != QLatin1String(name))
        return;
    QTemporaryDir scratch;
    std::mutex lock;
    qint64 bytesIn = 0;
    QList<QByteArray> originals;
    for (const QString &file : files) {
        originals << readAll(file);
        bytesIn += originals.last().size();
    }

    Side ours, theirs;
    std::vector<QByteArray> ourOutputs(std::size_t(files.size())), peerOutputs(std::size_t(files.size()));
    QElapsedTimer timer;
    timer.start();
    twoAtATime(int(files.size()), [&](int i) {
        const std::atomic_bool cancelled{false};
        LocalRequest request;
        request.inputPath = files[i];
        const LocalResult result = LocalCompressor::compress(request, cancelled);
        if (result.outcome == LocalResult::Outcome::Failed)
            std::fprintf(stderr, "ours failed on %s: %s\n", qPrintable(files[i]), qPrintable(result.detail));
        ourOutputs[std::size_t(i)] = result.bytes;
    });
    ours.wallMs = timer.elapsed();
    timer.restart();
    twoAtATime(int(files.size()), [&](int i) {
        peerOutputs[std::size_t(i)] = peer(files[i], scratch.filePath(QString::number(i)));
    });
    theirs.wallMs = timer.elapsed();

    std::printf("\n%-26s %9s %9s %9s %8s %8s\n", name, "in", "ours", "peer", "SSIM us", "SSIM peer");
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QByteArray &original = originals[i];
        const QByteArray &a = ourOutputs[std::size_t(i)], &b = peerOutputs[std::size_t(i)];
        account(ours, original, a, lock);
        account(theirs, original, b, lock);
        std::printf("%-26s %9lld %9lld %9lld %8.4f %8.4f\n", qPrintable(QFileInfo(files[i]).fileName()),
                    (long long)original.size(), (long long)a.size(), (long long)b.size(), similarity(original, a),
                    similarity(original, b));
    }
    report(name, files, bytesIn, ours, theirs, qPrintable(peerName));
}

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

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString pictures = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                      : QDir::homePath() + QStringLiteral("/.cache/quillby/pictures");
    if (argc > 2)
        only = QString::fromLocal8Bit(argv[2]); // PNG, JPEG or WebP
    const QString skimage = pictures + QStringLiteral("/skimage");
    const QString backgrounds = pictures + QStringLiteral("/backgrounds");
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
    bench("PNG", png, QStringLiteral("pngquant --quality=65-80, then optipng -o2"), [](const QString &in, const QString &scratch) {
        const QString out = scratch + QStringLiteral(".png");
        if (run(QStringLiteral("pngquant --quality=65-80 --output %1 -- %2 2>/dev/null").arg(quoted(out), quoted(in))) != 0)
            QFile::copy(in, out); // no palette reaches the floor: optipng on the original
        run(QStringLiteral("optipng -o2 -quiet %1").arg(quoted(out)));
        return readAll(out);
    });

    // The package's JPEGs, and its photos as a camera writes them (quality 95).
    QTemporaryDir cameraDir;
    QStringList jpeg = existing(skimage, {QStringLiteral("hubble_deep_field.jpg"), QStringLiteral("retina.jpg"),
                                          QStringLiteral("rocket.jpg")});
    for (const QString &photo : existing(skimage, {QStringLiteral("astronaut.png"), QStringLiteral("chelsea.png"),
                                                   QStringLiteral("coffee.png"), QStringLiteral("motorcycle_left.png"),
                                                   QStringLiteral("ihc.png"), QStringLiteral("grass.png")})) {
        const QString out = cameraDir.filePath(QFileInfo(photo).completeBaseName() + QStringLiteral(".jpg"));
        const Raster raster = decodeAny(readAll(photo));
        writeAll(out, JpegEncoder::encode(raster.hasAlpha() ? raster.flattened(255, 255, 255) : raster, 95, false));
        jpeg << out;
    }
    bench("JPEG", jpeg, QStringLiteral("jpegoptim --max=80 --strip-all"), [](const QString &in, const QString &scratch) {
        const QString out = scratch + QStringLiteral(".jpg");
        QFile::copy(in, out);
        run(QStringLiteral("jpegoptim --max=80 --strip-all -q %1 >/dev/null").arg(quoted(out)));
        return readAll(out);
    });

    const QStringList webp = existing(backgrounds, {
        QStringLiteral("adwaita-d.webp"), QStringLiteral("grid-l.webp"), QStringLiteral("licorice-d.webp"),
        QStringLiteral("symbolic-l.webp"), QStringLiteral("truchet-d.webp"), QStringLiteral("wood-d.webp"),
    });
    bench("WebP", webp, QStringLiteral("cwebp -q 80"), [](const QString &in, const QString &scratch) {
        const QString out = scratch + QStringLiteral(".webp");
        run(QStringLiteral("cwebp -q 80 -quiet %1 -o %2").arg(quoted(in), quoted(out)));
        return readAll(out);
    });
    return 0;
}
