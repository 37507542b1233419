// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompareDecoder.h"
#include "CompareImageProvider.h"
#include "CompareImages.h"
#include "InputFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <avif/avif.h>

#include <memory>

#include <sys/stat.h>

namespace {

// Red on the left half, blue on the right, and the top quarter transparent when asked.
QImage halves(int width, int height, bool transparentTop = false)
{
    QImage image(width, height, QImage::Format_ARGB32);
    // The integer divisions set the edges: at 96x64 the columns 0 to 47 are red, and a transparent
    // top takes the rows 0 to 15.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, transparentTop && y < height / 4 ? qRgba(0, 0, 0, 0)
                                 : x < width / 2                  ? qRgb(220, 30, 30)
                                                                  : qRgb(30, 30, 220));
    return image;
}

// An AVIF file made by libavif's own encoder, turned `quarterTurns` counter-clockwise by
// its container (irot) rather than in its pixels.
QByteArray avif(const QImage &picture, int quarterTurns = 0)
{
    // This format stores the bytes as R, G, B, A on any machine, which is what
    // AVIF_RGB_FORMAT_RGBA expects; the ARGB32 of halves() depends on byte order.
    QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    // The deleter frees the image on the early returns as well. YUV444 keeps colour at full
    // resolution, so red and blue do not bleed into each other across the middle.
    std::unique_ptr<avifImage, decltype(&avifImageDestroy)> image(
        avifImageCreate(uint32_t(rgba.width()), uint32_t(rgba.height()), 8, AVIF_PIXEL_FORMAT_YUV444),
        avifImageDestroy);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image.get());
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.pixels = rgba.bits();
    rgb.rowBytes = uint32_t(rgba.bytesPerLine());
    if (avifImageRGBToYUV(image.get(), &rgb) != AVIF_RESULT_OK)
        return {};
    // The angle counts steps of 90 degrees and takes effect only with the flag set. The stored
    // pixels stay as they are: a 96x64 picture with one turn has to be shown as 64x96.
    if (quarterTurns) {
        image->transformFlags |= AVIF_TRANSFORM_IROT;
        image->irot.angle = uint8_t(quarterTurns);
    }
    std::unique_ptr<avifEncoder, decltype(&avifEncoderDestroy)> encoder(avifEncoderCreate(), avifEncoderDestroy);
    encoder->speed = AVIF_SPEED_FASTEST;
    // Equal limits pin the quantizer. On its scale of 0 (best) to 63, 8 loses little enough for
    // the colours to pass near().
    encoder->minQuantizer = encoder->maxQuantizer = 8;
    avifRWData out = AVIF_DATA_EMPTY;
    if (avifEncoderWrite(encoder.get(), image.get(), &out) != AVIF_RESULT_OK)
        return {};
    // QByteArray copies the data, so the encoder's buffer can be freed right after.
    QByteArray bytes(reinterpret_cast<const char *>(out.data), qsizetype(out.size));
    avifRWDataFree(&out);
    return bytes;
}

// Lossy formats: near enough to the colour drawn.
bool near(QColor actual, QColor expected)
{
    // Per channel, out of 255: a red of 220 accepts 196 to 244. Alpha is held to the same limit,
    // so a transparent pixel never passes for an opaque one.
    const int tolerance = 24;
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance && qAbs(actual.alpha() - expected.alpha()) <= tolerance;
}

// The colours halves() draws; change them there and here together.
const QColor kRed(220, 30, 30);
const QColor kBlue(30, 30, 220);
const QColor kClear(0, 0, 0, 0);

} // namespace

// Checks the picture comparison from the bottom up: CompareDecoder reading headers and pixels,
// CompareImageProvider serving them by URL, and CompareImages loading the details of a pair. All
// tests share the files that initTestCase() writes once into a temporary folder, and the data
// functions build their paths and URLs from it. How much work was done is measured through the
// decoder's running count of decodes.
class TestCompareImages : public QObject
{
    Q_OBJECT

private:
    // Deletes the folder with everything in it when the test object goes.
    QTemporaryDir m_dir;

    QString file(const QString &name) const { return m_dir.filePath(name); }

    // A failed check returns only from write(), not from its caller, but the running test function
    // is still marked as failed.
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile out(file(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(bytes), bytes.size());
    }

private slots:
    // Qt Test runs this before any other slot, data functions included, so the files exist by the
    // time rows refer to them.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(halves(400, 300).save(file("photo.png")));
        // Quality 95 keeps the lossy formats within the tolerance of near().
        QVERIFY(halves(300, 200).save(file("photo.webp"), "WEBP", 95));
        QVERIFY(halves(320, 240).save(file("photo.jpg"), "JPEG", 95));
        const QByteArray opaque = avif(halves(96, 64));
        QVERIFY(!opaque.isEmpty());
        write("photo.avif", opaque);
        write("clear-top.avif", avif(halves(96, 64, true)));
        write("turned.avif", avif(halves(96, 64), 1));
        // Named like another format: what is inside decides.
        write("avif-named.png", opaque);
        // Starts like a real AVIF file but ends before its data does.
        write("cut.avif", opaque.left(opaque.size() / 2));
        write("text.png", "plain text, not a picture\n");
        write("text.avif", "plain text, not a picture\n");
        // 72 million pixels: above the budget, refused from its header.
        QImage huge(9000, 8000, QImage::Format_Grayscale8);
        // A new QImage holds uninitialised memory. One flat grey also compresses to a small file,
        // although the picture takes 72 MB in memory.
        huge.fill(128);
        QVERIFY(huge.save(file("huge.png")));
        // Nothing ever writes to this pipe, so opening it for reading in the usual blocking way
        // would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(file("fifo.avif")).constData(), 0600), 0);
        QVERIFY(QDir().mkdir(file("folder.png")));
    }

    // What the header says, without decoding.
    void probe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QByteArray>("format");

        QTest::newRow("png") << "photo.png" << QSize(400, 300) << QByteArray("png");
        QTest::newRow("webp") << "photo.webp" << QSize(300, 200) << QByteArray("webp");
        QTest::newRow("jpeg") << "photo.jpg" << QSize(320, 240) << QByteArray("jpeg");
        QTest::newRow("avif") << "photo.avif" << QSize(96, 64) << QByteArray("avif");
        // Width and height are expected swapped: the header's answer has to include the turn, as
        // decode() does.
        QTest::newRow("avif turned a quarter") << "turned.avif" << QSize(64, 96) << QByteArray("avif");
        QTest::newRow("avif named .png") << "avif-named.png" << QSize(96, 64) << QByteArray("avif");
        QTest::newRow("huge png") << "huge.png" << QSize(9000, 8000) << QByteArray("png");
        // No size and no format, yet probe() still checks the byte count against the file on disk.
        QTest::newRow("text named .png") << "text.png" << QSize() << QByteArray();
        QTest::newRow("text named .avif") << "text.avif" << QSize() << QByteArray();
    }

    void probe()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QByteArray, format);

        const CompareDecoder::Info info = CompareDecoder::probe(file(name));
        QCOMPARE(info.bytes, QFileInfo(file(name)).size());
        QCOMPARE(info.size, size);
        QCOMPARE(info.format, format);
    }

    void probeOfNoFile_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("missing") << file("gone.png");
        QTest::newRow("FIFO") << file("fifo.avif");
        QTest::newRow("folder") << file("folder.png");
        QTest::newRow("empty path") << QString();
    }

    // Never opened, so a FIFO cannot block.
    void probeOfNoFile()
    {
        QFETCH(QString, path);
        const CompareDecoder::Info info = CompareDecoder::probe(path);
        // -1 means there is no file to measure, unlike a text file, whose byte count is known even
        // though it is no picture.
        QCOMPARE(info.bytes, -1);
        QVERIFY(!info.size.isValid());
        QVERIFY(CompareDecoder::decode(path).isNull());
    }

    // Whole, or shrunk to fit the bound with its aspect kept, never enlarged; the colours
    // where they were drawn (turned as the container says).
    void decode_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("bound");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPointF>("redAt"); // fractions of the width and height
        QTest::addColumn<QPointF>("blueAt");

        // The middle of each half, well away from the edge between them, where scaling and lossy
        // coding mix the colours.
        const QPointF left(0.25, 0.6), right(0.75, 0.6);
        // An invalid QSize as the bound asks for the whole picture.
        QTest::newRow("png whole") << "photo.png" << QSize() << QSize(400, 300) << left << right;
        // The tighter side decides: 100/400 = 0.25 against 100/300 = 0.33, so 0.25 gives 100x75.
        QTest::newRow("png in 100x100") << "photo.png" << QSize(100, 100) << QSize(100, 75) << left << right;
        QTest::newRow("png in a larger bound") << "photo.png" << QSize(1000, 1000) << QSize(400, 300) << left << right;
        QTest::newRow("webp whole") << "photo.webp" << QSize() << QSize(300, 200) << left << right;
        QTest::newRow("webp in 150x150") << "photo.webp" << QSize(150, 150) << QSize(150, 100) << left << right;
        // Here the width decides again, though the bound is taller than wide: 80/320 = 0.25
        // against 100/240 = 0.42.
        QTest::newRow("jpeg in 80x100") << "photo.jpg" << QSize(80, 100) << QSize(80, 60) << left << right;
        QTest::newRow("avif whole") << "photo.avif" << QSize() << QSize(96, 64) << left << right;
        QTest::newRow("avif in 48x48") << "photo.avif" << QSize(48, 48) << QSize(48, 32) << left << right;
        QTest::newRow("avif named .png") << "avif-named.png" << QSize() << QSize(96, 64) << left << right;
        // A quarter turn counter-clockwise: the right half (blue) ends on top.
        QTest::newRow("avif turned") << "turned.avif" << QSize() << QSize(64, 96) << QPointF(0.5, 0.75)
                                     << QPointF(0.5, 0.25);
    }

    void decode()
    {
        QFETCH(QString, name);
        QFETCH(QSize, bound);
        QFETCH(QSize, size);
        QFETCH(QPointF, redAt);
        QFETCH(QPointF, blueAt);

        // The counter runs on across all tests, so only the difference tells about this call.
        const int before = CompareDecoder::decodeCount();
        const QImage image = CompareDecoder::decode(file(name), bound);
        QCOMPARE(CompareDecoder::decodeCount() - before, 1);
        QCOMPARE(image.size(), size);
        // Fractions let one pair of points serve any result size: (0.5, 0.75) in the turned 64x96
        // picture is pixel (32, 72).
        const auto at = [&image](QPointF f) {
            return image.pixelColor(int(f.x() * image.width()), int(f.y() * image.height()));
        };
        QVERIFY2(near(at(redAt), kRed), qPrintable(at(redAt).name(QColor::HexArgb)));
        QVERIFY2(near(at(blueAt), kBlue), qPrintable(at(blueAt).name(QColor::HexArgb)));
    }

    void avifAlpha()
    {
        const QImage image = CompareDecoder::decode(file("clear-top.avif"));
        QCOMPARE(image.size(), QSize(96, 64));
        QVERIFY(image.hasAlphaChannel());
        // Row 5 lies in the transparent quarter, rows 0 to 15; row 40 below is well inside the
        // opaque part.
        QVERIFY(near(image.pixelColor(10, 5), kClear));
        QVERIFY(near(image.pixelColor(10, 40), kRed));
        // Without alpha in the file, none in the picture.
        QVERIFY(!CompareDecoder::decode(file("photo.avif")).hasAlphaChannel());
    }

    void undecodable_data()
    {
        QTest::addColumn<QString>("name");
        // The rise expected in the decode count over both calls together, with and without a
        // bound.
        QTest::addColumn<int>("decodes");
        QTest::newRow("text named .png") << "text.png" << 0;
        QTest::newRow("text named .avif") << "text.avif" << 0;
        QTest::newRow("avif cut in half") << "cut.avif" << 0;
        QTest::newRow("above the pixel budget") << "huge.png" << 0;
    }

    // Null, and refused before any pixel is decoded when the header already tells.
    void undecodable()
    {
        QFETCH(QString, name);
        QFETCH(int, decodes);
        const int before = CompareDecoder::decodeCount();
        QVERIFY(CompareDecoder::decode(file(name)).isNull());
        // Asking for a small result must not get a picture past the pixel budget.
        QVERIFY(CompareDecoder::decode(file(name), QSize(100, 100)).isNull());
        QCOMPARE(CompareDecoder::decodeCount() - before, decodes);
    }

    // Through the provider, as the engine asks for it: the path and the bound survive the URL.
    void response_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QSize>("size");

        // In a URL "#" starts the fragment, "?" the query and "%" an escape, so an unescaped path
        // would be cut short or altered.
        const QString awkward = file("name with #, % and ?.png");
        QVERIFY(QFile::copy(file("photo.png"), awkward));
        QTest::newRow("awkward path, fit") << CompareImageProvider::url(awkward, QSize(200, 200)) << QSize(200, 150);
        QTest::newRow("awkward path, whole") << CompareImageProvider::url(awkward) << QSize(400, 300);
        QTest::newRow("avif, fit") << CompareImageProvider::url(file("photo.avif"), QSize(48, 48)) << QSize(48, 32);
        QTest::newRow("checkerboard") << CompareImageProvider::checkerUrl() << QSize(16, 16);
        // An invalid size marks the rows that must end in an error instead of a picture.
        QTest::newRow("not an image") << CompareImageProvider::url(file("text.png"), QSize(200, 200)) << QSize();
        QTest::newRow("malformed") << QUrl("image://quillbycompare/nonsense") << QSize();
    }

    void response()
    {
        QFETCH(QUrl, url);
        QFETCH(QSize, size);

        QCOMPARE(url.scheme(), QStringLiteral("image"));
        QCOMPARE(url.host(), CompareImageProvider::name());
        CompareImageProvider provider;
        // The provider takes the id without the slash that starts the URL's path, so "/nonsense"
        // becomes "nonsense". The caller owns the response.
        std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(url.path().mid(1), QSize()));
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        // Runs the event loop until the signal arrives, for five seconds at most.
        QVERIFY(finished.wait());
        if (size.isValid()) {
            QVERIFY2(response->errorString().isEmpty(), qPrintable(response->errorString()));
            // The factory belongs to the caller too, and is asked for only where a picture is
            // expected.
            std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
            QCOMPARE(factory->image().size(), size);
        } else {
            QVERIFY(!response->errorString().isEmpty());
        }
    }

    // The details come later, off the UI thread; a second load() wins over the first.
    void compareImagesLoad()
    {
        CompareImages images;
        QSignalSpy changed(&images, &CompareImages::infoChanged);
        images.load(file("photo.png"), file("text.png"));
        images.load(file("photo.webp"), file("photo.avif"));
        // The paths change and loading starts at once; sizes and formats follow once the event
        // loop runs, which QTRY_VERIFY does while it waits.
        QVERIFY(images.loading());
        QCOMPARE(images.originalPath(), file("photo.webp"));
        QTRY_VERIFY(!images.loading());
        QCOMPARE(images.originalPixelSize(), QSize(300, 200));
        QCOMPARE(images.outputPixelSize(), QSize(96, 64));
        // Upper case here, while CompareDecoder::probe() gives "webp".
        QCOMPARE(images.originalFormat(), QStringLiteral("WEBP"));
        QCOMPARE(images.outputFormat(), QStringLiteral("AVIF"));
        QCOMPARE(images.originalBytes(), QFileInfo(file("photo.webp")).size());
        QCOMPARE(images.outputBytes(), QFileInfo(file("photo.avif")).size());
        // The first load's answer, whenever it comes, changes nothing.
        InputFile::pool().waitForDone();
        // With the pool idle, whatever its tasks queued for this thread is delivered now. Checking
        // the size earlier could miss a late answer from the first pair, which would show as
        // 400x300.
        QCoreApplication::processEvents();
        QCOMPARE(images.originalPixelSize(), QSize(300, 200));

        images.clear();
        QVERIFY(!images.loading());
        QVERIFY(images.originalPath().isEmpty());
        QCOMPARE(images.outputBytes(), -1);
        // Without a path there is no URL, so a view bound to it has nothing to request.
        QVERIFY(images.source(images.originalPath(), QSize(10, 10)).isEmpty());
    }
};

QTEST_MAIN(TestCompareImages)
#include "tst_compare_images.moc"
