// SPDX-License-Identifier: GPL-3.0-or-later
// The JPEG codec of this computer on real pictures: what the original's tables say, the
// chroma subsampling chosen per picture, the trellis against plain rounding (judged by
// Butteraugli beside SSIM), the scan layout, and outputs that libjpeg and Qt both read.
#include "CancelScope.h"
#include "JpegEncoder.h"
#include "JpegQualityEstimate.h"
#include "JpegTranscoder.h"
#include "LocalCompressor.h"
#include "Raster.h"
#include "RealPictures.h"
#include "Ssim.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

QString pictures()
{
    const QByteArray env = qgetenv("QUILLBY_PICTURES");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache/quillby/pictures") : QString::fromLocal8Bit(env);
}

QImage picture(const QString &relative)
{
    return QImage(pictures() + QLatin1Char('/') + relative).convertToFormat(QImage::Format_RGB888);
}

Raster rasterOf(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    Raster raster(image.width(), image.height(), 3);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(raster.row(y), image.constScanLine(y), raster.stride());
    return raster;
}

QByteArray savedByQt(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

// A JPEG as libjpeg reads it: its components' sampling and every quantised block.
struct Coefficients
{
    bool read = false;
    int width = 0, height = 0;
    std::vector<std::pair<int, int>> sampling;
    std::vector<std::vector<JCOEF>> blocks;
};

struct ErrorJump
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

Coefficients coefficientsOf(const QByteArray &bytes)
{
    Coefficients out;
    jpeg_decompress_struct info{};
    ErrorJump errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = [](j_common_ptr i) { std::longjmp(reinterpret_cast<ErrorJump *>(i->err)->jump, 1); };
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return {};
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char *>(bytes.constData()), (unsigned long)bytes.size());
    jpeg_read_header(&info, TRUE);
    jvirt_barray_ptr *arrays = jpeg_read_coefficients(&info);
    out.width = int(info.image_width);
    out.height = int(info.image_height);
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info &comp = info.comp_info[c];
        out.sampling.emplace_back(comp.h_samp_factor, comp.v_samp_factor);
        std::vector<JCOEF> all;
        for (JDIMENSION y = 0; y < comp.height_in_blocks; ++y) {
            JBLOCKARRAY row = info.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&info), arrays[c], y, 1, FALSE);
            all.insert(all.end(), row[0][0], row[0][0] + std::size_t(comp.width_in_blocks) * DCTSIZE2);
        }
        out.blocks.push_back(std::move(all));
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    out.read = true;
    return out;
}

// libjxl's Butteraugli (3-norm) or SSIMULACRA between a PNG original and a JPEG: the
// measures the codec's choices were set on, from tools of their own rather than anything
// under test.
std::optional<double> measured(const char *name, const QImage &original, const QByteArray &jpeg)
{
    const QString tool = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (tool.isEmpty())
        return std::nullopt;
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.png")), b = dir.filePath(QStringLiteral("b.jpg"));
    // Without the source's profile: the JPEG carries none, and the tools would read the two
    // in different colours.
    QImage plain = original;
    plain.setColorSpace(QColorSpace());
    plain.save(a, "PNG");
    QFile file(b);
    file.open(QIODevice::WriteOnly);
    file.write(jpeg);
    file.close();
    QProcess process;
    process.start(tool, {a, b});
    process.waitForFinished(60000);
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("3-norm:")) // Butteraugli's second line
            return line.mid(7).trimmed().toDouble();
    }
    bool ok = false;
    const double value = lines.value(0).trimmed().toDouble(&ok); // SSIMULACRA's only one
    return ok && QByteArray(name) != "butteraugli_main" ? std::optional(value) : std::nullopt;
}

std::optional<double> butteraugli(const QImage &original, const QByteArray &jpeg)
{
    return measured("butteraugli_main", original, jpeg);
}

std::optional<double> ssimulacra(const QImage &original, const QByteArray &jpeg)
{
    return measured("ssimulacra_main", original, jpeg);
}

double ssimOf(const QImage &original, const QByteArray &jpeg)
{
    const Raster a = rasterOf(original);
    const Raster b = rasterOf(QImage::fromData(jpeg));
    return Ssim::compare(a, b);
}

LocalResult compress(const QByteArray &bytes, const QString &convert = {})
{
    const CancelToken cancelled;
    LocalRequest request;
    if (!convert.isEmpty()) {
        QString why;
        request.options.convert = *OutputOptions::parseConvert(convert, &why);
    }
    return LocalCompressor::compressBytes(bytes, request, cancelled);
}

} // namespace

class TestJpegCodec : public QObject
{
    Q_OBJECT

private slots:
    void qualityEstimate_data();
    void qualityEstimate();
    void initTestCase();
    void coarseOriginalOnlyRewritten_data();
    void coarseOriginalOnlyRewritten();
    void subsampling_data();
    void subsampling();
    void trellisBeatsRounding_data();
    void trellisBeatsRounding();
    void scanLayoutNoLargerThanLibjpegs();
    void validOutput_data();
    void validOutput();
    void stopsInside();
};

void TestJpegCodec::initTestCase()
{
    QUILLBY_REQUIRE_PICTURES(!picture(QStringLiteral("skimage/astronaut.png")).isNull());
}

void TestJpegCodec::qualityEstimate_data()
{
    QTest::addColumn<int>("quality");
    for (int q : {10, 30, 50, 75, 90, 98})
        QTest::addRow("libjpeg at %d", q) << q;
}

void TestJpegCodec::qualityEstimate()
{
    // libjpeg's own tables (through Qt, which writes with libjpeg) come out exact, on a
    // real photograph's file read back from its header.
    QFETCH(int, quality);
    const QImage chelsea = picture(QStringLiteral("skimage/chelsea.png"));
    QUILLBY_REQUIRE_PICTURES(!chelsea.isNull());
    const std::optional<JpegQualityEstimate::Estimate> e = JpegQualityEstimate::of(savedByQt(chelsea, quality));
    QVERIFY(e);
    QCOMPARE(e->luma, quality);
    QCOMPARE(e->chroma.value_or(-1), quality);
    QCOMPARE(e->quality, quality);
    // Tables of another shape (our own, finer at high frequencies) rank by their coarseness:
    // finer at every quality step, and no coarser than libjpeg's at the same setting.
    const auto ours = JpegEncoder::table(quality, false, false);
    const auto finer = JpegEncoder::table(std::min(quality + 5, 100), false, false);
    QVERIFY(JpegQualityEstimate::qualityOf(finer, false) >= JpegQualityEstimate::qualityOf(ours, false) + (quality < 95));
    QVERIFY(JpegQualityEstimate::qualityOf(ours, false) >= quality - 0.5);
    // Not a JPEG: no estimate.
    QVERIFY(!JpegQualityEstimate::of(QByteArray("not a jpeg at all")));
}

void TestJpegCodec::coarseOriginalOnlyRewritten_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<bool>("rewritten");
    const QImage astronaut = picture(QStringLiteral("skimage/astronaut.png"));
    const QImage coffee = picture(QStringLiteral("skimage/coffee.png"));
    if (astronaut.isNull() || coffee.isNull())
        return;
    QTest::newRow("photo at 30: coarser than any target") << savedByQt(astronaut, 30) << true;
    QTest::newRow("photo at 40") << savedByQt(coffee, 40) << true;
    QTest::newRow("photo at 98: re-encoded") << savedByQt(astronaut, 98) << false;
    // Tables of another shape than libjpeg's (our own), coarse and fine.
    QTest::newRow("other tables, coarse") << JpegEncoder::encode(rasterOf(coffee), 35, false) << true;
    QTest::newRow("other tables, fine") << JpegEncoder::encode(rasterOf(coffee), 97, false) << false;
}

void TestJpegCodec::coarseOriginalOnlyRewritten()
{
    // An original already below the target keeps its coefficients, block for block: only the
    // lossless rewrite (progressive, optimised tables) is made of it. A fine one is re-encoded.
    QFETCH(QByteArray, original);
    QFETCH(bool, rewritten);
    const LocalResult result = compress(original);
    QVERIFY(result.outcome == LocalResult::Outcome::Compressed || result.outcome == LocalResult::Outcome::KeptOriginal);
    QVERIFY(result.bytes.size() <= original.size());
    const Coefficients before = coefficientsOf(original), after = coefficientsOf(result.bytes);
    QVERIFY(before.read && after.read);
    QCOMPARE(after.blocks == before.blocks, rewritten);
    if (rewritten)
        QVERIFY(!result.distance); // nothing lost
}

void TestJpegCodec::subsampling_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("full");
    QTest::newRow("artwork with colour edges") << QStringLiteral("skimage/logo.png") << true;
    QTest::newRow("smooth photograph") << QStringLiteral("skimage/chelsea.png") << false;
    QTest::newRow("photograph") << QStringLiteral("skimage/astronaut.png") << false;
    QTest::newRow("colour wheel: smooth colour") << QStringLiteral("skimage/color.png") << false;
}

void TestJpegCodec::subsampling()
{
    // The choice made for the pixels shows in the file: 4:4:4 is every component at 1×1.
    QFETCH(QString, name);
    QFETCH(bool, full);
    QFile file(pictures() + QLatin1Char('/') + name);
    QUILLBY_REQUIRE_PICTURES(file.open(QIODevice::ReadOnly));
    const LocalResult result = compress(file.readAll(), QStringLiteral("jpeg"));
    QCOMPARE(result.mediaType, QStringLiteral("image/jpeg"));
    const Coefficients c = coefficientsOf(result.bytes);
    QVERIFY(c.read);
    QCOMPARE(c.sampling.size(), std::size_t(3));
    QCOMPARE(c.sampling[0], full ? std::make_pair(1, 1) : std::make_pair(2, 2));
    QCOMPARE(c.sampling[1], std::make_pair(1, 1));
}

void TestJpegCodec::trellisBeatsRounding_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("quality");
    QTest::newRow("astronaut") << QStringLiteral("skimage/astronaut.png") << 75;
    QTest::newRow("coffee") << QStringLiteral("skimage/coffee.png") << 85;
    QTest::newRow("rocket") << QStringLiteral("skimage/rocket.jpg") << 65;
}

void TestJpegCodec::trellisBeatsRounding()
{
    // At the same tables the trellis is smaller. Given the bytes plain rounding takes, the
    // trellis spends them at a finer quality and comes out closer on Butteraugli and SSIM.
    QFETCH(QString, name);
    QFETCH(int, quality);
    const QImage image = picture(name);
    QUILLBY_REQUIRE_PICTURES(!image.isNull());
    const Raster raster = rasterOf(image);
    JpegEncoder::Settings plain;
    plain.quality = quality;
    plain.lambda = 0;
    JpegEncoder::Settings trellis;
    trellis.quality = quality;
    const QByteArray rounded = JpegEncoder::encode(raster, plain);
    const QByteArray same = JpegEncoder::encode(raster, trellis);
    QVERIFY2(same.size() < rounded.size() * 0.97, qPrintable(QStringLiteral("%1 against %2").arg(same.size()).arg(rounded.size())));
    QByteArray finer = same;
    for (int q = quality + 1; q <= 100; ++q) {
        trellis.quality = q;
        const QByteArray next = JpegEncoder::encode(raster, trellis);
        if (next.size() > rounded.size())
            break;
        finer = next;
    }
    QVERIFY(finer.size() <= rounded.size());
    const std::optional<double> a = butteraugli(image, finer), b = butteraugli(image, rounded);
    const std::optional<double> c = ssimulacra(image, finer), d = ssimulacra(image, rounded);
    if (!a || !b || !c || !d)
        QSKIP("butteraugli_main or ssimulacra_main is missing: run scripts/setup");
    qInfo("%d against %d bytes: Butteraugli %.3f against %.3f, SSIMULACRA %.4f against %.4f, SSIM %.4f against %.4f",
          int(finer.size()), int(rounded.size()), *a, *b, *c, *d, ssimOf(image, finer), ssimOf(image, rounded));
    // Quality steps are whole numbers, so the bytes only come close: a hundredth's slack.
    QVERIFY(*a <= *b * 1.01);
    QVERIFY(*c <= *d * 1.01);
}

void TestJpegCodec::scanLayoutNoLargerThanLibjpegs()
{
    // The same coefficients in libjpeg's standard progression (the lossless rewrite lays its
    // scans out so) take at least as many bytes as in the layout the search keeps.
    for (const char *name : {"skimage/astronaut.png", "skimage/logo.png", "skimage/camera.png"}) {
        const QImage image = picture(QString::fromLatin1(name));
        QUILLBY_REQUIRE_PICTURES(!image.isNull());
        const Raster raster = rasterOf(image);
        const QByteArray ours = JpegEncoder::encode(raster, JpegEncoder::Settings{80, JpegEncoder::choose(raster, raster.isGrey())});
        const CancelToken cancelled;
        const CancelScope scope(cancelled);
        const QByteArray standard = JpegTranscoder::transcode(ours, {});
        QCOMPARE(coefficientsOf(standard).blocks, coefficientsOf(ours).blocks);
        QVERIFY2(ours.size() <= standard.size(), qPrintable(QStringLiteral("%1: %2 against %3").arg(QLatin1String(name)).arg(ours.size()).arg(standard.size())));
    }
}

void TestJpegCodec::validOutput_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("grey");
    QTest::addColumn<bool>("full");
    for (const QSize size : {QSize(1, 1), QSize(7, 3), QSize(17, 33), QSize(250, 97)}) {
        for (const auto &[grey, full] : {std::pair{false, false}, std::pair{false, true}, std::pair{true, false}}) {
            QTest::addRow("%dx%d %s", size.width(), size.height(), grey ? "grey" : full ? "4:4:4" : "4:2:0")
                << size << grey << full;
        }
    }
}

void TestJpegCodec::validOutput()
{
    // Pieces of a real photograph at sizes that end inside a block and inside an MCU: libjpeg
    // reads every coefficient, Qt shows the same size, and the pixels are the picture's.
    QFETCH(QSize, size);
    QFETCH(bool, grey);
    QFETCH(bool, full);
    QImage image = picture(QStringLiteral("skimage/astronaut.png"));
    QUILLBY_REQUIRE_PICTURES(!image.isNull());
    image = image.copy(QRect(QPoint(180, 100), size));
    if (grey)
        image = image.convertToFormat(QImage::Format_Grayscale8).convertToFormat(QImage::Format_RGB888);
    JpegEncoder::Settings settings;
    settings.quality = 90;
    settings.choices = {grey, full};
    const QByteArray bytes = JpegEncoder::encode(rasterOf(image), settings);
    const Coefficients c = coefficientsOf(bytes);
    QVERIFY(c.read);
    QCOMPARE(QSize(c.width, c.height), size);
    QCOMPARE(c.sampling.size(), std::size_t(grey ? 1 : 3));
    const QImage back = QImage::fromData(bytes, "JPEG");
    QCOMPARE(back.size(), size);
    const QImage b = back.convertToFormat(QImage::Format_RGB888);
    double error = 0;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width() * 3; ++x) {
            const double d = double(image.constScanLine(y)[x]) - b.constScanLine(y)[x];
            error += d * d;
        }
    }
    const double psnr = 10 * std::log10(255.0 * 255.0 / std::max(1e-9, error / (size.width() * size.height() * 3)));
    QVERIFY2(psnr > 30, qPrintable(QString::number(psnr)));
}

void TestJpegCodec::stopsInside()
{
    // With the token already cancelled, the encoder gives up at its first row of blocks.
    const QImage image = picture(QStringLiteral("skimage/astronaut.png"));
    QUILLBY_REQUIRE_PICTURES(!image.isNull());
    CancelToken stopped;
    stopped.cancel();
    const CancelScope scope(stopped);
    try {
        JpegEncoder::encode(rasterOf(image), JpegEncoder::Settings{});
    } catch (const LocalError &error) {
        QCOMPARE(error.kind(), LocalFailure::Cancelled);
        return;
    }
    QFAIL("ran to the end although stopped");
}

QTEST_GUILESS_MAIN(TestJpegCodec)
#include "tst_jpeg_codec.moc"
