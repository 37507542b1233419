// SPDX-License-Identifier: GPL-3.0-or-later
// PNGs made on this computer, on real pictures from Debian packages (scripts/pictures): what
// Lossless keeps, what the transparent pixels become, which form a picture takes, and how a
// drawing looks after its palette. Outputs are read back with Qt's own PNG reader.
#include "Butteraugli.h"
#include "LocalCompressor.h"
#include "PieceDeflater.h"
#include "PngEncoder.h"
#include "QualitySearch.h"
#include "QualityTarget.h"
#include "Raster.h"
#include "RealPictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>
#include <QtEndian>

#include <cstring>

#include <zlib.h>

namespace {

QString pictures()
{
    const QByteArray env = qgetenv("QUILLBY_PICTURES");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache/quillby/pictures") : QString::fromLocal8Bit(env);
}

QByteArray picture(const QString &relative)
{
    QFile file(pictures() + QLatin1Char('/') + relative);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage decoded(const QByteArray &bytes)
{
    QImage image;
    image.loadFromData(bytes, "PNG");
    return image;
}

// Qt's quality 100 is zlib's level 0: a file with room to shrink.
QByteArray encoded(const QImage &image, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", quality);
    return bytes;
}

Raster rasterOf(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    Raster raster(image.width(), image.height(), 4);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(raster.row(y), image.constScanLine(y), raster.stride());
    return raster;
}

LocalResult compress(const QByteArray &bytes, Quality quality)
{
    const CancelToken cancelled;
    LocalRequest request;
    request.options.quality = quality;
    return LocalCompressor::compressBytes(bytes, request, cancelled);
}

// IHDR's colour type and bit depth.
struct Form
{
    int colorType = -1;
    int bitDepth = -1;
};

Form formOf(const QByteArray &png)
{
    if (png.size() < 33 || !png.startsWith("\x89PNG\r\n\x1a\n"))
        return {};
    return {uchar(png[25]), uchar(png[24])};
}

// Every pixel that shows (alpha above 0) the same, and alpha the same everywhere.
bool visiblePixelsEqual(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888), y = b.convertToFormat(QImage::Format_RGBA8888);
    if (x.size() != y.size())
        return false;
    for (int row = 0; row < x.height(); ++row) {
        const uchar *p = x.constScanLine(row), *q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 4; i += 4) {
            if (p[i + 3] != q[i + 3] || (p[i + 3] != 0 && std::memcmp(p + i, q + i, 3) != 0))
                return false;
        }
    }
    return true;
}

// The colours under fully transparent pixels.
QSet<QRgb> hiddenColours(const QImage &image)
{
    const QImage x = image.convertToFormat(QImage::Format_RGBA8888);
    QSet<QRgb> colours;
    for (int row = 0; row < x.height(); ++row) {
        const uchar *p = x.constScanLine(row);
        for (int i = 0; i < x.width() * 4; i += 4) {
            if (p[i + 3] == 0)
                colours.insert(qRgb(p[i], p[i + 1], p[i + 2]));
        }
    }
    return colours;
}

int colourCount(const QImage &image)
{
    const QImage x = image.convertToFormat(QImage::Format_ARGB32);
    QSet<QRgb> colours;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        for (int i = 0; i < x.width(); ++i)
            colours.insert(p[i]);
    }
    return int(colours.size());
}

// The picture with its levels of grey brought down to `levels`, spread from black to white.
QImage posterized(const QImage &grey, int levels)
{
    QImage out = grey.convertToFormat(QImage::Format_Grayscale8);
    const int step = 255 / (levels - 1);
    for (int y = 0; y < out.height(); ++y) {
        uchar *p = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x)
            p[x] = uchar((p[x] * (levels - 1) + 127) / 255 * step);
    }
    return out;
}

// The picture with a band of it made fully transparent, its colours left as they were: what
// an editor's export leaves under a cut-out.
QImage cutOut(const QImage &source)
{
    QImage out = source.convertToFormat(QImage::Format_RGBA8888);
    for (int y = out.height() / 3; y < out.height() / 2; ++y) {
        uchar *p = out.scanLine(y);
        for (int x = 0; x < out.width(); ++x)
            p[x * 4 + 3] = 0;
    }
    return out;
}

} // namespace

class TestPngEncoder : public QObject
{
    Q_OBJECT

private slots:
    void losslessKeepsEveryPixel_data();
    void losslessKeepsEveryPixel();
    void transparentColourCleared_data();
    void transparentColourCleared();
    void lowBitGrey_data();
    void lowBitGrey();
    void drawingKeepsItsLook_data();
    void drawingKeepsItsLook();
    void sixteenBitKept_data();
    void sixteenBitKept();
    void zopfliStream();
};

void TestPngEncoder::losslessKeepsEveryPixel_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : {"skimage/astronaut.png", "skimage/logo.png", "skimage/horse.png", "skimage/camera.png",
                             "skimage/checker_bilevel.png", "skimage/palette_color.png", "skimage/foo3x5x4indexed.png",
                             "skimage/green_palette.png", "mixed/applications-internet.png", "mixed/synaptic.png"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Lossless takes no lossy step: a palette only when it is the picture's own colours.
void TestPngEncoder::losslessKeepsEveryPixel()
{
    QFETCH(QString, name);
    const QByteArray original = picture(name);
    QUILLBY_REQUIRE_PICTURES(!original.isEmpty());
    const LocalResult result = compress(original, Quality::Preset::Lossless);
    QVERIFY2(result.outcome == LocalResult::Outcome::Compressed || result.outcome == LocalResult::Outcome::KeptOriginal,
             qPrintable(result.detail));
    QVERIFY(visiblePixelsEqual(decoded(result.bytes), decoded(original)));
}

void TestPngEncoder::transparentColourCleared_data()
{
    QTest::addColumn<QByteArray>("original");
    // Icons whose transparent pixels still carry a hundred colours.
    QTest::newRow("icon") << picture(QStringLiteral("mixed/applications-internet.png"));
    QTest::newRow("folder icon") << picture(QStringLiteral("mixed/folder-red.png"));
    const QImage logo = decoded(picture(QStringLiteral("skimage/logo.png")));
    QTest::newRow("a drawing with a cut-out") << (logo.isNull() ? QByteArray() : encoded(cutOut(logo)));
    const QImage photo = decoded(picture(QStringLiteral("skimage/chelsea.png")));
    QTest::newRow("a photo with a cut-out") << (photo.isNull() ? QByteArray() : encoded(cutOut(photo)));
}

// Nobody sees the colour of a fully transparent pixel, and as it was it costs bytes: every
// one is written the same, and every pixel that shows is as it was.
void TestPngEncoder::transparentColourCleared()
{
    QFETCH(QByteArray, original);
    QUILLBY_REQUIRE_PICTURES(!original.isEmpty());
    const QImage before = decoded(original);
    QVERIFY(hiddenColours(before).size() > 1);
    const QImage after = decoded(PngEncoder::encodeLossless(rasterOf(before), {}));
    QCOMPARE(hiddenColours(after).size(), 1);
    QVERIFY(visiblePixelsEqual(after, before));
}

void TestPngEncoder::lowBitGrey_data()
{
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<int>("bitDepth");
    const QImage camera = decoded(picture(QStringLiteral("skimage/camera.png")));
    QTest::newRow("black and white text") << picture(QStringLiteral("skimage/bw_text.png")) << 1;
    QTest::newRow("a photo in 4 greys") << (camera.isNull() ? QByteArray() : encoded(posterized(camera, 4))) << 2;
    QTest::newRow("a photo in 16 greys") << (camera.isNull() ? QByteArray() : encoded(posterized(camera, 16))) << 4;
}

// A picture exactly grey with few levels is written as grey at the fewest bits that hold them,
// under every preset (nothing is lost).
void TestPngEncoder::lowBitGrey()
{
    QFETCH(QByteArray, original);
    QFETCH(int, bitDepth);
    QUILLBY_REQUIRE_PICTURES(!original.isEmpty());
    for (const Quality::Preset preset : {Quality::Preset::Lossless, Quality::Preset::Balanced}) {
        const LocalResult result = compress(original, preset);
        QCOMPARE(result.outcome, LocalResult::Outcome::Compressed);
        QCOMPARE(formOf(result.bytes).colorType, 0);
        QCOMPARE(formOf(result.bytes).bitDepth, bitDepth);
        QVERIFY(visiblePixelsEqual(decoded(result.bytes), decoded(original)));
    }
}

void TestPngEncoder::drawingKeepsItsLook_data()
{
    QTest::addColumn<QString>("name");
    // A screenshot of a grey dialog with anti-aliased text, 2746 colours: it once came out
    // with 15 and a dither pattern.
    QTest::newRow("a grey dialog") << QStringLiteral("mixed/synaptic.png");
    QTest::newRow("a desktop") << QStringLiteral("mixed/gnome.png");
    QTest::newRow("an icon") << QStringLiteral("mixed/audio-headset.png");
}

// Balanced takes a palette only when it looks as close as the target asks, on the whole
// picture (these are small enough to be measured whole) as on the sample the search measures.
void TestPngEncoder::drawingKeepsItsLook()
{
    QFETCH(QString, name);
    const QByteArray original = picture(name);
    QUILLBY_REQUIRE_PICTURES(!original.isEmpty());
    const LocalResult result = compress(original, Quality::Preset::Balanced);
    QCOMPARE(result.outcome, LocalResult::Outcome::Compressed);
    const QImage before = decoded(original), after = decoded(result.bytes);
    const bool truecolour = formOf(result.bytes).colorType != 3;
    QVERIFY2(truecolour || colourCount(after) >= 3 * 15, qPrintable(QString::number(colourCount(after))));
    const double target = QualityTarget(Quality::Preset::Balanced).distance();
    const PerceptualDistance sampled =
        Butteraugli::compare(QualitySearch::sample(rasterOf(before)), QualitySearch::sample(rasterOf(after)));
    const PerceptualDistance whole = Butteraugli::compare(rasterOf(before), rasterOf(after));
    qInfo("%s: %d colours, %lld bytes, distance %.3f on the sample, %.3f on the whole", qPrintable(name),
          colourCount(after), qint64(result.bytes.size()), sampled.norm, whole.norm);
    QVERIFY2(sampled.norm <= target, qPrintable(QString::number(sampled.norm)));
    QVERIFY2(whole.norm <= target, qPrintable(QString::number(whole.norm)));
}

void TestPngEncoder::sixteenBitKept_data()
{
    QTest::addColumn<int>("preset");
    QTest::newRow("Lossless") << int(Quality::Preset::Lossless);
    QTest::newRow("High") << int(Quality::Preset::High);
}

// A picture of 16-bit samples is not cut to 8 bits under Lossless or High (Balanced and
// Smallest may cut them when the measure allows).
void TestPngEncoder::sixteenBitKept()
{
    QFETCH(int, preset);
    // Eight greys at 16 bits that 8 bits cannot hold (11411, 12845 …), written by Qt as RGBA
    // at 16 bits without compression.
    const QImage chessboard = decoded(picture(QStringLiteral("skimage/chessboard_RGB.png")));
    QUILLBY_REQUIRE_PICTURES(!chessboard.isNull());
    QCOMPARE(chessboard.format(), QImage::Format_RGBX64);
    const QByteArray original = encoded(chessboard.convertToFormat(QImage::Format_RGBA64), 100);
    const LocalResult result = compress(original, Quality::Preset(preset));
    QCOMPARE(result.outcome, LocalResult::Outcome::Compressed);
    const Form form = formOf(result.bytes);
    QCOMPARE(form.bitDepth, 16);
    QCOMPARE(form.colorType, 0); // grey, no alpha: the fewest channels
    QCOMPARE(decoded(result.bytes).convertToFormat(QImage::Format_RGBA64), chessboard.convertToFormat(QImage::Format_RGBA64));
}

// zopfli deflates in pieces, each with the bytes before it as its window: one zlib stream
// that inflates to the rows, across the pieces' joins.
void TestPngEncoder::zopfliStream()
{
    const QImage photo = decoded(picture(QStringLiteral("skimage/astronaut.png")));
    QUILLBY_REQUIRE_PICTURES(!photo.isNull());
    const QImage rgb = photo.convertToFormat(QImage::Format_RGB888);
    const QByteArray pixels(reinterpret_cast<const char *>(rgb.constBits()), qsizetype(rgb.sizeInBytes()));
    QVERIFY(std::size_t(pixels.size()) > 2 * PieceDeflater::ZopfliPiece);
    const std::optional<QByteArray> stream = PieceDeflater::compressZopfli(
        reinterpret_cast<const uint8_t *>(pixels.constData()), std::size_t(pixels.size()), 1);
    QVERIFY2(stream, "libzopfli could not be loaded");
    QByteArray back(pixels.size() + 1, '\0');
    uLongf length = uLongf(back.size());
    QCOMPARE(uncompress(reinterpret_cast<Bytef *>(back.data()), &length, reinterpret_cast<const Bytef *>(stream->constData()),
                        uLong(stream->size())),
             Z_OK);
    back.truncate(qsizetype(length));
    QVERIFY(back == pixels);
}

QTEST_GUILESS_MAIN(TestPngEncoder)
#include "tst_png_encoder.moc"
