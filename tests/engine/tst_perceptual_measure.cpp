// SPDX-License-Identifier: GPL-3.0-or-later
// The perceptual measure and the quality search on it, against pairs whose verdict a person
// gives at a glance: on real pictures from Debian packages (scripts/pictures), each damage the
// old luma-only measure let through scores beyond Balanced's target, and a good encoding of
// the same picture within it.
#include "Butteraugli.h"
#include "CancelScope.h"
#include "CodecLibrary.h"
#include "ImageHeader.h"
#include "JpegDecoder.h"
#include "JpegEncoder.h"
#include "JxlLibrary.h"
#include "QualitySearch.h"
#include "QualityTarget.h"
#include "LocalFailure.h"
#include "Raster.h"
#include "RealPictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

namespace {

// A QUILLBY_PICTURES that is set but empty counts as unset, so an empty value falls back to the
// cache folder under the home directory rather than to the file system root.
QString pictures()
{
    const QByteArray env = qgetenv("QUILLBY_PICTURES");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache/quillby/pictures") : QString::fromLocal8Bit(env);
}

// Copied row by row because QImage pads each scan line to a multiple of 4 bytes: at 451 pixels
// wide a line holds 1353 bytes of colour but takes 1356, so one copy of the whole block would skew
// the picture. The conversion to RGB888 comes first, as the copy counts on 3 bytes a pixel in R,
// G, B order.
Raster rasterOf(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    Raster raster(image.width(), image.height(), 3);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(raster.row(y), image.constScanLine(y), raster.stride());
    return raster;
}

// A picture that is absent or can't be read comes back as an empty Raster. Each test checks
// isEmpty through QUILLBY_REQUIRE_PICTURES before it crops, damages or compares the picture.
Raster realPicture(const QString &relative)
{
    const QImage image(pictures() + QLatin1Char('/') + relative);
    return image.isNull() ? Raster() : rasterOf(image);
}

// Serves both as a damage of its own and as the encoder under test in the quality search. The
// header is parsed from the very bytes just encoded, since the decoder takes the two together.
Raster jpegRoundTrip(const Raster &raster, int quality)
{
    const QByteArray bytes = JpegEncoder::encodeQuick(raster, quality, false);
    const ImageHeader header = ImageHeader::read(bytes, 1'000'000'000);
    return JpegDecoder::decode(bytes, header).raster;
}

// Error-diffused to a few grey levels: the dither noise a palette of 15 leaves on an
// illustration.
Raster dithered(const Raster &raster, int levels)
{
    Raster out(raster.width(), raster.height(), 3);
    // Two rows of pending error, used in turn, each with one spare cell at either end. The spare
    // cells take what is pushed past the left and right edges, so the writes to x - 1 and x + 1
    // need no bounds checks; that share of the error is dropped.
    std::vector<float> error(std::size_t(raster.width() + 2) * 2, 0.f);
    for (int y = 0; y < raster.height(); ++y) {
        // The + 1 steps over the left spare cell. At width 4 a row takes 6 cells: here[-1] is the
        // spare on the left, here[0] to here[3] the pixels and here[4] the spare on the right.
        float *here = error.data() + std::size_t(y % 2) * (raster.width() + 2) + 1;
        float *below = error.data() + std::size_t((y + 1) % 2) * (raster.width() + 2) + 1;
        // The buffer for the row below last served the row above, whose errors are already spent.
        // Without this wipe, spare cells included, they would be applied a second time.
        std::fill(below - 1, below + raster.width() + 1, 0.f);
        for (int x = 0; x < raster.width(); ++x) {
            const uint8_t *p = raster.row(y) + x * 3;
            const float grey = 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2] + here[x];
            // Needs at least 2 levels, or the division is by zero. 15 levels lie about 18.2 apart,
            // 128 levels about 2.0 apart.
            const float step = 255.f / float(levels - 1);
            // Rounds to the nearest level; the clamp is needed because carried error can push grey
            // below 0 or above 255. With 15 levels a grey of 100 is 5.49 steps, so it becomes
            // level 5, or 91.07, and the 8.93 left over goes to the neighbours.
            const float chosen = std::clamp(std::round(grey / step) * step, 0.f, 255.f);
            const float e = grey - chosen;
            // The weights 7, 3, 5 and 1 add up to 16, so inside the picture the whole error is
            // handed on and the average brightness holds. The share for x + 1 is read by the very
            // next turn of this loop, which is why pixels must be visited from left to right.
            here[x + 1] += e * 7 / 16, below[x - 1] += e * 3 / 16, below[x] += e * 5 / 16, below[x + 1] += e / 16;
            uint8_t *d = out.row(y) + x * 3;
            d[0] = d[1] = d[2] = uint8_t(chosen);
        }
    }
    return out;
}

// Keeps three equal channels rather than one, so the result goes through the same dithering and
// comparison as a colour picture. The weights add up to 1, so a pixel that is already grey keeps
// its value.
Raster grey(const Raster &raster)
{
    Raster out(raster.width(), raster.height(), 3);
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            const uint8_t *p = raster.row(y) + x * 3;
            uint8_t *d = out.row(y) + x * 3;
            d[0] = d[1] = d[2] = uint8_t(std::lround(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
        }
    }
    return out;
}

// The colour planes (BT.601 Cb, Cr) moved by a few pixels, the luma left where it is: colour
// bleeding past edges, which a luma-only measure cannot see.
Raster chromaShifted(const Raster &raster, int by)
{
    Raster out(raster.width(), raster.height(), 3);
    for (int y = 0; y < raster.height(); ++y) {
        for (int x = 0; x < raster.width(); ++x) {
            const uint8_t *p = raster.row(y) + x * 3;
            // The colour comes from the pixel to the right, so it moves left by that many pixels.
            // Near the right edge the last column is repeated: at width 10 and a shift of 3, x = 8
            // would ask for column 11 and gets 9.
            const uint8_t *c = raster.row(y) + std::min(x + by, raster.width() - 1) * 3;
            const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
            const double cb = -0.168736 * c[0] - 0.331264 * c[1] + 0.5 * c[2];
            const double cr = 0.5 * c[0] - 0.418688 * c[1] - 0.081312 * c[2];
            const double rgb[3] = {luma + 1.402 * cr, luma - 0.344136 * cb - 0.714136 * cr, luma + 1.772 * cb};
            uint8_t *d = out.row(y) + x * 3;
            // One pixel's luma with another's colour can fall outside the RGB range: white luma
            // (255) with pure red's Cr (127.5) gives a red of about 434, which would wrap around
            // in a byte without the clamp. The bounds are long because lround returns long.
            for (int i = 0; i < 3; ++i)
                d[i] = uint8_t(std::clamp(std::lround(rgb[i]), 0L, 255L));
        }
    }
    return out;
}

enum class Damage { None, Jpeg92, Jpeg50, Jpeg35, Dither15, Dither128, ChromaShift };

// The switch has no default, so a compiler that checks enum switches can point out an enumerator
// added without its damage. The return after it covers values outside the enumerators.
Raster damaged(const Raster &raster, Damage damage)
{
    switch (damage) {
    case Damage::None:
        return raster;
    case Damage::Jpeg92:
        return jpegRoundTrip(raster, 92);
    case Damage::Jpeg50:
        return jpegRoundTrip(raster, 50);
    case Damage::Jpeg35:
        return jpegRoundTrip(raster, 35);
    case Damage::Dither15:
        return dithered(raster, 15);
    case Damage::Dither128:
        return dithered(raster, 128);
    case Damage::ChromaShift:
        return chromaShifted(raster, 3);
    }
    return raster;
}

// The middle of a picture, where its subject is.
Raster cropped(const Raster &raster, int width, int height)
{
    // A picture smaller than the crop in one direction keeps its full size there, so callers may
    // get less than they asked for. The offsets then come to 0, while a width of 1000 cut to 768
    // starts at column 116.
    width = std::min(width, raster.width());
    height = std::min(height, raster.height());
    Raster out(width, height, raster.channels());
    const int left = (raster.width() - width) / 2, top = (raster.height() - height) / 2;
    for (int y = 0; y < height; ++y)
        std::memcpy(out.row(y), raster.row(top + y) + std::size_t(left) * raster.channels(), out.stride());
    return out;
}

// libjxl's Butteraugli of the two pictures at once, as butteraugli_main gives it.
PerceptualDistance wholeAtOnce(const Raster &a, const Raster &b)
{
    // The reference for the tiles test: one call over the full picture, bypassing
    // Butteraugli::compare. Both rasters must agree in width, height, channels and stride, because
    // the format and the byte size are taken from the first and used for both.
    const JxlLibrary &jxl = codecLibrary<JxlLibrary>();
    JxlButteraugliApi *api = jxl.apiCreate(nullptr);
    // The distance depends on the display brightness assumed, so the figures can be set against
    // those of Butteraugli::compare only while both assume the same one.
    jxl.apiSetIntensityTarget(api, 80);
    // The final 0 asks for no row alignment, so libjxl expects each row straight after the last.
    // The rasters must therefore have a stride of exactly width times channels.
    const JxlPixelFormat format{uint32_t(a.channels()), JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    const std::size_t size = std::size_t(a.height()) * a.stride();
    JxlButteraugliResult *result =
        jxl.compute(api, uint32_t(a.width()), uint32_t(a.height()), &format, a.data(), size, &format, b.data(), size);
    // Both figures are copied out before the result is destroyed, as they are read through it. The
    // norm takes the exponent from Butteraugli::PNorm.
    const PerceptualDistance distance{jxl.resultGetDistance(result, Butteraugli::PNorm), jxl.resultGetMaxDistance(result)};
    jxl.resultDestroy(result);
    jxl.apiDestroy(api);
    return distance;
}

} // namespace

// Lets Damage be a column type for addColumn and QFETCH. The macro has to stand at global scope,
// outside the unnamed namespace that holds the enum.
Q_DECLARE_METATYPE(Damage)

class TestPerceptualMeasure : public QObject
{
    Q_OBJECT

private slots:
    void knownPairs_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("greyFirst");
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<bool>("withinBalanced");

        const QString rocket = QStringLiteral("skimage/rocket.jpg"); // a smooth evening sky
        const QString astronaut = QStringLiteral("skimage/astronaut.png");
        const QString wallpaper = QStringLiteral("backgrounds/adwaita-l.webp"); // smooth shapes
        QTest::newRow("identical") << rocket << false << Damage::None << true;
        QTest::newRow("sky, JPEG 92") << rocket << false << Damage::Jpeg92 << true;
        QTest::newRow("sky, JPEG 50: blocks") << rocket << false << Damage::Jpeg50 << false;
        QTest::newRow("sky, JPEG 35: blocks") << rocket << false << Damage::Jpeg35 << false;
        // Dithering drops the colour as well, so these rows turn the original grey first;
        // otherwise the lost colour would decide the verdict instead of the dither noise.
        QTest::newRow("grey illustration, 128 levels dithered") << wallpaper << true << Damage::Dither128 << true;
        QTest::newRow("grey illustration, 15 levels dithered") << wallpaper << true << Damage::Dither15 << false;
        QTest::newRow("grey photo, 15 levels dithered") << QStringLiteral("skimage/camera.png") << true
                                                       << Damage::Dither15 << false;
        QTest::newRow("colour photo, JPEG 92") << astronaut << false << Damage::Jpeg92 << true;
        QTest::newRow("colour photo, chroma shifted") << astronaut << false << Damage::ChromaShift << false;
    }

    void knownPairs()
    {
        QFETCH(QString, picture);
        QFETCH(bool, greyFirst);
        QFETCH(Damage, damage);
        QFETCH(bool, withinBalanced);
        Raster original = realPicture(picture);
        QUILLBY_REQUIRE_PICTURES(!original.isEmpty());
        // Wallpapers are 16 megapixels: their middle says as much.
        original = cropped(original, 768, 768);
        if (greyFirst)
            original = grey(original);
        const PerceptualDistance distance = Butteraugli::compare(original, damaged(original, damage));
        const double target = QualityTarget(Quality::Preset::Balanced).distance();
        const QString figures = QStringLiteral("3-norm %1, max %2, target %3").arg(distance.norm).arg(distance.max).arg(target);
        // Identical pixels must score exactly zero, not merely below the target.
        if (damage == Damage::None) {
            QCOMPARE(distance.norm, 0.0);
            QCOMPARE(distance.max, 0.0);
        }
        // Compares two truth values, so a row fails both when damage slips through and when a good
        // encoding is turned down.
        QVERIFY2((distance.norm <= target) == withinBalanced, qPrintable(figures));
        // The norm is a kind of mean over the picture and the max its worst spot, so the mean
        // can't be the larger.
        QVERIFY2(distance.max >= distance.norm, qPrintable(figures));
    }

    // A picture larger than the measure's tile is compared a tile at a time, in a fraction of
    // the memory, and scores what libjxl gives for the whole picture at once.
    void tiles_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<Damage>("damage");

        QTest::newRow("photo, JPEG 50") << QStringLiteral("skimage/retina.jpg") << 1411 << 1411 << Damage::Jpeg50;
        QTest::newRow("wide sky, JPEG 35") << QStringLiteral("skimage/rocket.jpg") << 640 << 300 << Damage::Jpeg35;
        QTest::newRow("illustration, dithered") << QStringLiteral("backgrounds/adwaita-l.webp") << 1100 << 700
                                                << Damage::Dither15;
        QTest::newRow("photo, chroma shifted") << QStringLiteral("skimage/coffee.png") << 600 << 400 << Damage::ChromaShift;
    }

    void tiles()
    {
        QFETCH(QString, picture);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(Damage, damage);
        Raster original = realPicture(picture);
        QUILLBY_REQUIRE_PICTURES(!original.isEmpty());
        original = cropped(original, width, height);
        // The crop shrinks without a word when the picture is narrower than asked, and the row
        // would then test another size than it names.
        QCOMPARE(original.width(), width);
        // Damaged once and kept, so both measurements see the same pixels.
        const Raster distorted = damaged(original, damage);
        const PerceptualDistance tiled = Butteraugli::compare(original, distorted);
        const PerceptualDistance whole = wholeAtOnce(original, distorted);
        const QString figures = QStringLiteral("tiled %1 (max %2), whole %3 (max %4)")
                                    .arg(tiled.norm).arg(tiled.max).arg(whole.norm).arg(whole.max);
        // The checks below divide by the whole picture's figures. A distance near zero would make
        // the ratios meaningless, and would also mean the damage didn't register.
        QVERIFY2(whole.norm > 0.5, qPrintable(figures));
        // A relative tolerance of 0.2 percent: for a whole-picture norm of 2.0 the tiled one must
        // lie between 1.996 and 2.004.
        QVERIFY2(std::abs(tiled.norm / whole.norm - 1) < 0.002, qPrintable(figures));
        QVERIFY2(std::abs(tiled.max / whole.max - 1) < 0.002, qPrintable(figures));
    }

    // Translucent pixels are judged over both backgrounds: a change that only shows over
    // black (the colour under transparent alpha) still counts, and an RGBA picture whose alpha
    // carries nothing scores as the RGB one.
    void alpha()
    {
        Raster photo = realPicture(QStringLiteral("skimage/chelsea.png"));
        QUILLBY_REQUIRE_PICTURES(!photo.isEmpty());
        const Raster rgba = photo.withAlpha();
        Raster faded = rgba;
        // Alpha rises from 0 at the left edge to just under opaque at the right: at width 451 the
        // last column gets 450 * 255 / 451 = 254. The comparison thus meets nearly the full range
        // of translucency in one picture.
        for (int y = 0; y < faded.height(); ++y) {
            for (int x = 0; x < faded.width(); ++x)
                faded.row(y)[x * 4 + 3] = uint8_t(x * 255 / faded.width());
        }
        const Raster dark = jpegRoundTrip(photo, 40);
        QCOMPARE(Butteraugli::compare(rgba, dark.withAlpha()).norm, Butteraugli::compare(photo, dark).norm);
        // Gets the same alpha ramp as the faded original, so the two differ in colour alone and
        // the distance measured next comes from the JPEG damage.
        Raster darkFaded = dark.withAlpha();
        for (int y = 0; y < darkFaded.height(); ++y) {
            for (int x = 0; x < darkFaded.width(); ++x)
                darkFaded.row(y)[x * 4 + 3] = faded.row(y)[x * 4 + 3];
        }
        const PerceptualDistance translucent = Butteraugli::compare(faded, darkFaded);
        QVERIFY2(translucent.norm > 0.5, qPrintable(QString::number(translucent.norm)));
        QCOMPARE(Butteraugli::compare(faded, faded).norm, 0.0);
    }

    // The search's answer meets the target, the setting below it does not (or it is the
    // lowest), and a range that tops out short of the target says so.
    void search_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::addColumn<int>("start"); // the expected answer; -1: none
        QTest::addColumn<double>("slope"); // the encoder's usual slope; 0: none
        QTest::addColumn<bool>("reached");

        const QString sky = QStringLiteral("skimage/rocket.jpg");
        QTest::newRow("sky, Balanced") << sky << 60 << 20 << 98 << -1 << 0.0 << true;
        QTest::newRow("sky, High") << sky << 80 << 20 << 98 << -1 << 0.0 << true;
        QTest::newRow("sky, Smallest") << sky << 40 << 20 << 98 << -1 << 0.0 << true;
        QTest::newRow("wallpaper, Balanced") << QStringLiteral("backgrounds/wood-d.webp") << 60 << 20 << 98 << -1 << 0.0 << true;
        // The strict target of level 80 is paired with a highest setting of 40, to make the search
        // run out of range.
        QTest::newRow("sky, High, out of range") << sky << 80 << 20 << 40 << -1 << 0.0 << false;
        // The expected answer is a hint on where to begin. Whether it lies below, above or at the
        // very top of the range, search() holds the result to the same checks as without it.
        QTest::newRow("sky, Balanced, expected far too low") << sky << 60 << 20 << 98 << 25 << 0.0 << true;
        QTest::newRow("sky, Balanced, expected far too high") << sky << 60 << 20 << 98 << 97 << 0.0 << true;
        QTest::newRow("sky, Balanced, expected at the top") << sky << 60 << 20 << 98 << 98 << 0.0 << true;
        // A slope jumps from the first trial to where the answer should lie: right, far too
        // steep (short jumps) or far too shallow (the longest jumps), the answer is the same.
        QTest::newRow("sky, Balanced, expected too high, usual slope") << sky << 60 << 20 << 98 << 90 << 0.035 << true;
        QTest::newRow("sky, Balanced, expected too low, usual slope") << sky << 60 << 20 << 98 << 30 << 0.035 << true;
        QTest::newRow("sky, Balanced, slope far too steep") << sky << 60 << 20 << 98 << 90 << 0.5 << true;
        QTest::newRow("sky, Smallest, slope far too shallow") << sky << 40 << 20 << 98 << 97 << 0.002 << true;
        QTest::newRow("sky, High, out of range, with a slope") << sky << 80 << 20 << 40 << 25 << 0.035 << false;
    }

    void search()
    {
        QFETCH(QString, picture);
        QFETCH(int, level);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        QFETCH(int, start);
        QFETCH(double, slope);
        QFETCH(bool, reached);
        const Raster original = realPicture(picture);
        QUILLBY_REQUIRE_PICTURES(!original.isEmpty());
        const Raster sample = QualitySearch::sample(original);
        // The sample holds at most 360,000 pixels, which bounds the cost of each trial. The
        // product is taken in 64 bits so a large sample can't overflow it.
        QVERIFY(qint64(sample.width()) * sample.height() <= 600 * 600);
        const double target = QualityTarget(Quality::fromLevel(level)).distance();
        // The inner lambda holds the raster by reference, so the sample must outlive the search;
        // it is a local of this test and does.
        const auto encodeDecode = [](const Raster &raster) {
            return [&raster](int q) { return jpegRoundTrip(raster, q); };
        };
        const QualitySearch::Trial found =
            QualitySearch::find(sample, encodeDecode(sample), {lowest, highest, start, slope}, target);
        const QString figures = QStringLiteral("q%1: %2 for %3").arg(found.setting).arg(found.distance.norm).arg(target);
        QCOMPARE(found.reached, reached);
        // When even the best setting allowed misses the target, the search must hand back that
        // highest setting along with its true, too large distance.
        if (!reached) {
            QCOMPARE(found.setting, highest);
            QVERIFY2(found.distance.norm > target, qPrintable(figures));
            return;
        }
        QVERIFY2(found.distance.norm <= target, qPrintable(figures));
        // Encoding again at the setting found must give the same distance, which shows that the
        // trial returned carries its own figure and not that of another setting tried on the way.
        QCOMPARE(Butteraugli::compare(sample, jpegRoundTrip(sample, found.setting)).norm, found.distance.norm);
        // Within a few settings of the lowest that passes: two below fails.
        if (found.setting - 2 >= lowest) {
            const double below = Butteraugli::compare(sample, jpegRoundTrip(sample, found.setting - 2)).norm;
            // Distance need not fall evenly as quality rises, so a lower setting may just pass
            // too. The 10 percent of slack allows that: for a target of 1.0, a score of 0.95 two
            // settings below is accepted and 0.85 is not. The check is skipped where two below
            // would leave the range.
            QVERIFY2(below > target * 0.9, qPrintable(figures + QStringLiteral(", two below: %1").arg(below)));
        }
    }

    void searchStops()
    {
        const Raster original = realPicture(QStringLiteral("skimage/rocket.jpg"));
        QUILLBY_REQUIRE_PICTURES(!original.isEmpty());
        CancelToken stop;
        // The search isn't handed the token; it learns of the stop through this scope, which must
        // be open before the search starts.
        const CancelScope scope(stop);
        int trials = 0;
        const auto encodeDecode = [&](int q) {
            // Cancels in the middle of the second trial, which still returns its picture. The stop
            // therefore has to be noticed by the search, not by the encoder callback.
            if (++trials == 2)
                stop.cancel();
            return jpegRoundTrip(original, q);
        };
        try {
            QualitySearch::find(original, encodeDecode, {20, 98}, 0.5);
            QFAIL("the search went on after Stop");
        } catch (const LocalError &error) {
            // The kind matters: a search that broke off for another reason would throw too, and
            // must not pass for a cancelled one.
            QCOMPARE(error.kind(), LocalFailure::Cancelled);
        }
        // Exactly two: the search got as far as the trial that cancelled it and began no third
        // one.
        QCOMPARE(trials, 2);
    }
};

QTEST_GUILESS_MAIN(TestPerceptualMeasure)
#include "tst_perceptual_measure.moc"
