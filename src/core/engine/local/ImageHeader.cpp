// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageHeader.h"

#include "CodecLibrary.h"
#include "LocalFailure.h"
#include "WebpLibrary.h"

#include <QCoreApplication>

#include <cstring>

namespace {

// Tells the type, pixel size, animation and losslessness of a PNG, JPEG or WebP from its raw
// bytes, without decoding a pixel. ImageHeader::read sniffs the format and hands the bytes to the
// matching reader; each reader starts from a fresh header and either returns it filled or throws a
// LocalError. PNG and JPEG are walked by hand, chunk by chunk or segment by segment, while WebP is
// left to libwebp. The pixel limit is applied once, in read, after the reader has returned.
uint32_t be32(const uchar *p)
{
    // The casts keep the shifts unsigned: a top byte of 0x80 or more would otherwise reach an
    // int's sign bit. Bytes 00 00 01 00 give 256.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Callers mark their text with QT_TRANSLATE_NOOP, since Qt's string extraction cannot see a text
// that reaches translate() through a variable.
[[noreturn]] void truncated(const char *what)
{
    throw LocalError(LocalFailure::Truncated, QCoreApplication::translate("LocalCompressor", what));
}

ImageHeader readPng(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    // 8 bytes of signature and 25 of IHDR chunk (length, type, 13 data bytes, CRC); the fixed
    // offsets below rely on them being there.
    if (size < 33)
        truncated(QT_TRANSLATE_NOOP("LocalCompressor", "the PNG ends inside its header"));
    if (std::memcmp(data + 12, "IHDR", 4) != 0 || be32(data + 8) != 13)
        throw LocalError(LocalFailure::Corrupt,
                         QCoreApplication::translate("LocalCompressor", "the PNG does not start with its header chunk"));
    ImageHeader header;
    header.format = ImageHeader::Format::Png;
    header.lossless = true;
    const uint32_t w = be32(data + 16), h = be32(data + 20);
    // The upper bound is PNG's own and also what lets both values fit an int below.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff)
        throw LocalError(LocalFailure::Corrupt,
                         QCoreApplication::translate("LocalCompressor", "the PNG announces %1×%2 pixels").arg(w).arg(h));
    header.width = int(w);
    header.height = int(h);
    // An animation control chunk comes before the first image data.
    qsizetype at = 8;
    // Needs only a chunk's length and type in range, so a file cut off later still gets a header,
    // marked as not animated.
    while (at + 8 <= size) {
        const uint32_t length = be32(data + at);
        const uchar *type = data + at + 4;
        if (std::memcmp(type, "acTL", 4) == 0) {
            header.animated = true;
            break;
        }
        if (std::memcmp(type, "IDAT", 4) == 0 || length > uint32_t(size))
            break;
        // Length, type and CRC take 12 bytes beside the data: from IHDR at 8 the next chunk is at
        // 8 + 12 + 13 = 33.
        at += 12 + qsizetype(length);
    }
    return header;
}

ImageHeader readJpeg(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype at = 2;
    while (true) {
        while (at < size && data[at] != 0xff)
            ++at; // stray bytes between segments: libjpeg skips them too
        while (at < size && data[at] == 0xff)
            ++at;
        if (at >= size)
            truncated(QT_TRANSLATE_NOOP("LocalCompressor", "the JPEG ends before its frame header"));
        const uchar marker = data[at++];
        // SOI, the restart markers and TEM stand alone: no length follows them to skip by.
        if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01)
            continue;
        if (marker == 0xd9 || marker == 0xda)
            throw LocalError(LocalFailure::Corrupt,
                             QCoreApplication::translate("LocalCompressor", "the JPEG has no frame header"));
        if (at + 2 > size)
            truncated(QT_TRANSLATE_NOOP("LocalCompressor", "the JPEG ends inside a segment"));
        // The length counts its own two bytes, so anything below 2 is impossible.
        const int length = data[at] << 8 | data[at + 1];
        if (length < 2)
            throw LocalError(LocalFailure::Corrupt, QCoreApplication::translate("LocalCompressor", "the JPEG has a segment of length %1").arg(length));
        // 0xc0 to 0xcf are frame headers except DHT (c4), JPG (c8) and DAC (cc), which share the
        // range.
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // From the length field: 2 bytes of length, 1 of precision, 2 of height, 2 of width.
            // Height comes first; 02 d0 is 720.
            if (at + 7 > size)
                truncated(QT_TRANSLATE_NOOP("LocalCompressor", "the JPEG ends inside its frame header"));
            ImageHeader header;
            header.format = ImageHeader::Format::Jpeg;
            header.height = data[at + 3] << 8 | data[at + 4];
            header.width = data[at + 5] << 8 | data[at + 6];
            if (header.width == 0 || header.height == 0)
                throw LocalError(LocalFailure::Corrupt, QCoreApplication::translate("LocalCompressor", "the JPEG announces %1×%2 pixels").arg(header.width).arg(header.height));
            return header;
        }
        // Still counted from the length field, so this lands just past the segment; a jump beyond
        // the end is reported as truncated on the next round.
        at += length;
    }
}

ImageHeader readWebp(const QByteArray &bytes)
{
    const WebpLibrary &webp = codecLibrary<WebpLibrary>();
    WebPBitstreamFeatures features;
    const VP8StatusCode status =
        webp.getFeatures(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()), &features);
    if (status == VP8_STATUS_NOT_ENOUGH_DATA)
        truncated(QT_TRANSLATE_NOOP("LocalCompressor", "the WebP ends inside its header"));
    if (status != VP8_STATUS_OK)
        throw LocalError(LocalFailure::Corrupt,
                         QCoreApplication::translate("LocalCompressor", "the WebP header is not valid"));
    ImageHeader header;
    header.format = ImageHeader::Format::WebP;
    header.width = features.width;
    header.height = features.height;
    header.animated = features.has_animation != 0;
    // libwebp gives 1 for lossy, 2 for lossless and 0 for undefined or mixed, so a mixed animation
    // does not count as lossless.
    header.lossless = features.format == 2;
    return header;
}

} // namespace

ImageHeader ImageHeader::read(const QByteArray &bytes, qint64 pixelLimit)
{
    const auto unsupported = [] {
        return LocalError(LocalFailure::Unsupported,
                          QCoreApplication::translate("LocalCompressor", "not a PNG, JPEG or WebP picture"));
    };
    const ImageFormat *format = ImageFormat::sniffed(bytes);
    if (!format || !format->local.input)
        throw unsupported();
    ImageHeader header;
    switch (format->id) {
    case Format::Png:
        header = readPng(bytes);
        break;
    case Format::Jpeg:
        header = readJpeg(bytes);
        break;
    case Format::WebP:
        header = readWebp(bytes);
        break;
    case Format::Avif: // no reader of its own here
        throw unsupported();
    }
    // Widened before multiplying: a JPEG of 65535×65535 would overflow an int. A picture of
    // exactly pixelLimit pixels passes.
    if (qint64(header.width) * header.height > pixelLimit)
        throw LocalError(LocalFailure::TooLarge,
                         QCoreApplication::translate("LocalCompressor", "%1×%2 is more than %3 megapixels")
                             .arg(header.width)
                             .arg(header.height)
                             .arg(double(pixelLimit) / 1e6));
    return header;
}
