// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegEncoder.h"

#include "CancelScope.h"
#include "CodecLibrary.h"
#include "JpegDestination.h"
#include "JpegErrorManager.h"
#include "JpegLibrary.h"
#include "OutputMetadata.h"
#include "LocalFailure.h"

#include <cstdlib>
#include <vector>

namespace {

struct Compress
{
    const JpegLibrary &jpeg;
    jpeg_compress_struct info {};
    bool created = false;
    ~Compress()
    {
        if (created)
            jpeg.destroyCompress(&info);
    }
};

} // namespace

namespace {

QByteArray encodeJpeg(const Raster &raster, int quality, bool grey, const QByteArray &exif, const QByteArray &icc,
                      bool smallest)
{
    const JpegLibrary &jpeg = codecLibrary<JpegLibrary>();
    JpegErrorManager errors;
    JpegDestination destination;
    Compress c{jpeg};
    std::vector<unsigned char> line(std::size_t(raster.width()) * 3);
    if (setjmp(errors.jump)) {
        CancelScope::check();
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libjpeg: %1").arg(QString::fromLatin1(errors.message)));
    }
    c.info.err = errors.install(jpeg);
    jpeg.createCompress(&c.info);
    // The optimized, progressive passes at the end take the longest: Stop jumps out of them.
    jpeg_progress_mgr progress{};
    progress.progress_monitor = [](j_common_ptr info) {
        if (CancelScope::cancelled())
            std::longjmp(reinterpret_cast<JpegErrorManager *>(info->err)->jump, 1);
    };
    c.info.progress = &progress;
    c.created = true;
    destination.install(&c.info);
    c.info.image_width = JDIMENSION(raster.width());
    c.info.image_height = JDIMENSION(raster.height());
    c.info.input_components = grey ? 1 : 3;
    c.info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    jpeg.setDefaults(&c.info);
    jpeg.setQuality(&c.info, quality, TRUE);
    c.info.dct_method = JDCT_ISLOW;
    if (smallest) {
        c.info.optimize_coding = TRUE;
        jpeg.simpleProgression(&c.info);
    }
    jpeg.startCompress(&c.info, TRUE);
    if (!exif.isEmpty() && exif.size() <= 65533 - 6) {
        const QByteArray app1 = QByteArray("Exif\0\0", 6) + exif;
        jpeg.writeMarker(&c.info, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(app1.constData()), unsigned(app1.size()));
    }
    if (OutputMetadata::iccFits(icc, grey))
        jpeg.writeIccProfile(&c.info, reinterpret_cast<const JOCTET *>(icc.constData()), unsigned(icc.size()));
    const int channels = raster.channels();
    while (c.info.next_scanline < c.info.image_height) {
        const uint8_t *src = raster.row(int(c.info.next_scanline));
        for (int x = 0; x < raster.width(); ++x) {
            if (grey)
                line[std::size_t(x)] = src[x * channels];
            else
                std::copy(src + x * channels, src + x * channels + 3, line.begin() + x * 3);
        }
        JSAMPROW row = line.data();
        jpeg.writeScanlines(&c.info, &row, 1);
    }
    jpeg.finishCompress(&c.info);
    return destination.take();
}

} // namespace

QByteArray JpegEncoder::encode(const Raster &raster, int quality, bool grey, const QByteArray &exif, const QByteArray &icc)
{
    return encodeJpeg(raster, quality, grey, exif, icc, true);
}

QByteArray JpegEncoder::encodeQuick(const Raster &raster, int quality, bool grey)
{
    return encodeJpeg(raster, quality, grey, {}, {}, false);
}
