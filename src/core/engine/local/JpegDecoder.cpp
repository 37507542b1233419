// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegDecoder.h"

#include "CancelScope.h"
#include "CodecLibrary.h"
#include "ExifSubset.h"
#include "JpegErrorManager.h"
#include "JpegLibrary.h"
#include "LocalFailure.h"

#include <QCoreApplication>

#include <cstring>

namespace {

struct Decompress
{
    const JpegLibrary &jpeg;
    jpeg_decompress_struct info {};
    bool created = false;
    ~Decompress()
    {
        if (created)
            jpeg.destroyDecompress(&info);
    }
};

// libjpeg's own limit on what it may allocate besides the picture (Huffman tables, a
// progressive file's coefficients are counted separately by the pixel limit).
constexpr long MaxJpegMemory = 1024L * 1024 * 1024;

// Progressive encoders write some ten scans (libjpeg's scripts), a few dozen at most; every scan
// is another pass over the picture's blocks, so thousands of tiny ones keep a decoder busy for
// minutes. libjpeg-turbo's own tools refuse more than this many.
constexpr int MaxScans = 500;

struct Progress
{
    jpeg_progress_mgr base{};
    bool tooManyScans = false;
};

// A 50-megapixel photo takes a second or more to decode, a progressive one most of it inside
// jpeg_start_decompress: libjpeg reports progress every row of blocks, and Stop jumps out
// there, as does a scan beyond the limit.
void onProgress(j_common_ptr info)
{
    auto *progress = reinterpret_cast<Progress *>(info->progress);
    if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > MaxScans)
        progress->tooManyScans = true;
    if (progress->tooManyScans)
        std::longjmp(reinterpret_cast<JpegErrorManager *>(info->err)->jump, 1);
    JpegErrorManager::stopOnCancel(info);
}


} // namespace

namespace {

// Calls visit(marker, data, length) for each segment before the first scan, until it returns
// false.
template<typename Visit>
void eachSegment(const QByteArray &bytes, Visit visit)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype at = 2;
    while (at + 4 <= size && data[at] == 0xff) {
        const uchar marker = data[at + 1];
        if (marker == 0xda || marker == 0xd9)
            return;
        if (marker == 0xff) {
            ++at;
            continue;
        }
        const int length = data[at + 2] << 8 | data[at + 3];
        if (length < 2 || at + 2 + length > size)
            return;
        if (!visit(marker, data + at + 4, length - 2))
            return;
        at += 2 + length;
    }
}

// A colour profile comes in at most 255 APP2 pieces; more APP2 bytes than that are not one,
// and libjpeg would keep every one of them.
constexpr qint64 MaxProfileSegmentBytes = qint64(255) * 0xffff;

bool profileFits(const QByteArray &bytes)
{
    qint64 total = 0;
    eachSegment(bytes, [&](uchar marker, const uchar *, int length) {
        if (marker == 0xe2)
            total += length;
        return total <= MaxProfileSegmentBytes;
    });
    return total <= MaxProfileSegmentBytes;
}

} // namespace

QByteArray JpegDecoder::exifOf(const QByteArray &bytes)
{
    QByteArray exif;
    eachSegment(bytes, [&](uchar marker, const uchar *data, int length) {
        if (marker != 0xe1 || length < 6 || std::memcmp(data, "Exif\0\0", 6) != 0)
            return true;
        exif = QByteArray(reinterpret_cast<const char *>(data + 6), length - 6);
        return false;
    });
    return exif;
}

Decoded JpegDecoder::decode(const QByteArray &bytes, const ImageHeader &header)
{
    const JpegLibrary &jpeg = codecLibrary<JpegLibrary>();
    JpegErrorManager errors;
    Decompress d{jpeg};
    Decoded decoded;
    Progress progress;
    progress.base.progress_monitor = onProgress;
    if (setjmp(errors.jump)) {
        CancelScope::check();
        if (progress.tooManyScans)
            throw LocalError(LocalFailure::Unsupported,
                             QCoreApplication::translate("LocalCompressor", "the JPEG has more than %1 scans, more than any encoder writes")
                                 .arg(MaxScans));
        throw LocalError(LocalFailure::Corrupt, QCoreApplication::translate("LocalCompressor", "the JPEG is damaged: %1").arg(QString::fromLatin1(errors.message)));
    }
    d.info.err = errors.install(jpeg);
    jpeg.createDecompress(&d.info);
    d.created = true;
    d.info.progress = &progress.base;
    d.info.mem->max_memory_to_use = MaxJpegMemory;
    jpeg.memSrc(&d.info, reinterpret_cast<const unsigned char *>(bytes.constData()), (unsigned long)bytes.size());
    if (profileFits(bytes))
        jpeg.saveMarkers(&d.info, JPEG_APP0 + 2, 0xFFFF); // the colour profile, in pieces
    jpeg.readHeader(&d.info, TRUE);
    JOCTET *icc = nullptr;
    unsigned int iccLength = 0;
    if (jpeg.readIccProfile(&d.info, &icc, &iccLength) && icc) {
        decoded.icc = QByteArray(reinterpret_cast<const char *>(icc), qsizetype(iccLength));
        free(icc);
    }
    if (int(d.info.image_width) != header.width || int(d.info.image_height) != header.height)
        throw LocalError(LocalFailure::Corrupt, QCoreApplication::translate("LocalCompressor", "the JPEG's frame header disagrees with itself"));

    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    decoded.grey = d.info.jpeg_color_space == JCS_GRAYSCALE;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    d.info.dct_method = JDCT_ISLOW;
    jpeg.startDecompress(&d.info);
    decoded.raster = Raster(header.width, header.height, 3);
    std::vector<unsigned char> cmykRow(cmyk ? std::size_t(header.width) * 4 : 0);
    const bool inverted = d.info.saw_Adobe_marker;
    while (d.info.output_scanline < d.info.output_height) {
        const int y = int(d.info.output_scanline);
        JSAMPROW row = cmyk ? cmykRow.data() : decoded.raster.row(y);
        jpeg.readScanlines(&d.info, &row, 1);
        if (cmyk) {
            uchar *out = decoded.raster.row(y);
            for (int x = 0; x < header.width; ++x) {
                // Adobe writes CMYK inverted; without its marker the values are plain.
                unsigned c = cmykRow[x * 4], m = cmykRow[x * 4 + 1], yy = cmykRow[x * 4 + 2], k = cmykRow[x * 4 + 3];
                if (!inverted) {
                    c = 255 - c, m = 255 - m, yy = 255 - yy, k = 255 - k;
                }
                out[x * 3] = uchar(c * k / 255);
                out[x * 3 + 1] = uchar(m * k / 255);
                out[x * 3 + 2] = uchar(yy * k / 255);
            }
        }
        if (errors.ranOut)
            break;
    }
    if (errors.ranOut)
        throw LocalError(LocalFailure::Truncated, QCoreApplication::translate("LocalCompressor", "the JPEG ends before the picture does"));
    jpeg.finishDecompress(&d.info);
    if (errors.ranOut)
        throw LocalError(LocalFailure::Truncated, QCoreApplication::translate("LocalCompressor", "the JPEG ends before the picture does"));

    decoded.exif = exifOf(bytes);
    decoded.orientation = ExifSubset::orientation(decoded.exif);
    return decoded;
}

Raster JpegDecoder::decodeLuma(const QByteArray &bytes)
{
    const JpegLibrary &jpeg = codecLibrary<JpegLibrary>();
    JpegErrorManager errors;
    Decompress d{jpeg};
    if (setjmp(errors.jump))
        throw LocalError(LocalFailure::Corrupt, QCoreApplication::translate("LocalCompressor", "the JPEG is damaged: %1").arg(QString::fromLatin1(errors.message)));
    d.info.err = errors.install(jpeg);
    jpeg.createDecompress(&d.info);
    d.created = true;
    d.info.mem->max_memory_to_use = MaxJpegMemory;
    jpeg.memSrc(&d.info, reinterpret_cast<const unsigned char *>(bytes.constData()), (unsigned long)bytes.size());
    jpeg.readHeader(&d.info, TRUE);
    if (d.info.jpeg_color_space != JCS_GRAYSCALE && d.info.jpeg_color_space != JCS_YCbCr)
        throw LocalError(LocalFailure::Unsupported, QStringLiteral("no luma in a JPEG of colour space %1").arg(int(d.info.jpeg_color_space)));
    // Y alone: no chroma upsampling, no colour conversion.
    d.info.out_color_space = JCS_GRAYSCALE;
    d.info.dct_method = JDCT_ISLOW;
    jpeg.startDecompress(&d.info);
    Raster luma(int(d.info.output_width), int(d.info.output_height), 1);
    while (d.info.output_scanline < d.info.output_height && !errors.ranOut) {
        JSAMPROW row = luma.row(int(d.info.output_scanline));
        jpeg.readScanlines(&d.info, &row, 1);
    }
    if (errors.ranOut)
        throw LocalError(LocalFailure::Truncated, QCoreApplication::translate("LocalCompressor", "the JPEG ends before the picture does"));
    jpeg.finishDecompress(&d.info);
    return luma;
}
