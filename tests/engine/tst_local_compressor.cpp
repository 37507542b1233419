// SPDX-License-Identifier: GPL-3.0-or-later
#include "AvifEncoder.h"
#include "Butteraugli.h"
#include "CancelScope.h"
#include "ExifSubset.h"
#include "ForkedWork.h"
#include "ImageHeader.h"
#include "JpegDecoder.h"
#include "JpegEncoder.h"
#include "JpegTranscoder.h"
#include "LocalCompressor.h"
#include "PieceDeflater.h"
#include "PngDecoder.h"
#include "QualityTarget.h"
#include "Raster.h"
#include "RealPictures.h"
#include "Ssim.h"

#include <QBuffer>
#include <QDataStream>
#include <QTransform>
#include <QElapsedTimer>
#include <QDir>
#include <QColorSpace>
#include <QDeadlineTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <png.h>
#include <zlib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <optional>
#include <functional>
#include <map>
#include <thread>

namespace {

// Real pictures from Debian packages, unpacked by scripts/pictures.
QString pictures()
{
    // An unset variable and one set to nothing both come back empty here, and either falls back to
    // the cache under the home directory. Any other value replaces the whole path, not just its
    // root.
    const QByteArray env = qgetenv("QUILLBY_PICTURES");
    return env.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache/quillby/pictures") : QString::fromLocal8Bit(env);
}

// A file that cannot be opened gives an empty array rather than a failure. The data functions run
// before any test can skip itself, so they must get through with pictures missing; the empty input
// then travels in the row, and the test body turns it into a skip with QUILLBY_REQUIRE_PICTURES.
QByteArray picture(const QString &relative)
{
    QFile file(pictures() + QLatin1Char('/') + relative);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The result of save is not looked at: a null image, as decodedWithQt gives for a missing picture,
// leaves the array empty, and the tests treat that like a missing file. A quality of -1 leaves the
// choice to Qt's plugin; 100 makes its WebP lossless, which the tests rely on.
QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

// A smooth picture with a soft edge of transparency: what an icon or a logo looks like.
QImage gradient(int w, int h, bool alpha)
{
    QImage image(w, h, alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The left part stays opaque, the middle fades and the right is fully transparent. For
            // w = 96: at x = 24 the scaled value is 63, and 255 - 126 + 128 = 257 is clamped to
            // 255; at x = 25 it is 66, which gives 251; at x = 72 it is 191, which gives 1; from x
            // = 73 on the sum is negative and clamped to 0. The options test needs that
            // transparent right edge.
            const int a = alpha ? std::clamp(255 - (x * 255 / w) * 2 + 128, 0, 255) : 255;
            // The channels stay in range without clamping: x * 255 / w is below 255 for x < w, and
            // the sine adds at most 60 either way to 128, so blue lies between 68 and 188.
            image.setPixelColor(x, y, QColor(x * 255 / w, y * 255 / h, 128 + int(60 * std::sin(x / 5.0)), a));
        }
    }
    return image;
}

// An Adam7-interlaced RGBA PNG (Qt writes none).
QByteArray interlacedPng(const QImage &source)
{
    // RGBA8888 keeps its bytes in the order red, green, blue, alpha on any machine, which is the
    // order PNG stores, so the rows can be handed over with no transform.
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng calls this for each piece of output and hands back the pointer given as the second
    // argument, here the array. It has to stay at the same address until the write struct is
    // destroyed.
    png_set_write_fn(png, &out, [](png_structp p, png_bytep data, png_size_t length) {
        static_cast<QByteArray *>(png_get_io_ptr(p))->append(reinterpret_cast<const char *>(data), qsizetype(length));
    }, nullptr);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // These pointers aim straight into image, and libpng keeps them until png_write_png has gone
    // over the rows, which for Adam7 happens in several passes. Both image and rows must therefore
    // outlive that call. The const_cast is there because the row type is not const; nothing is
    // written through it.
    std::vector<png_bytep> rows;
    for (int y = 0; y < image.height(); ++y)
        rows.push_back(const_cast<png_bytep>(image.constScanLine(y)));
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The length field counts the data alone, while the checksum covers the type and the data. An
// empty IEND is thus 12 bytes: a length of 0, four letters and a checksum of those letters. With a
// valid checksum, what a test puts in the data gets judged instead of the chunk being dropped as
// damaged.
QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    const QByteArray body = QByteArray(type, 4) + data;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()))), crc.data());
    return out + body + crc;
}

// The chunk list of a PNG with `chunk` put in right after IHDR.
QByteArray withChunkAfterHeader(const QByteArray &png, const QByteArray &chunk)
{
    // 33 is the 8 bytes of signature plus the whole IHDR chunk: 4 for its length, 4 for its type,
    // 13 of data and 4 of checksum. IHDR must stay first, and both acTL and eXIf have to come
    // before the image data, so this place suits them all.
    return png.left(33) + chunk + png.mid(33);
}

// A PNG whose header announces width×height and whose data is a few bytes.
QByteArray pngBomb(quint32 width, quint32 height)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian(width, ihdr.data());
    qToBigEndian(height, ihdr.data() + 4);
    // Eight bits a channel and colour type 6, which is RGBA; the three bytes after it stay zero,
    // for the standard compression and filtering and no interlacing. The header is thus valid, and
    // just the announced size is out of proportion.
    ihdr[8] = 8;
    ihdr[9] = 6;
    // qCompress puts a four-byte length in front of what zlib writes, and PNG wants the stream
    // without it. The 64 bytes inside fall far short of even one row of 50000 pixels, which would
    // take 200001 bytes with its filter byte.
    const QByteArray idat = qCompress(QByteArray(64, '\0')).mid(4); // zlib stream
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", idat) + pngChunk("IEND", {});
}

// A baseline JPEG's frame header patched to announce width×height.
QByteArray jpegBomb(const QByteArray &jpeg, quint16 width, quint16 height)
{
    QByteArray out = jpeg;
    // The search starts behind the two bytes of the start marker. From the frame marker on come
    // two bytes of marker, two of length and one of precision, so the height sits at i + 5 and the
    // width at i + 7; the loop's bound keeps both inside the array. Without a baseline frame, as
    // in a progressive file, the result is empty.
    for (qsizetype i = 2; i + 9 < out.size(); ++i) {
        if (uchar(out[i]) == 0xff && uchar(out[i + 1]) == 0xc0) {
            qToBigEndian(height, out.data() + i + 5);
            qToBigEndian(width, out.data() + i + 7);
            return out;
        }
    }
    return {};
}

QByteArray riff(const QByteArray &chunks)
{
    // The RIFF size counts what follows the size field, so the four letters WEBP are added to the
    // chunks. It has to be worked out again whenever a chunk is added, which is why withWebpExif
    // takes a file apart and passes the chunks through here.
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(quint32(chunks.size() + 4), size.data());
    return "RIFF" + size + "WEBP" + chunks;
}

QByteArray webpChunk(const char *type, const QByteArray &data)
{
    // The size field gives the length without padding, yet chunks start at even offsets. Five
    // bytes of data make a chunk of 14: four letters, a size of 5, the data and one zero byte.
    QByteArray size(4, '\0');
    qToLittleEndian<quint32>(quint32(data.size()), size.data());
    return QByteArray(type, 4) + size + data + (data.size() % 2 ? QByteArray(1, '\0') : QByteArray());
}

// A lossless bitstream's header announcing width×height, and no pixels.
QByteArray vp8l(quint32 width, quint32 height)
{
    QByteArray data(5, '\0');
    data[0] = char(0x2f);
    // Both sides are stored less one, in 14 bits each, the width in the lower ones. The shift
    // binds tighter than the or, so the height alone is moved up. 16000 becomes 15999, which fits
    // below 16384; a side above 16384 would spill into its neighbour.
    qToLittleEndian<quint32>((width - 1) | (height - 1) << 14, data.data() + 1);
    return webpChunk("VP8L", data + QByteArray(8, '\0'));
}

QByteArray vp8x(quint8 flags, quint32 width, quint32 height)
{
    QByteArray data(10, '\0');
    data[0] = char(flags);
    // Width and height are stored less one as three bytes each, lowest first. 16000 becomes 15999,
    // or 0x3e7f, and is written as 7f 3e 00. The bytes between the flags and the width stay zero.
    for (int i = 0; i < 3; ++i) {
        data[4 + i] = char(((width - 1) >> (8 * i)) & 0xff);
        data[7 + i] = char(((height - 1) >> (8 * i)) & 0xff);
    }
    return webpChunk("VP8X", data);
}

// A TIFF-structured EXIF block: orientation, copyright, the time taken and a GPS position.
QByteArray exifBlock(quint16 orientation)
{
    // Little-endian TIFF, laid out by hand: IFD0 at 8, its values after it, then the Exif and
    // GPS directories.
    QByteArray t("II*\0\x08\0\0\0", 8);
    // These append at the end of the block, so the order of the calls below is the file's layout.
    // The offsets worked out beforehand hold just as long as the pieces are appended in that order
    // and with those lengths.
    auto u16 = [&](quint16 v) { t.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) t.append(char((v >> (8 * i)) & 0xff)); };
    const QByteArray copyright("Test Owner 2021\0", 16);
    const QByteArray taken("2021:05:06 07:08:09\0", 20);
    const QByteArray datum("QUILLBY-DATUM\0", 14);
    // IFD0: 4 entries → 2 + 48 + 4 bytes, then its values.
    const quint32 ifd0Values = 8 + 54;
    const quint32 exifIfd = ifd0Values + quint32(copyright.size());
    const quint32 exifValues = exifIfd + 2 + 12 + 4;
    const quint32 gpsIfd = exifValues + quint32(taken.size());
    const quint32 gpsValues = gpsIfd + 2 + 24 + 4;
    u16(4);
    // An entry is a tag, a type, a count and a four-byte field. The orientation is a single 16-bit
    // number, so it sits in the field itself and a second zero half fills it up. The commas keep
    // one entry on one line and are evaluated from left to right.
    u16(0x0112), u16(3), u32(1), u16(orientation), u16(0);
    // A text longer than four bytes does not fit in the entry's field, so the field holds its
    // offset from the start of the block. The two entries below hold the offsets of directories in
    // the same way.
    u16(0x8298), u16(2), u32(quint32(copyright.size())), u32(ifd0Values);
    u16(0x8769), u16(4), u32(1), u32(exifIfd);
    u16(0x8825), u16(4), u32(1), u32(gpsIfd);
    u32(0);
    t.append(copyright);
    u16(1);
    u16(0x9003), u16(2), u32(quint32(taken.size())), u32(exifValues);
    u32(0);
    t.append(taken);
    u16(2);
    // Two bytes, the letter and its closing zero, fit into the field, so the text is stored in
    // place and filled up to four bytes. The datum below is longer and goes by offset.
    u16(0x0001), u16(2), u32(2);
    t.append("N\0\0\0", 4);
    u16(0x0012), u16(2), u32(quint32(datum.size())), u32(gpsValues);
    u32(0);
    t.append(datum);
    return t;
}

// The segment goes right behind the two-byte start marker. Its length, high byte first, counts its
// own two bytes but not the marker: 6 bytes of prefix and the 160 of exifBlock make 166, so 168 is
// written. Two bytes of length limit the payload to 65533.
QByteArray withExif(const QByteArray &jpeg, const QByteArray &tiff)
{
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xff\xe1", 2);
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xff)).append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// Most tests come through here with a token that nobody cancels, so a failure they see has a cause
// other than Stop. The default limit of 100 million pixels is exceeded by 16000×16000, which is
// 256 million.
LocalResult compress(const QByteArray &bytes, const OutputOptions &options = {}, qint64 pixelLimit = 100'000'000)
{
    const CancelToken cancelled;
    LocalRequest request;
    request.options = options;
    request.pixelLimit = pixelLimit;
    return LocalCompressor::compressBytes(bytes, request, cancelled);
}

Raster rasterOf(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    Raster raster(image.width(), image.height(), 4);
    // The copy goes row by row and by the raster's own stride, so it does not rest on how QImage
    // lays out its lines. Four channels are kept for opaque pictures too, which lets two rasters
    // be compared whatever format either picture was stored in.
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(raster.row(y), image.constScanLine(y), raster.stride());
    return raster;
}

// Looks at the alpha bytes themselves rather than at the format. A picture with an alpha channel
// that is 255 throughout counts as opaque, so an encoder may drop such a channel and codecs()
// still finds both sides alike.
bool translucent(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.constScanLine(y)[x * 4 + 3] != 255)
                return true;
        }
    }
    return false;
}

QImage decodedWithQt(const QByteArray &bytes)
{
    QImage image;
    image.loadFromData(bytes);
    return image;
}

// Width and height from an AVIF's 'ispe' property (Qt 6.4 reads no AVIF).
QSize avifSize(const QByteArray &bytes)
{
    // Behind the four letters come four bytes of version and flags, then width and height in four
    // bytes each, high byte first: hence 8 and 12, and 16 as the least that must follow. The first
    // such property in the file is taken; without one the size is invalid and matches no expected
    // size.
    const qsizetype at = bytes.indexOf("ispe");
    if (at < 0 || at + 16 > bytes.size())
        return {};
    return {int(qFromBigEndian<quint32>(bytes.constData() + at + 8)), int(qFromBigEndian<quint32>(bytes.constData() + at + 12))};
}

QSize outputSize(const LocalResult &result)
{
    if (result.mediaType == QLatin1String("image/avif"))
        return avifSize(result.bytes);
    return decodedWithQt(result.bytes).size();
}

// An EXIF block whose first directory has `entries` entries of `valueBytes` bytes each, all
// naming the same bytes after it, with a copyright and a GPS directory of the same kind:
// a small file that once took entries × valueBytes of memory to read.
QByteArray exifBomb(int entries, qsizetype valueBytes)
{
    QByteArray t("II*\0\x08\0\0\0", 8);
    auto u16 = [&](quint16 v) { t.append(char(v & 0xff)).append(char(v >> 8)); };
    auto u32 = [&](quint32 v) { for (int i = 0; i < 4; ++i) t.append(char((v >> (8 * i)) & 0xff)); };
    // Directory sizes as in exifBlock, with 32 entries for GPS. For 2000 entries the GPS directory
    // starts at 24014 and the shared bytes at 24404, so with 1 MiB of them the block is little
    // more than 1 MiB long while its main directory claims close to 2000 MiB.
    const quint32 gps = 8 + 2 + quint32(entries) * 12 + 4;
    const quint32 values = gps + 2 + 32 * 12 + 4;
    u16(quint16(std::min(entries, 65535)));
    u16(0x0112), u16(3), u32(1), u16(6), u16(0); // rotate 90°: the one entry that must be read
    u16(0x8298), u16(2), u32(quint32(valueBytes)), u32(values);
    u16(0x8825), u16(4), u32(1), u32(gps);
    // The count starts at 3 because three entries are already written. The tags run from 0x9003 to
    // 0x9fff and then start again at 0x9000, so they do not collide with the three above; with
    // 12000 entries they repeat, entry 4099 having the same tag as entry 3.
    for (int i = 3; i < entries; ++i)
        u16(quint16(0x9000 + i % 0x1000)), u16(7), u32(quint32(valueBytes)), u32(values);
    u32(0);
    u16(32);
    for (quint16 tag = 0; tag < 32; ++tag)
        u16(tag), u16(7), u32(quint32(valueBytes)), u32(values);
    u32(0);
    t.append(QByteArray(valueBytes, 'x'));
    return t;
}

// A progressive JPEG with its last scan repeated: libjpeg warns about each repeat and goes on.
QByteArray withRepeatedLastScan(const QByteArray &jpeg, int repeats)
{
    // Inside the coded data a 0xff is followed by a zero or a restart marker, so the last match is
    // the header of the last scan. The piece taken runs from there up to the end marker, which is
    // cut off and put back once after the repeats. With no repeats the file comes out as it was.
    const qsizetype last = jpeg.lastIndexOf("\xff\xda");
    const QByteArray scan = jpeg.mid(last, jpeg.size() - 2 - last);
    QByteArray out = jpeg.left(jpeg.size() - 2);
    for (int i = 0; i < repeats; ++i)
        out += scan;
    return out + "\xff\xd9";
}

// A WebP with an EXIF chunk added, and the extended header that announces it.
QByteArray withWebpExif(const QByteArray &webp, const QSize &size, const QByteArray &tiff)
{
    if (webp.mid(12, 4) == "VP8X") { // already extended (a colour profile): announce EXIF too
        // Skips the RIFF header, so the extended header's chunk comes first here: four letters,
        // four bytes of size, then the flags at index 8. Setting one bit keeps the flags already
        // there, such as the colour profile's; a second extended header would not be valid.
        QByteArray chunks = webp.mid(12);
        chunks[8] = char(chunks[8] | 0x08);
        return riff(chunks + webpChunk("EXIF", tiff));
    }
    return riff(vp8x(0x08, quint32(size.width()), quint32(size.height())) + webp.mid(12) + webpChunk("EXIF", tiff));
}

// The EXIF chunk of a PNG (eXIf) or WebP (EXIF), empty when there is none.
QByteArray exifChunkOf(const QByteArray &bytes)
{
    const bool png = bytes.startsWith("\x89PNG");
    // The two formats keep the length on opposite sides of the name. PNG has it before, high byte
    // first, with the data right after the four letters; WebP has it after, low byte first, with
    // the data 8 bytes on. Asking for at least 4 covers both a missing chunk and a name with no
    // room for a length ahead of it.
    const qsizetype at = bytes.indexOf(png ? "eXIf" : "EXIF");
    if (at < 4)
        return {};
    const quint32 length = png ? qFromBigEndian<quint32>(bytes.constData() + at - 4) : qFromLittleEndian<quint32>(bytes.constData() + at + 4);
    return bytes.mid(at + (png ? 4 : 8), qsizetype(length));
}

// What a viewer shows for a picture stored as `stored` under an EXIF orientation.
QImage oriented(const QImage &stored, int orientation)
{
    QTransform turn;
    // Orientations 5 to 8 swap width and height. For 5, the turn by 90° takes the pixel (x, y) of
    // a picture h high to (h - 1 - y, x), and the mirroring then takes it to (y, x): the picture
    // flipped over its diagonal. The order matters, since mirroring first would give orientation
    // 7.
    switch (orientation) {
    case 2: return stored.mirrored(true, false);
    case 3: return stored.transformed(turn.rotate(180));
    case 4: return stored.mirrored(false, true);
    case 5: return stored.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6: return stored.transformed(turn.rotate(90));
    case 7: return stored.transformed(QTransform().rotate(270)).mirrored(true, false);
    case 8: return stored.transformed(turn.rotate(270));
    default: return stored;
    }
}

// Runs the compressor in a child process whose memory is capped: a parse that takes more
// fails there (or the child dies) instead of taking the machine's.
LocalResult compressCapped(const QByteArray &bytes, const OutputOptions &options, qint64 memoryBytes)
{
    // The child shares no memory with the test once it runs, so the result has to come back as
    // bytes. Width, height and distance are not sent and keep their defaults in the result
    // returned; a test that needs them has to call compress instead. The child has two minutes.
    const QByteArray answer = ForkedWork::run([&] {
        const LocalResult result = compress(bytes, options);
        QByteArray out;
        QDataStream stream(&out, QIODevice::WriteOnly);
        stream << int(result.outcome) << int(result.failure) << result.detail << result.mediaType << result.bytes;
        return out;
    }, {memoryBytes, 120'000});
    LocalResult result;
    QDataStream stream(answer);
    int outcome = 0, failure = 0;
    // Reads the fields in the order in which the child wrote them, the two enums as plain
    // integers. A field added on one side has to be added on the other at the same place, or those
    // after it are misread.
    stream >> outcome >> failure >> result.detail >> result.mediaType >> result.bytes;
    result.outcome = LocalResult::Outcome(outcome);
    result.failure = LocalFailure(failure);
    return result;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls the one ending in _data
// first to fill the rows, then the test itself once a row. The rows are built even when the
// pictures are missing. Tests that count child processes rely on the ones before them having left
// none.
class TestLocalCompressor : public QObject
{
    Q_OBJECT

private slots:
    void codecs_data();
    void codecs();
    void options_data();
    void options();
    void metadata_data();
    void metadata();
    void metadataBombs_data();
    void metadataBombs();
    void orientation_data();
    void orientation();
    void scans_data();
    void scans();
    void refused_data();
    void refused();
    void leftAsIs_data();
    void leftAsIs();
    void neverLarger();
    void cancelled();
    void colourProfileKept_data();
    void colourProfileKept();
    void stopsInside_data();
    void stopsInside();
    void stopLatency();
    void stopEndsTheAvifEncoder();
    void forkedWork_data();
    void forkedWork();
    void pieceDeflate_data();
    void pieceDeflate();
    void presets_data();
    void presets();
    void avifFullChromaBeforeLossless_data();
    void avifFullChromaBeforeLossless();
    void lossless_data();
    void lossless();
    void sizeLimit_data();
    void sizeLimit();
};

void TestLocalCompressor::colourProfileKept_data()
{
    QTest::addColumn<QByteArray>("format"); // of the original
    QTest::addColumn<QString>("convert");
    // These names serve twice: as the formats Qt's writer is asked for and as part of the row's
    // name. Three formats with five conversions make 15 rows.
    const QList<QByteArray> formats{"png", "jpg", "webp"};
    for (const QByteArray &format : formats) {
        for (const QString convert : {QStringLiteral("keep"), QStringLiteral("png"), QStringLiteral("jpeg"),
                                      QStringLiteral("webp"), QStringLiteral("avif")})
            QTest::addRow("%s to %s", format.constData(), qPrintable(convert)) << format << convert;
    }
}

// A photo with a wide-gamut profile keeps it in every output: without it the same numbers
// show duller colours.
void TestLocalCompressor::colourProfileKept()
{
    QFETCH(QByteArray, format);
    QFETCH(QString, convert);
    QImage photo = decodedWithQt(picture(QStringLiteral("skimage/chelsea.png")));
    QUILLBY_REQUIRE_PICTURES(!photo.isNull());
    // Attaches the profile and leaves the pixel values alone, so the same numbers now mean other
    // colours.
    photo.setColorSpace(QColorSpace(QColorSpace::DisplayP3));
    const QByteArray original = encoded(photo, format.constData(), 95);
    // Makes sure that Qt wrote the profile into the original and reads it back. Otherwise a lost
    // profile below could be the test's own doing and not the compressor's.
    QCOMPARE(decodedWithQt(original).colorSpace(), QColorSpace(QColorSpace::DisplayP3));

    OutputOptions options;
    QString why;
    options.convert = *OutputOptions::parseConvert(convert, &why);
    const LocalResult result = compress(original, options);
    QVERIFY2(result.outcome == LocalResult::Outcome::Compressed || result.outcome == LocalResult::Outcome::KeptOriginal,
             qPrintable(result.detail));
    if (result.mediaType == QLatin1String("image/avif")) {
        // Qt 6.4 reads no AVIF: the profile is the 'colr' box of type 'prof' with its bytes.
        const QByteArray profile = QColorSpace(QColorSpace::DisplayP3).iccProfile();
        QVERIFY(result.bytes.contains("colrprof"));
        // An ICC profile starts with a header of 128 bytes, so these 64 come from what follows it.
        // Finding the box's name alone would not show that it holds this profile.
        QVERIFY(result.bytes.contains(profile.mid(128, 64)));
        return;
    }
    QCOMPARE(decodedWithQt(result.bytes).colorSpace(), QColorSpace(QColorSpace::DisplayP3));
}

void TestLocalCompressor::codecs_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("floor"); // luma SSIM; 1: the pixels themselves

    const QImage smooth = gradient(96, 64, true);
    QTest::newRow("PNG, RGBA made here") << encoded(smooth, "PNG") << "image/png" << 0.95;
    QTest::newRow("PNG, interlaced") << interlacedPng(smooth) << "image/png" << 0.95;
    QTest::newRow("PNG, grey 16-bit made here")
        << encoded(gradient(80, 40, false).convertToFormat(QImage::Format_Grayscale16), "PNG") << "image/png" << 0.95;
    QTest::newRow("PNG, photo") << picture(QStringLiteral("skimage/chelsea.png")) << "image/png" << 0.95;
    QTest::newRow("PNG, RGBA drawing") << picture(QStringLiteral("skimage/logo.png")) << "image/png" << 0.97;
    QTest::newRow("PNG, 16-bit RGB") << picture(QStringLiteral("skimage/chessboard_RGB.png")) << "image/png" << 0.97;
    QTest::newRow("PNG, palette") << picture(QStringLiteral("skimage/green_palette.png")) << "image/png" << 0.95;
    // 240 colours, a few of them translucent: a palette keeps each as it is, in order.
    QImage bars(240, 40, QImage::Format_RGBA8888);
    // A column has a single colour, and the red channel gives its number, so there are exactly 240
    // different colours, below the 256 a PNG palette can hold. The first eight columns have an
    // alpha of 100.
    for (int x = 0; x < bars.width(); ++x) {
        for (int y = 0; y < bars.height(); ++y)
            bars.setPixelColor(x, y, QColor(x, (x * 7) % 256, 255 - x, x < 8 ? 100 : 255));
    }
    QTest::newRow("PNG, few colours kept exactly") << encoded(bars, "PNG") << "image/png" << 1.0;
    QTest::newRow("PNG, 1-bit grey") << picture(QStringLiteral("skimage/checker_bilevel.png")) << "image/png" << 0.99;
    QTest::newRow("JPEG, photo") << picture(QStringLiteral("skimage/rocket.jpg")) << "image/jpeg" << 0.93;
    QTest::newRow("JPEG, made here at 95")
        << encoded(decodedWithQt(picture(QStringLiteral("skimage/coffee.png"))), "JPEG", 95) << "image/jpeg" << 0.93;
    QTest::newRow("JPEG, grey") << encoded(decodedWithQt(picture(QStringLiteral("skimage/camera.png"))), "JPEG", 95)
                                << "image/jpeg" << 0.93;
    QTest::newRow("WebP, lossy") << encoded(decodedWithQt(picture(QStringLiteral("skimage/astronaut.png"))), "WEBP", 95)
                                 << "image/webp" << 0.93;
    // Below 1, so codecs() leaves out the pixel-by-pixel comparison for this row and asks just for
    // a very high similarity.
    QTest::newRow("WebP, lossless with alpha") << encoded(smooth, "WEBP", 100) << "image/webp" << 0.999;
}

void TestLocalCompressor::codecs()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, type);
    QFETCH(double, floor);
    QUILLBY_REQUIRE_PICTURES(!input.isEmpty());

    const LocalResult result = compress(input);
    QVERIFY2(result.outcome == LocalResult::Outcome::Compressed || result.outcome == LocalResult::Outcome::KeptOriginal,
             qPrintable(result.detail));
    QCOMPARE(result.mediaType, type);
    QVERIFY2(result.bytes.size() <= input.size(), qPrintable(QStringLiteral("%1 > %2").arg(result.bytes.size()).arg(input.size())));

    const QImage before = decodedWithQt(input), after = decodedWithQt(result.bytes);
    QVERIFY(!after.isNull());
    // Has to hold before the rasters are compared further down: a failed comparison returns from
    // the test, so Ssim::compare gets two pictures of the same size.
    QCOMPARE(after.size(), before.size());
    QCOMPARE(QSize(result.width, result.height), before.size());
    QCOMPARE(translucent(after), translucent(before));
    if (floor >= 1.0) // lossless: every pixel as it was
        QCOMPARE(after.convertToFormat(QImage::Format_RGBA8888), before.convertToFormat(QImage::Format_RGBA8888));
    const double similarity = Ssim::compare(rasterOf(before), rasterOf(after));
    QVERIFY2(similarity >= floor, qPrintable(QString::number(similarity)));
}

void TestLocalCompressor::options_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("convert");
    QTest::addColumn<QString>("resize");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("alpha");

    const QByteArray logo = encoded(gradient(120, 80, true), "PNG");
    const QByteArray photo = encoded(gradient(120, 80, false), "JPEG", 95);
    QTest::newRow("PNG to WebP keeps alpha") << logo << "webp" << "off" << "image/webp" << QSize(120, 80) << true;
    QTest::newRow("PNG to AVIF") << logo << "avif" << "off" << "image/avif" << QSize(120, 80) << true;
    QTest::newRow("PNG to JPEG on the background") << logo << "jpeg" << "off" << "image/jpeg" << QSize(120, 80) << false;
    QTest::newRow("JPEG to PNG") << photo << "png" << "off" << "image/png" << QSize(120, 80) << false;
    // An empty type means that either of the two formats may win; options() then checks that it is
    // one of them.
    QTest::newRow("smallest of AVIF and WebP") << photo << "smallest" << "off" << "" << QSize(120, 80) << false;
    QTest::newRow("scale by width") << photo << "keep" << "scale:60" << "image/jpeg" << QSize(60, 40) << false;
    QTest::newRow("scale by height") << logo << "keep" << "scale:x20" << "image/png" << QSize(30, 20) << true;
    QTest::newRow("scale never enlarges") << photo << "keep" << "scale:500" << "image/jpeg" << QSize(120, 80) << false;
    // Of the two sides the wider one decides: 120 is brought to 50, and 80 × 50 / 120 = 33.3 is
    // taken as 33. The scaled rows above work the same way, 120×80 becoming 60×40 by width and
    // 30×20 by height.
    QTest::newRow("fit within") << photo << "keep" << "fit:50x50" << "image/jpeg" << QSize(50, 33) << false;
    QTest::newRow("cover crops to the box") << photo << "keep" << "cover:50x50" << "image/jpeg" << QSize(50, 50) << false;
    QTest::newRow("thumb crops to the box") << logo << "webp" << "thumb:40x60" << "image/webp" << QSize(40, 60) << true;
    // The box is wider than the picture, which is not enlarged: the width stays at 120 while the
    // height is cropped from 80 to 60.
    QTest::newRow("cover larger than the picture") << photo << "keep" << "cover:200x60" << "image/jpeg" << QSize(120, 60)
                                                   << false;
}

void TestLocalCompressor::options()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, convert);
    QFETCH(QString, resize);
    QFETCH(QString, type);
    QFETCH(QSize, size);
    QFETCH(bool, alpha);

    OutputOptions options;
    QString error;
    options.convert = *OutputOptions::parseConvert(convert, &error);
    QVERIFY(options.parseResize(resize, &error));
    const LocalResult result = compress(input, options);
    // Stricter than in codecs(): keeping the original would not do here, not even for the row
    // whose scale leaves the size as it is.
    QCOMPARE(result.outcome, LocalResult::Outcome::Compressed);
    if (type.isEmpty())
        QVERIFY(result.mediaType == QLatin1String("image/avif") || result.mediaType == QLatin1String("image/webp"));
    else
        QCOMPARE(result.mediaType, type);
    QCOMPARE(outputSize(result), size);
    QCOMPARE(QSize(result.width, result.height), size);
    if (result.mediaType != QLatin1String("image/avif"))
        QCOMPARE(decodedWithQt(result.bytes).hasAlphaChannel(), alpha);
    // The pixel at x = 119 of the top row has an alpha of 0 in the gradient, so what shows there
    // is the background alone. The bound of 200 leaves room for JPEG's losses and is still far
    // from black.
    if (convert == QLatin1String("jpeg")) {
        // Transparent pixels land on the white background, not on black.
        const QColor corner = decodedWithQt(result.bytes).pixelColor(119, 0);
        QVERIFY2(corner.lightness() > 200, qPrintable(corner.name()));
    }
}

void TestLocalCompressor::metadata_data()
{
    QTest::addColumn<QString>("preserve");
    QTest::addColumn<QString>("convert");
    QTest::addColumn<bool>("copyright");
    QTest::addColumn<bool>("creation");
    QTest::addColumn<bool>("location");
    QTest::addColumn<QSize>("stored"); // as the pixels are stored, before any orientation

    QTest::newRow("dropped by default, orientation kept") << "" << "keep" << false << false << false << QSize(120, 80);
    QTest::newRow("copyright") << "copyright" << "keep" << true << false << false << QSize(120, 80);
    QTest::newRow("creation") << "creation" << "keep" << false << true << false << QSize(120, 80);
    QTest::newRow("location only when asked") << "location" << "keep" << false << false << true << QSize(120, 80);
    QTest::newRow("all three") << "copyright,creation,location" << "keep" << true << true << true << QSize(120, 80);
    QTest::newRow("to WebP: turned upright") << "copyright" << "webp" << true << false << false << QSize(80, 120);
    QTest::newRow("to PNG: turned upright") << "" << "png" << false << false << false << QSize(80, 120);
}

void TestLocalCompressor::metadata()
{
    QFETCH(QString, preserve);
    QFETCH(QString, convert);
    QFETCH(bool, copyright);
    QFETCH(bool, creation);
    QFETCH(bool, location);
    QFETCH(QSize, stored);

    // Orientation 6: stored 120×80, shown 80×120.
    const QByteArray input = withExif(encoded(gradient(120, 80, false), "JPEG", 95), exifBlock(6));
    OutputOptions options;
    QString error;
    QVERIFY(options.parsePreserve(preserve, &error));
    options.convert = *OutputOptions::parseConvert(convert, &error);
    const LocalResult result = compress(input, options);
    QCOMPARE(result.outcome, LocalResult::Outcome::Compressed);

    // The texts stand uncompressed in an EXIF block, so a plain search of the file finds them.
    // Comparing with the expected flag works both ways: what was asked for must be there, and what
    // was not must be gone, the position above all.
    QCOMPARE(result.bytes.contains("Test Owner 2021"), copyright);
    QCOMPARE(result.bytes.contains("2021:05:06 07:08:09"), creation);
    QCOMPARE(result.bytes.contains("QUILLBY-DATUM"), location);

    // Whatever the stored size, it shows upright: either the tag is kept or the pixels turned.
    QBuffer buffer;
    buffer.setData(result.bytes);
    QImageReader reader(&buffer);
    // Asks for the size as stored first, then lets the same reader apply the orientation tag. For
    // the rows kept as JPEG the two sizes differ, 120×80 and 80×120; for the converted ones the
    // pixels are already turned and both are 80×120.
    reader.setAutoTransform(false);
    QCOMPARE(reader.size(), stored);
    reader.setAutoTransform(true);
    QCOMPARE(reader.read().size(), QSize(80, 120));
}

void TestLocalCompressor::metadataBombs_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("preserve");

    QImage dot(1, 1, QImage::Format_RGB888);
    dot.fill(QColor(30, 90, 150));
    const QByteArray png = encoded(dot, "PNG");
    const QByteArray webp = encoded(dot, "WEBP", 100);
    const QString all = QStringLiteral("copyright,creation,location");
    // Copying the bytes once for each entry would take about 2000 MiB, nearly eight times the 256
    // MiB the child gets. The next row has many more entries with fewer bytes each, over 5000 MiB
    // in all, so that neither a bound on the count nor one on the size of a value is enough by
    // itself.
    QTest::newRow("PNG eXIf, 2000 entries naming the same 1 MB")
        << withChunkAfterHeader(png, pngChunk("eXIf", exifBomb(2000, 1 << 20))) << all;
    QTest::newRow("PNG eXIf, 12000 entries naming the same 450 KB")
        << withChunkAfterHeader(png, pngChunk("eXIf", exifBomb(12000, 450 << 10))) << all;
    // With nothing to preserve the block still has to be read, since the orientation inside it
    // decides how the picture is turned.
    QTest::newRow("PNG eXIf, nothing asked for") << withChunkAfterHeader(png, pngChunk("eXIf", exifBomb(2000, 1 << 20))) << "";
    QTest::newRow("WebP EXIF, 2000 entries naming the same 1 MB") << withWebpExif(webp, dot.size(), exifBomb(2000, 1 << 20)) << all;

    // Text chunks that each inflate to libpng's most (8 MB), a thousand of them.
    const QByteArray eightMegabytes = qCompress(QByteArray(8'000'000, ' '), 9).mid(4);
    // A zTXt chunk is a keyword, a zero that ends it, a byte for the compression method (zero too)
    // and a zlib stream: hence the two zeros. A thousand of them would inflate to 8 GB in all. One
    // keyword is that of a text to preserve and the other is not, so both ways through the reader
    // are tried.
    for (const char *keyword : {"Comment", "Copyright"}) {
        QByteArray texts;
        for (int i = 0; i < 1000; ++i)
            texts += pngChunk("zTXt", QByteArray(keyword) + QByteArray(2, '\0') + eightMegabytes);
        QTest::addRow("PNG, 1000 zTXt \"%s\" of 8 MB", keyword) << withChunkAfterHeader(png, texts) << all;
    }
}

// Metadata is read within a budget whatever it claims: the compressor, capped at 256 MiB of
// memory in a child process, makes the 1×1 picture and keeps what the budget allows.
void TestLocalCompressor::metadataBombs()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, preserve);
    // The codec libraries are loaded here, not in the child.
    QVERIFY(compress(encoded(gradient(8, 8, true), "PNG")).outcome != LocalResult::Outcome::Failed);
    QVERIFY(compress(encoded(gradient(8, 8, false), "WEBP", 90)).outcome != LocalResult::Outcome::Failed);

    OutputOptions options;
    QString error;
    QVERIFY(options.parsePreserve(preserve, &error));
    const LocalResult result = compressCapped(input, options, qint64(256) << 20);
    QVERIFY2(result.outcome == LocalResult::Outcome::Compressed, qPrintable(result.detail));
    QCOMPARE(decodedWithQt(result.bytes).size(), QSize(1, 1)); // rotating a dot changes nothing
    // The dot itself takes a few bytes, so the 4096 are ample room for it and its container. The
    // output must not grow with what the metadata claimed.
    QVERIFY2(result.bytes.size() < ExifSubset::MaxBytes + 4096, qPrintable(QString::number(result.bytes.size())));
    // The orientation was read and applied, so the output carries none.
    QCOMPARE(ExifSubset::orientation(exifChunkOf(result.bytes)), 1);
}

void TestLocalCompressor::orientation_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<bool>("prefixed"); // "Exif\0\0" before the TIFF structure, as some writers put it
    for (const QByteArray format : {QByteArray("png"), QByteArray("webp")}) {
        // One half turn, one mirrored turn and both quarter turns. With the row behind a prefix
        // that makes five rows a format, ten in all.
        for (int orientation : {3, 5, 6, 8})
            QTest::addRow("%s, orientation %d", format.constData(), orientation) << format << orientation << false;
        QTest::addRow("%s, orientation 6 behind a prefix", format.constData()) << format << 6 << true;
    }
}

// A PNG's eXIf and a WebP's EXIF turn the picture as a JPEG's does: the output shows what the
// original shows, upright, with no tag left to turn it again.
void TestLocalCompressor::orientation()
{
    QFETCH(QByteArray, format);
    QFETCH(int, orientation);
    QFETCH(bool, prefixed);
    const QImage photo = decodedWithQt(picture(QStringLiteral("skimage/chelsea.png"))).convertToFormat(QImage::Format_RGB888);
    QUILLBY_REQUIRE_PICTURES(!photo.isNull());
    const QByteArray tiff = (prefixed ? QByteArray("Exif\0\0", 6) : QByteArray()) + exifBlock(quint16(orientation));
    const QByteArray input = format == "png" ? withChunkAfterHeader(encoded(photo, "PNG"), pngChunk("eXIf", tiff))
                                             : withWebpExif(encoded(photo, "WEBP", 95), photo.size(), tiff);

    const LocalResult result = compress(input);
    QVERIFY2(result.outcome == LocalResult::Outcome::Compressed, qPrintable(result.detail));
    const QImage expected = oriented(photo, orientation);
    const QImage after = decodedWithQt(result.bytes);
    // The size alone tells a quarter turn from none but not one direction from the other, and a
    // half turn leaves it unchanged. The similarity below settles those cases; its bound leaves
    // room for the losses of a WebP encoded at 95 and then compressed again.
    QCOMPARE(after.size(), expected.size());
    QCOMPARE(QSize(result.width, result.height), expected.size());
    const double similarity = Ssim::compare(rasterOf(expected), rasterOf(after));
    QVERIFY2(similarity > 0.9, qPrintable(QString::number(similarity)));
    QCOMPARE(ExifSubset::orientation(exifChunkOf(result.bytes)), 1);
}

void TestLocalCompressor::scans_data()
{
    QTest::addColumn<int>("repeats");
    QTest::addColumn<bool>("refused");
    QTest::newRow("ten scans, as libjpeg writes") << 0 << false;
    // Added to libjpeg's ten, 390 repeats make 400 scans and stay under the limit of 500, while
    // the 600 of the next row make 610 and go over it.
    QTest::newRow("four hundred scans") << 390 << false;
    QTest::newRow("more than five hundred scans") << 600 << true;
}

// A progressive JPEG with more scans than any encoder writes is refused with the reason,
// before its scans are decoded one pass each.
void TestLocalCompressor::scans()
{
    QFETCH(int, repeats);
    QFETCH(bool, refused);
    const QImage photo = decodedWithQt(picture(QStringLiteral("skimage/chelsea.png")));
    QUILLBY_REQUIRE_PICTURES(!photo.isNull());
    QByteArray progressive;
    QBuffer buffer(&progressive);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "JPEG");
    writer.setProgressiveScanWrite(true); // libjpeg's own script: ten scans
    writer.setQuality(90);
    QVERIFY(writer.write(photo.copy(0, 0, 96, 64)));
    // 0xffc2 opens a progressive frame. Were the writer to ignore the setting, the file would have
    // a single scan and the counts in the rows would not hold.
    QVERIFY(progressive.contains("\xff\xc2"));
    const LocalResult result = compress(withRepeatedLastScan(progressive, repeats));
    if (refused) {
        QCOMPARE(result.outcome, LocalResult::Outcome::Failed);
        QCOMPARE(result.failure, LocalFailure::Unsupported);
        QVERIFY2(result.detail.contains(QLatin1String("500 scans")), qPrintable(result.detail));
    } else {
        QVERIFY2(result.outcome != LocalResult::Outcome::Failed, qPrintable(result.detail));
    }
}

void TestLocalCompressor::refused_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<LocalFailure>("failure");

    const QByteArray png = encoded(gradient(64, 64, true), "PNG");
    const QByteArray jpeg = encoded(gradient(64, 64, false), "JPEG", 90);
    const QByteArray webp = encoded(gradient(64, 64, false), "WEBP", 90);
    const qint64 standard = 100'000'000;
    QTest::newRow("lossless WebP announcing 16000×16000") << riff(vp8l(16000, 16000)) << standard << LocalFailure::TooLarge;
    // The product is 2.5 thousand million, more than a signed 32-bit number holds, so this row
    // also fails if the pixels are counted in 32 bits and wrap around.
    QTest::newRow("PNG announcing 50000×50000") << pngBomb(50000, 50000) << standard << LocalFailure::TooLarge;
    QTest::newRow("JPEG announcing 50000×50000") << jpegBomb(jpeg, 50000, 50000) << standard << LocalFailure::TooLarge;
    QTest::newRow("WebP announcing 16000×16000")
        << riff(vp8x(0, 16000, 16000) + vp8l(16000, 16000)) << standard << LocalFailure::TooLarge;
    // The picture has 64 × 64 = 4096 pixels and the limit is 4032, one row less: an ordinary,
    // intact file is refused just for its size.
    QTest::newRow("above a lower limit") << png << qint64(64 * 63) << LocalFailure::TooLarge;
    QTest::newRow("PNG cut short") << png.left(png.size() / 2) << standard << LocalFailure::Truncated;
    // 20 bytes are the signature, the length and name of IHDR and its width; the height is already
    // missing.
    QTest::newRow("PNG cut in its header") << png.left(20) << standard << LocalFailure::Truncated;
    QTest::newRow("JPEG cut short") << jpeg.left(jpeg.size() * 2 / 3) << standard << LocalFailure::Truncated;
    QTest::newRow("WebP cut short") << webp.left(webp.size() / 2) << standard << LocalFailure::Truncated;
    QByteArray damagedPng = png;
    // Counted from the chunk's name, 20 bytes on is the 17th byte of its data. Inverting it
    // changes neither the length of the file nor the chunk's, so the damage shows in the checksum
    // or the stream and must not be reported as a file cut short.
    damagedPng[png.indexOf("IDAT") + 20] = char(~damagedPng[png.indexOf("IDAT") + 20]);
    QTest::newRow("PNG with damaged data") << damagedPng << standard << LocalFailure::Corrupt;
    QByteArray damagedJpeg = jpeg;
    // A segment's length counts its own two bytes, so 1 is impossible. The four bytes replace four
    // others and the file keeps its length. The explicit length is needed because the text
    // contains a zero byte.
    damagedJpeg.replace(jpeg.indexOf("\xff\xc4"), 4, QByteArray("\xff\xc4\x00\x01", 4)); // a table of length 1
    QTest::newRow("JPEG with a broken table") << damagedJpeg << standard << LocalFailure::Corrupt;
    QTest::newRow("not a picture") << QByteArray("GIF89a and nothing") << standard << LocalFailure::Unsupported;
    QTest::newRow("empty") << QByteArray() << standard << LocalFailure::Unsupported;
}

void TestLocalCompressor::refused()
{
    QFETCH(QByteArray, input);
    QFETCH(qint64, limit);
    QFETCH(LocalFailure, failure);

    const LocalResult result = compress(input, {}, limit);
    QCOMPARE(result.outcome, LocalResult::Outcome::Failed);
    QCOMPARE(result.failure, failure);
    // The one input excused from giving a reason is the empty one; every other row has to say why
    // it was refused.
    if (failure != LocalFailure::Unsupported || !input.isEmpty())
        QVERIFY(!result.detail.isEmpty());
    QVERIFY(result.bytes.isEmpty());
}

void TestLocalCompressor::leftAsIs_data()
{
    QTest::addColumn<QByteArray>("input");

    QByteArray actl(8, '\0');
    // The chunk's first number is that of its frames, the second how often they play, left at
    // zero. The file has one picture and no further frames: announcing the animation must be
    // enough to have it left alone.
    qToBigEndian<quint32>(2, actl.data());
    QTest::newRow("animated PNG") << withChunkAfterHeader(encoded(gradient(32, 32, true), "PNG"), pngChunk("acTL", actl));
    QTest::newRow("animated WebP") << riff(vp8x(0x02, 32, 32) + webpChunk("ANIM", QByteArray(6, '\0')));
}

void TestLocalCompressor::leftAsIs()
{
    QFETCH(QByteArray, input);
    const LocalResult result = compress(input);
    QCOMPARE(result.outcome, LocalResult::Outcome::LeftAsIs);
    QCOMPARE(result.bytes, input);
    QVERIFY(!result.detail.isEmpty());
}

void TestLocalCompressor::neverLarger()
{
    // A 2×2 PNG: nothing we write is smaller than what is there.
    QImage tiny(2, 2, QImage::Format_RGB888);
    tiny.fill(Qt::red);
    const QByteArray input = encoded(tiny, "PNG");
    // The first pass may still find something to save in Qt's PNG. Its output then serves as the
    // input of the second, which can gain nothing more and has to hand back the very same bytes.
    const LocalResult first = compress(input);
    const QByteArray smallest = first.bytes;
    const LocalResult again = compress(smallest);
    QCOMPARE(again.outcome, LocalResult::Outcome::KeptOriginal);
    QCOMPARE(again.bytes, smallest);

    // A photo already at low quality: a re-encode at the search's lowest quality would be
    // larger, so its coefficients are rewritten as they are, progressive with optimized tables:
    // smaller, and every pixel as it was.
    const QImage photo = decodedWithQt(picture(QStringLiteral("skimage/chelsea.png")));
    QUILLBY_REQUIRE_PICTURES(!photo.isNull());
    const QByteArray rough = encoded(photo, "JPEG", 30);
    const LocalResult jpeg = compress(rough);
    QCOMPARE(jpeg.outcome, LocalResult::Outcome::Compressed);
    QCOMPARE(jpeg.mediaType, QStringLiteral("image/jpeg"));
    QVERIFY2(jpeg.bytes.size() < rough.size(), qPrintable(QStringLiteral("%1 of %2").arg(jpeg.bytes.size()).arg(rough.size())));
    QVERIFY(!rough.contains("\xff\xc2")); // baseline in, progressive out (a marker: the data stuffs 0xff)
    QVERIFY(jpeg.bytes.contains("\xff\xc2"));
    QCOMPARE(decodedWithQt(jpeg.bytes).convertToFormat(QImage::Format_RGB888),
             decodedWithQt(rough).convertToFormat(QImage::Format_RGB888));
}

void TestLocalCompressor::cancelled()
{
    CancelToken cancelled;
    cancelled.cancel();
    LocalRequest request;
    QTemporaryDir dir;
    request.inputPath = dir.filePath(QStringLiteral("photo.jpg"));
    QFile file(request.inputPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(encoded(gradient(64, 64, false), "JPEG", 95));
    file.close();
    // The file exists and is a valid photo, so the token is the one reason left for this call to
    // fail. The next case takes a fresh token, as otherwise the missing file and the cancelled
    // token could not be told apart.
    const LocalResult result = LocalCompressor::compress(request, cancelled);
    QCOMPARE(result.outcome, LocalResult::Outcome::Failed);
    QCOMPARE(result.failure, LocalFailure::Cancelled);

    request.inputPath = dir.filePath(QStringLiteral("missing.png"));
    const CancelToken going;
    QCOMPARE(LocalCompressor::compress(request, going).failure, LocalFailure::Unreadable);

    // Stopped while it works: a 4K wallpaper takes seconds; the stop comes after 50 ms.
    const QByteArray wallpaper = picture(QStringLiteral("backgrounds/licorice-d.webp"));
    QUILLBY_REQUIRE_PICTURES(!wallpaper.isEmpty());
    CancelToken stop;
    LocalResult stopped;
    // The worker writes stopped by reference and this thread reads it after join, so they do not
    // touch it at once. The token is the one thing both use while the worker runs.
    std::thread worker([&] {
        LocalRequest working;
        stopped = LocalCompressor::compressBytes(wallpaper, working, stop);
    });
    QThread::msleep(50);
    stop.cancel();
    worker.join();
    QCOMPARE(stopped.outcome, LocalResult::Outcome::Failed);
    QCOMPARE(stopped.failure, LocalFailure::Cancelled);
}

// The long steps that see Stop from inside: with the token already cancelled, each gives up at its
// first check instead of running to the end.
enum class Step { PngDecode, JpegDecode, JpegRewrite, Deflate };

void TestLocalCompressor::stopsInside_data()
{
    QTest::addColumn<Step>("step");
    QTest::addColumn<QByteArray>("input");
    const QByteArray astronaut = picture(QStringLiteral("skimage/astronaut.png"));
    const QByteArray hubble = picture(QStringLiteral("skimage/hubble_deep_field.jpg"));
    QTest::newRow("PNG decoder") << Step::PngDecode << astronaut;
    QTest::newRow("PNG decoder, interlaced") << Step::PngDecode << interlacedPng(decodedWithQt(astronaut));
    QTest::newRow("JPEG decoder, baseline") << Step::JpegDecode << hubble;
    // JpegEncoder writes progressive files, which makes its output the input here. The check for
    // an empty picture keeps a null image from reaching the encoder when the pictures are missing.
    QTest::newRow("JPEG decoder, progressive")
        << Step::JpegDecode << (astronaut.isEmpty() ? QByteArray() : JpegEncoder::encode(rasterOf(decodedWithQt(astronaut)), 90, false));
    QTest::newRow("JPEG lossless rewrite") << Step::JpegRewrite << hubble;
    QTest::newRow("deflate of more than one piece") << Step::Deflate << astronaut;
}

void TestLocalCompressor::stopsInside()
{
    QFETCH(Step, step);
    QFETCH(QByteArray, input);
    QUILLBY_REQUIRE_PICTURES(!input.isEmpty());
    // Read before the scope below begins, so that the cancelled token meets the step under test
    // and not the reading of the header.
    const ImageHeader header = ImageHeader::read(input, 100'000'000);
    CancelToken stopped;
    stopped.cancel();
    // The decoders and the deflater are given no token as an argument; the scope is how they come
    // to see it. It must be in place before the step starts and last until it ends.
    const CancelScope scope(stopped);
    try {
        switch (step) {
        case Step::PngDecode:
            PngDecoder::decode(input, header);
            break;
        case Step::JpegDecode:
            JpegDecoder::decode(input, header);
            break;
        case Step::JpegRewrite:
            JpegTranscoder::transcode(input, {}, {});
            break;
        case Step::Deflate:
            // Pieces of a quarter of the input make four, or five when the length does not divide
            // evenly, so there is more than one piece at which the work can notice the stop.
            PieceDeflater::compress(reinterpret_cast<const uint8_t *>(input.constData()), std::size_t(input.size()), 12,
                                    std::size_t(input.size() / 4));
            break;
        }
    } catch (const LocalError &error) {
        QCOMPARE(error.kind(), LocalFailure::Cancelled);
        return;
    }
    QFAIL("ran to the end although stopped");
}

void TestLocalCompressor::stopLatency()
{
    // A wallpaper as a PNG, as a JPEG and converted to AVIF, stopped at a tenth, three,
    // five and seven tenths of the time its whole compression takes on this machine (in its
    // decoding, its search, its encoding): each stop returns, with nothing written, within
    // half that time (50 ms at least), which a step that does not see Stop would miss at the
    // earlier moments. Half, not less: on a machine loaded several times over, one stop took a
    // third of the whole.
    // Every figure is printed.
    const QImage whole4k = decodedWithQt(picture(QStringLiteral("backgrounds/truchet-d.webp")));
    QUILLBY_REQUIRE_PICTURES(!whole4k.isNull());
    // The PNG and the AVIF a quarter of it: each step still takes long enough to be stopped
    // inside, and the test stays within its time on two cores.
    const QImage quarter = whole4k.copy(0, 0, 2048, 2048);
    struct Input
    {
        const char *name;
        QImage picture;
        QByteArray bytes;
        const char *convert;
    };
    const Input inputs[] = {{"PNG", quarter, encoded(quarter, "PNG", 90), "keep"},
                            {"JPEG", whole4k, encoded(whole4k, "JPEG", 95), "keep"},
                            {"PNG to AVIF", quarter, encoded(quarter, "PNG", 90), "avif"}};
    for (const auto &[name, wallpaper, input, convert] : inputs) {
        LocalRequest request;
        QString why;
        request.options.convert = *OutputOptions::parseConvert(QString::fromLatin1(convert), &why);
        QElapsedTimer whole;
        whole.start();
        QVERIFY(compress(input, request.options).outcome != LocalResult::Outcome::Failed);
        const qint64 wholeMs = whole.elapsed();
        // Suppose the whole takes 4000 ms: the stops come at 400, 1200, 2000 and 2800 ms, and the
        // bound is 2000 ms. A step deaf to Stop would return 3600 ms after the first one and fail,
        // but 1200 ms after the last one and pass, which is why the early moments count. For very
        // quick runs the 50 ms keep the scheduler's delays from failing the test.
        const qint64 boundMs = std::max<qint64>(wholeMs / 2, 50);
        for (int tenths : {1, 3, 5, 7}) {
            const int after = int(wholeMs * tenths / 10);
            CancelToken stop;
            LocalResult result;
            std::thread worker([&] { result = LocalCompressor::compressBytes(input, request, stop); });
            QThread::msleep(after);
            // Started before the cancel and read after the join, so the time includes the thread's
            // own end as well as the work still done.
            QElapsedTimer timer;
            timer.start();
            stop.cancel();
            worker.join();
            const qint64 tookMs = timer.elapsed();
            qInfo("%s %d×%d, stopped after %d ms of %lld: returned in %lld ms (bound %lld ms)", name, wallpaper.width(),
                  wallpaper.height(), after, wholeMs, tookMs, boundMs);
            // The time of one run is just an estimate for the next, so a late stop can find the
            // work complete. That is no error, and there is no latency to judge.
            if (result.outcome != LocalResult::Outcome::Failed) // finished before the stop came
                continue;
            QCOMPARE(result.failure, LocalFailure::Cancelled);
            QVERIFY(result.bytes.isEmpty());
            QVERIFY2(tookMs <= boundMs, qPrintable(QStringLiteral("%1: %2 ms after the stop").arg(QLatin1String(name)).arg(tookMs)));
        }
    }
}

// The children of every thread of this process.
QStringList childProcesses()
{
    // Linux lists under each thread the children which that thread started. The encoder is forked
    // from a worker thread, so looking at the main thread alone would miss it. A thread that ends
    // meanwhile has no file to open and is passed over.
    QStringList children;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task + QStringLiteral("/children")));
        if (file.open(QIODevice::ReadOnly))
            children += QString::fromLatin1(file.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return children;
}

void TestLocalCompressor::stopEndsTheAvifEncoder()
{
    // The AVIF encoder cannot be stopped from inside, so it runs in a child process: Stop
    // ends that process and leaves none behind.
    const QImage wallpaper = decodedWithQt(picture(QStringLiteral("backgrounds/truchet-d.webp")));
    QUILLBY_REQUIRE_PICTURES(!wallpaper.isNull());
    // Without this list childProcesses() would return nothing at any time, and the test could not
    // tell a missing child from a kernel that does not show it.
    if (!QFile::exists(QStringLiteral("/proc/self/task/%1/children").arg(gettid())))
        QSKIP("this kernel does not list a process's children");
    const Raster raster = rasterOf(wallpaper);
    QVERIFY(childProcesses().isEmpty());
    CancelToken stop;
    std::optional<LocalFailure> failure;
    std::thread worker([&] {
        // Set up on the worker, the thread that calls the encoder, and inside the lambda, so that
        // it lasts exactly as long as the encoding.
        const CancelScope scope(stop);
        try {
            AvifEncoder::encode(raster, {});
        } catch (const LocalError &error) {
            failure = error.kind();
        }
    });
    // Waits until the child is really there, so that the stop meets a running encoder. It looks
    // every 5 ms and gives up after 20 s, so a missing child ends in a failed check and not in an
    // endless loop.
    QDeadlineTimer patience(20'000);
    while (childProcesses().isEmpty() && !patience.hasExpired())
        QThread::msleep(5);
    // Noted now because the stop makes the child disappear, but checked after the join: a failed
    // check returns from the test at once, and a std::thread destroyed while still joinable ends
    // the whole program.
    const bool ranInAChild = !childProcesses().isEmpty();
    stop.cancel();
    worker.join();
    QVERIFY2(ranInAChild, "the encoder never ran in a process of its own");
    // Fails too when the encoder returned normally or was not stopped, since failure is then still
    // empty.
    QCOMPARE(failure, std::optional(LocalFailure::Cancelled));
    QVERIFY(childProcesses().isEmpty());
    // A child that has ended stays in the process table until its parent waits for it. With no
    // child left, running or ended, waitpid returns -1 and sets ECHILD; a 0 would mean one still
    // running, and a process number one that had not been waited for.
    errno = 0;
    QCOMPARE(::waitpid(-1, nullptr, WNOHANG), pid_t(-1)); // nothing left to reap either
    QCOMPARE(errno, ECHILD);
}

// The ways a child can end. The first two hand back bytes; the other four must all arrive in the
// parent as a LocalError of the same kind, told apart by their text.
enum class ChildEnd { Bytes, ManyBytes, Refusal, Crash, Greedy, Stuck };

void TestLocalCompressor::forkedWork_data()
{
    QTest::addColumn<ChildEnd>("end");
    QTest::newRow("a few bytes") << ChildEnd::Bytes;
    QTest::newRow("more than a pipe holds") << ChildEnd::ManyBytes;
    QTest::newRow("a codec's refusal") << ChildEnd::Refusal;
    QTest::newRow("a crash") << ChildEnd::Crash;
    QTest::newRow("more memory than it may take") << ChildEnd::Greedy;
    QTest::newRow("past its deadline") << ChildEnd::Stuck;
}

void TestLocalCompressor::forkedWork()
{
    QFETCH(ChildEnd, end);
    // Far more than the 64 KiB a pipe holds on Linux by default. The child blocks while the pipe
    // is full, so the parent has to read as it writes; waiting for the child's end first would
    // hang both.
    QByteArray many(8 * 1024 * 1024, Qt::Uninitialized);
    // The second term shifts the pattern from one block of 4096 bytes to the next: byte 0 is 0,
    // while byte 4096 is 1, as 4096 × 7 is a multiple of 256. Blocks lost or swapped on the way
    // therefore show in the comparison.
    for (qsizetype i = 0; i < many.size(); ++i)
        many[i] = char(i * 7 + i / 4096);
    const auto work = [&]() -> QByteArray {
        switch (end) {
        case ChildEnd::Bytes:
            return QByteArrayLiteral("made in the child");
        case ChildEnd::ManyBytes:
            return many;
        case ChildEnd::Refusal:
            // Thrown in the child, where no handler of this test can catch it. Its kind and text
            // have to be carried over and thrown again in the parent.
            throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libavif: refused"));
        case ChildEnd::Crash:
            ::raise(SIGKILL); // as the kernel ends a process out of memory
            break;
        case ChildEnd::Greedy: {
            // 1 GiB against the 64 MiB allowed. The memory is also written to, so the case does
            // not depend on whether the limit strikes when memory is reserved or when it is first
            // used.
            std::vector<char> taken(std::size_t(1) << 30);
            std::memset(taken.data(), 1, taken.size());
            return QByteArray(taken.data(), 16);
        }
        case ChildEnd::Stuck:
            ::sleep(60);
            break;
        }
        // Reached just when the crash or the sleep did not end the child. The empty bytes then
        // arrive as a success and fail the check in the try block below.
        return {};
    };
    const CancelToken going;
    const CancelScope scope(going);
    const std::map<ChildEnd, QString> reasons{
        {ChildEnd::Refusal, QStringLiteral("libavif: refused")},
        {ChildEnd::Crash, QStringLiteral("the encoder's process ended by signal %1").arg(SIGKILL)},
        {ChildEnd::Greedy, QStringLiteral("the encoder needed more than the 64 MiB it was given")},
        {ChildEnd::Stuck, QStringLiteral("the encoder took longer than 2 s")}};
    try {
        const QByteArray bytes = ForkedWork::run(work, {qint64(64) << 20, 2000});
        QVERIFY(end == ChildEnd::Bytes || end == ChildEnd::ManyBytes);
        QCOMPARE(bytes, end == ChildEnd::Bytes ? QByteArrayLiteral("made in the child") : many);
    } catch (const LocalError &error) {
        // The two ends that return bytes have no entry, so an error from either of them fails here
        // instead of at the lookup below.
        QVERIFY(reasons.count(end));
        QCOMPARE(error.kind(), LocalFailure::EncodeFailed);
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer reports a refused allocation and ends the process rather than throw.
        if (end == ChildEnd::Greedy && error.detail().startsWith(QLatin1String("the encoder's process ended")))
            return;
#endif
        QCOMPARE(error.detail(), reasons.at(end));
    }
    QVERIFY(childProcesses().isEmpty());
}

void TestLocalCompressor::pieceDeflate_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("piece");
    const QImage astronaut = decodedWithQt(picture(QStringLiteral("skimage/astronaut.png"))).convertToFormat(QImage::Format_RGB888);
    // Given a pointer and a length, QByteArray makes a copy. That is needed because the image is
    // gone when this function returns, while the rows are used later.
    const QByteArray pixels = astronaut.isNull() ? QByteArray()
                                                 : QByteArray(reinterpret_cast<const char *>(astronaut.constBits()),
                                                              qsizetype(astronaut.sizeInBytes()));
    QTest::newRow("a photo's pixels, one piece") << pixels << int(pixels.size());
    QTest::newRow("a photo's pixels, many pieces") << pixels << 48 * 1024;
    // An odd length fits neither the pixels' rows nor a power of two, so the pieces begin at
    // places with no regular pattern.
    QTest::newRow("a photo's pixels, pieces of odd length") << pixels << 10007;
    // A JPEG's bytes barely compress: libdeflate stores them, in blocks that must fall on
    // byte boundaries wherever a piece begins.
    QTest::newRow("stored blocks") << picture(QStringLiteral("skimage/retina.jpg")) << 40000;
}

void TestLocalCompressor::pieceDeflate()
{
    QFETCH(QByteArray, data);
    QFETCH(int, piece);
    QUILLBY_REQUIRE_PICTURES(!data.isEmpty());
    const QByteArray stream =
        PieceDeflater::compress(reinterpret_cast<const uint8_t *>(data.constData()), std::size_t(data.size()), 12, std::size_t(piece));
    // One byte more than expected gives a stream that inflates to one byte too many room to do so.
    // zlib sets length to what it really wrote, and the comparison after the truncation then
    // fails. uncompress also verifies the checksum over the whole data, which must have been put
    // together rightly from the pieces.
    QByteArray back(data.size() + 1, '\0');
    uLongf length = uLongf(back.size());
    QCOMPARE(uncompress(reinterpret_cast<Bytef *>(back.data()), &length, reinterpret_cast<const Bytef *>(stream.constData()),
                        uLong(stream.size())),
             Z_OK);
    back.truncate(qsizetype(length));
    QVERIFY(back == data);
}

// The class is declared in full above, so the main function can stand here although the bodies of
// the later tests follow; they belong to the same class and run with the rest.
QTEST_GUILESS_MAIN(TestLocalCompressor)
Q_DECLARE_METATYPE(OutputOptions::Convert)
Q_DECLARE_METATYPE(Quality)

namespace {

// A size of 0 stands for no limit: the tests of quality leave it at that, and sizeLimit() makes
// its unlimited output that way before it works out a limit from it.
OutputOptions withQuality(Quality quality, OutputOptions::Convert convert = OutputOptions::Convert::Keep,
                          qint64 maxSize = 0)
{
    OutputOptions options;
    options.quality = quality;
    options.convert = convert;
    options.maxSize = maxSize;
    return options;
}

// The output's pixels, read back with Qt's plugins (AVIF, which Qt 6.4 does not read, with
// libavif), opaque or not as the original.
Raster outputRaster(const LocalResult &result, const QImage &original)
{
    // Both ways give four channels, as rasterOf does for the original, so the two rasters can be
    // compared byte by byte in lossless() and by the measure elsewhere.
    if (result.mediaType == QLatin1String("image/avif"))
        return AvifEncoder::decode(result.bytes, 4);
    Q_UNUSED(original);
    return rasterOf(decodedWithQt(result.bytes));
}

// A 384×256 crop of a real picture: the codecs' work stays quick and the sample is the
// picture itself, so the engine's measure and the test's are of the same pixels.
QByteArray croppedPng(const QString &relative, QPoint at)
{
    const QImage whole = decodedWithQt(picture(relative));
    return whole.isNull() ? QByteArray() : encoded(whole.copy(QRect(at, QSize(384, 256))), "PNG");
}

// Encoding at 95 already changes the crop. The tests decode these bytes again to get their
// original, so that loss is not counted against the compressor.
QByteArray croppedJpeg(const QString &relative, QPoint at)
{
    const QImage whole = decodedWithQt(picture(relative));
    return whole.isNull() ? QByteArray() : encoded(whole.copy(QRect(at, QSize(384, 256))), "JPEG", 95);
}

} // namespace

// Each preset's output, in each type, no further from the original than the preset's target
// on the measure, as read back by Qt: the photograph's smooth evening sky among them, where
// the earlier search let 8×8 blocks through.
void TestLocalCompressor::presets_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<OutputOptions::Convert>("convert");
    QTest::addColumn<int>("level");

    const QByteArray sky = croppedJpeg(QStringLiteral("skimage/rocket.jpg"), {0, 0});
    const QByteArray photo = croppedPng(QStringLiteral("skimage/astronaut.png"), {64, 128});
    const QByteArray drawing = croppedPng(QStringLiteral("skimage/logo.png"), {0, 0});
    const QByteArray wallpaper = croppedPng(QStringLiteral("backgrounds/adwaita-d.webp"), {1800, 1800});
    using C = OutputOptions::Convert;
    // Lossless is left out, having no distance to aim at, and is tested on its own. Three presets
    // with eight rows each and the two levels below make 26 rows.
    for (const Quality::Preset preset : {Quality::Preset::Smallest, Quality::Preset::Balanced, Quality::Preset::High}) {
        const QByteArray name = Quality::presetName(preset).toLatin1();
        const int level = Quality::levelOf(preset);
        QTest::newRow(name + ", JPEG sky") << sky << C::Keep << level;
        QTest::newRow(name + ", JPEG from a photo") << photo << C::Jpeg << level;
        QTest::newRow(name + ", WebP sky") << sky << C::WebP << level;
        QTest::newRow(name + ", WebP drawing") << drawing << C::WebP << level;
        QTest::newRow(name + ", AVIF sky") << sky << C::Avif << level;
        QTest::newRow(name + ", AVIF wallpaper") << wallpaper << C::Avif << level;
        QTest::newRow(name + ", PNG photo") << photo << C::Keep << level;
        QTest::newRow(name + ", PNG wallpaper") << wallpaper << C::Keep << level;
    }
    QTest::newRow("level 20, JPEG sky") << sky << C::Keep << 20;
    QTest::newRow("level 90, WebP sky") << sky << C::WebP << 90;
}

void TestLocalCompressor::presets()
{
    QFETCH(QByteArray, input);
    QFETCH(OutputOptions::Convert, convert);
    QFETCH(int, level);
    QUILLBY_REQUIRE_PICTURES(!input.isEmpty());
    const Quality quality = Quality::fromLevel(level);
    const LocalResult result = compress(input, withQuality(quality, convert));
    QVERIFY2(result.outcome == LocalResult::Outcome::Compressed || result.outcome == LocalResult::Outcome::KeptOriginal,
             qPrintable(result.detail));
    const QImage original = decodedWithQt(input);
    // Measured afresh from the decoded files, so the check does not rest on the engine's own
    // figure.
    const PerceptualDistance distance = Butteraugli::compare(rasterOf(original), outputRaster(result, original));
    const double target = QualityTarget(quality).distance();
    const QString figures = QStringLiteral("%1: %2 bytes, 3-norm %3 (engine: %4), target %5")
                                .arg(result.mediaType)
                                .arg(result.bytes.size())
                                .arg(distance.norm)
                                .arg(result.distance ? result.distance->norm : 0.0)
                                .arg(target);
    // The engine measured what it wrote: its figure is the test's own, to rounding.
    QVERIFY2(distance.norm <= target * 1.02, qPrintable(figures));
    // The two figures may differ by a small fixed part and a share of the value: at a distance of
    // 1.5 that is 0.02 + 0.03 = 0.05. A result without a distance claims to have lost nothing, so
    // there the test's own figure has to be exactly zero.
    if (result.distance)
        QVERIFY2(std::abs(result.distance->norm - distance.norm) <= 0.02 + distance.norm * 0.02, qPrintable(figures));
    else
        QVERIFY2(distance.norm == 0, qPrintable(figures));
}

// Pictures whose colour detail halved chroma cannot keep within Balanced (an icon's saturated
// reds; the wallpapers' flowers and autumn leaves do the same at 2560×1600): AVIF stays lossy
// at 4:4:4, within the target, instead of falling back to lossless at several times the bytes.
void TestLocalCompressor::avifFullChromaBeforeLossless_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::newRow("red folder icon") << picture(QStringLiteral("mixed/folder-red.png"));
}

void TestLocalCompressor::avifFullChromaBeforeLossless()
{
    QFETCH(QByteArray, input);
    QUILLBY_REQUIRE_PICTURES(!input.isEmpty());
    const Quality balanced(Quality::Preset::Balanced);
    const LocalResult result = compress(input, withQuality(balanced, OutputOptions::Convert::Avif));
    QVERIFY2(result.outcome == LocalResult::Outcome::Compressed, qPrintable(result.detail));
    // A lossless result carries no distance, so having one is the sign that the lossy way was
    // taken.
    QVERIFY2(result.distance.has_value(), "lossless AVIF where a lossy one is within the target");
    const QImage original = decodedWithQt(input);
    const double distance = Butteraugli::compare(rasterOf(original), outputRaster(result, original)).norm;
    QVERIFY2(distance <= QualityTarget(balanced).distance() * 1.02, qPrintable(QString::number(distance)));
    const LocalResult lossless =
        compress(input, withQuality(Quality(Quality::Preset::Lossless), OutputOptions::Convert::Avif));
    // A lossy file of 10 KB thus needs a lossless one of more than 30 KB beside it. The bound
    // shows that staying lossy was worth it, not merely possible.
    QVERIFY2(result.bytes.size() * 3 < lossless.bytes.size(),
             qPrintable(QStringLiteral("%1 bytes, lossless %2").arg(result.bytes.size()).arg(lossless.bytes.size())));
}

// Lossless keeps every pixel, in every type that can; a JPEG gets only the lossless rewrite
// of its coefficients, and a conversion to JPEG, which cannot keep them, fails with why.
void TestLocalCompressor::lossless_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<OutputOptions::Convert>("convert");
    QTest::addColumn<bool>("possible");

    const QByteArray photo = croppedPng(QStringLiteral("skimage/astronaut.png"), {64, 128});
    const QByteArray drawing = croppedPng(QStringLiteral("skimage/logo.png"), {0, 0});
    using C = OutputOptions::Convert;
    QTest::newRow("PNG photo") << photo << C::Keep << true;
    QTest::newRow("PNG drawing with alpha") << drawing << C::Keep << true;
    QTest::newRow("to WebP") << photo << C::WebP << true;
    QTest::newRow("drawing to WebP") << drawing << C::WebP << true;
    QTest::newRow("to AVIF") << photo << C::Avif << true;
    QTest::newRow("smallest of WebP and AVIF") << photo << C::Smallest << true;
    QTest::newRow("JPEG: the rewrite") << picture(QStringLiteral("skimage/rocket.jpg")) << C::Keep << true;
    QTest::newRow("to JPEG") << photo << C::Jpeg << false;
}

void TestLocalCompressor::lossless()
{
    QFETCH(QByteArray, input);
    QFETCH(OutputOptions::Convert, convert);
    QFETCH(bool, possible);
    QUILLBY_REQUIRE_PICTURES(!input.isEmpty());
    const LocalResult result = compress(input, withQuality(Quality::Preset::Lossless, convert));
    if (!possible) {
        QCOMPARE(result.outcome, LocalResult::Outcome::Failed);
        QCOMPARE(result.failure, LocalFailure::Unsupported);
        QVERIFY(!result.detail.isEmpty());
        return;
    }
    QVERIFY2(result.outcome == LocalResult::Outcome::Compressed || result.outcome == LocalResult::Outcome::KeptOriginal,
             qPrintable(result.detail));
    QVERIFY(!result.distance);
    const QImage original = decodedWithQt(input);
    const Raster before = rasterOf(original), after = outputRaster(result, original);
    // Both sides are checked before the memory is compared, because the length compared comes from
    // the first raster and would run past the end of a smaller second one.
    QCOMPARE(after.width(), before.width());
    QCOMPARE(after.height(), before.height());
    // Compares all four channels, so the colour hidden under fully transparent pixels has to
    // survive as well. For the JPEG row both sides are decoded by Qt, and equal coefficients give
    // equal pixels.
    QVERIFY(std::memcmp(after.data(), before.data(), before.stride() * std::size_t(before.height())) == 0);
}

// A size limit: the output fits, as close to the original as fitting allows and never below
// Smallest's target; a limit that only a worse output could meet fails with a kind of its own.
void TestLocalCompressor::sizeLimit_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<OutputOptions::Convert>("convert");
    QTest::addColumn<Quality>("quality");
    QTest::addColumn<double>("share"); // of the output without a limit
    QTest::addColumn<bool>("fits");

    const QByteArray sky = croppedJpeg(QStringLiteral("skimage/rocket.jpg"), {0, 0});
    const QByteArray photo = croppedPng(QStringLiteral("skimage/astronaut.png"), {64, 128});
    using C = OutputOptions::Convert;
    QTest::newRow("JPEG, High into two thirds") << sky << C::Keep << Quality(Quality::Preset::High) << 0.67 << true;
    QTest::newRow("JPEG, no room") << sky << C::Keep << Quality(Quality::Preset::Balanced) << 0.1 << false;
    QTest::newRow("WebP, Balanced into three quarters") << photo << C::WebP << Quality(Quality::Preset::Balanced) << 0.75
                                                        << true;
    QTest::newRow("WebP, no room") << photo << C::WebP << Quality(Quality::Preset::Balanced) << 0.1 << false;
    // A limit takes precedence over the lossless wish: half the size is out of reach without loss,
    // so the output is expected to give up some pixels and to carry a distance.
    QTest::newRow("Lossless PNG into half: a palette") << photo << C::Keep << Quality(Quality::Preset::Lossless) << 0.5
                                                        << true;
    QTest::newRow("Lossless WebP into half") << photo << C::WebP << Quality(Quality::Preset::Lossless) << 0.5 << true;
    // The limit equals the size of the unlimited output, so this row also shows that a file of
    // exactly the limit counts as fitting.
    QTest::newRow("already fits") << sky << C::Keep << Quality(Quality::Preset::Balanced) << 1.0 << true;
}

void TestLocalCompressor::sizeLimit()
{
    QFETCH(QByteArray, input);
    QFETCH(OutputOptions::Convert, convert);
    QFETCH(Quality, quality);
    QFETCH(double, share);
    QFETCH(bool, fits);
    QUILLBY_REQUIRE_PICTURES(!input.isEmpty());
    const LocalResult free = compress(input, withQuality(quality, convert));
    QVERIFY2(free.outcome == LocalResult::Outcome::Compressed || free.outcome == LocalResult::Outcome::KeptOriginal,
             qPrintable(free.detail));
    // Tied to what this build produces and not to a fixed number, so the rows stay meaningful when
    // the encoders change. The fraction is cut off: 1001 bytes at 0.67 give a limit of 670.
    const qint64 limit = qint64(double(free.bytes.size()) * share);
    const LocalResult limited = compress(input, withQuality(quality, convert, limit));
    if (!fits) {
        QCOMPARE(limited.outcome, LocalResult::Outcome::Failed);
        QCOMPARE(limited.failure, LocalFailure::SizeUnreachable);
        return;
    }
    QVERIFY2(limited.outcome == LocalResult::Outcome::Compressed, qPrintable(limited.detail));
    QVERIFY2(limited.bytes.size() <= limit, qPrintable(QStringLiteral("%1 > %2").arg(limited.bytes.size()).arg(limit)));
    if (share >= 1.0) {
        // Byte for byte the same: a limit that is already met must not change any choice, and two
        // runs on the same input must agree.
        QCOMPARE(limited.bytes, free.bytes);
        return;
    }
    // Smaller than it would be, and no closer to the original, but within Smallest's target.
    QVERIFY(limited.distance);
    // The unlimited lossless output has no distance to compare with, so for those rows just the
    // upper bound below applies.
    if (free.distance)
        QVERIFY(limited.distance->norm >= free.distance->norm);
    QVERIFY2(limited.distance->norm <= QualityTarget::floor().distance(), qPrintable(QString::number(limited.distance->norm)));
}

#include "tst_local_compressor.moc"
