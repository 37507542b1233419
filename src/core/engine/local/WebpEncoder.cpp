// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebpEncoder.h"

#include "CancelScope.h"
#include "CodecLibrary.h"
#include "LocalFailure.h"
#include "OutputMetadata.h"
#include "WebpLibrary.h"
#include "WebpMuxLibrary.h"

namespace {

// Encodes a raster to WebP in memory and then, if there is metadata, rebuilds the container around
// the result. The three public encoders differ only in the WebPConfig they prepare; each passes it
// to encode, whose bytes go through withMetadata. The mux library is fetched only when EXIF or a
// fitting ICC profile has to be added, so a plain picture returns unchanged. Failures surface as
// LocalError after the libwebp objects involved have been released.
QByteArray withMetadata(const WebpLibrary &webp, QByteArray encoded, const QByteArray &exif, const QByteArray &icc)
{
    const bool withIcc = OutputMetadata::iccFits(icc, false);
    if (exif.isEmpty() && !withIcc)
        return encoded;
    const WebpMuxLibrary &muxing = codecLibrary<WebpMuxLibrary>();
    WebPData image{reinterpret_cast<const uint8_t *>(encoded.constData()), size_t(encoded.size())};
    // The 0 means no copy: the mux refers to the bytes of encoded, which must stay alive and
    // unmodified until assembly is done. The chunks set below are borrowed the same way.
    WebPMux *mux = muxing.create(&image, 0);
    if (!mux)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libwebpmux could not read our own output"));
    WebPData chunk{reinterpret_cast<const uint8_t *>(exif.constData()), size_t(exif.size())};
    WebPData profile{reinterpret_cast<const uint8_t *>(icc.constData()), size_t(icc.size())};
    WebPData assembled{nullptr, 0};
    // Absent metadata counts as success, and the first failing step skips the rest, assembly
    // included.
    const bool ok = (exif.isEmpty() || muxing.setChunk(mux, "EXIF", &chunk, 0) == WEBP_MUX_OK)
        && (!withIcc || muxing.setChunk(mux, "ICCP", &profile, 0) == WEBP_MUX_OK)
        && muxing.assemble(mux, &assembled) == WEBP_MUX_OK;
    // Destroyed before the result is looked at, so the throw below cannot leak it. The assembled
    // data is a separate allocation and outlives the mux.
    muxing.destroy(mux);
    if (!ok)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libwebpmux could not add the metadata"));
    // Copied into Qt's memory first, as dataClear frees libwebp's buffer.
    QByteArray out(reinterpret_cast<const char *>(assembled.bytes), qsizetype(assembled.size));
    webp.dataClear(&assembled);
    return out;
}

// Runs one libwebp encode and returns the bare file. The picture and the writer hold C allocations
// without destructors, so each path frees them by hand before it throws.
QByteArray encode(const WebpLibrary &webp, const Raster &raster, WebPConfig &config)
{
    WebPPicture picture;
    if (!webp.pictureInit(&picture))
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libwebp could not start"));
    picture.width = raster.width();
    picture.height = raster.height();
    // Imported as YUV, the pixels are converted at once, the plain way: sharp YUV happens only
    // when the encoder converts ARGB itself.
    picture.use_argb = config.lossless || config.use_sharp_yuv;
    const int stride = int(raster.stride());
    const bool imported = raster.hasAlpha() ? webp.pictureImportRGBA(&picture, raster.data(), stride)
                                            : webp.pictureImportRGB(&picture, raster.data(), stride);
    if (!imported) {
        webp.pictureFree(&picture);
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libwebp could not take the pixels"));
    }
    WebPMemoryWriter writer;
    webp.memoryWriterInit(&writer);
    picture.writer = webp.memoryWrite;
    picture.custom_ptr = &writer;
    // A large picture takes seconds: Stop ends it between rows.
    picture.progress_hook = [](int, const WebPPicture *) { return CancelScope::cancelled() ? 0 : 1; };
    const bool ok = webp.encode(&config, &picture);
    // Kept aside so that the picture can be freed before the error is acted on.
    const int error = picture.error_code;
    webp.pictureFree(&picture);
    QByteArray out;
    if (ok)
        out = QByteArray(reinterpret_cast<const char *>(writer.mem), qsizetype(writer.size));
    // Cleared on failure too, since the writer may already hold part of the output.
    webp.memoryWriterClear(&writer);
    // The progress hook returning 0 ends the encode with this code. It is tested ahead of ok so
    // that a stop is reported as Cancelled and not as a failed encode.
    if (error == VP8_ENC_ERROR_USER_ABORT)
        throw LocalError(LocalFailure::Cancelled, QString());
    if (!ok)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libwebp failed (%1)").arg(error));
    return out;
}

} // namespace

QByteArray WebpEncoder::encodeLossy(const Raster &raster, const Lossy &settings, const QByteArray &exif,
                                    const QByteArray &icc)
{
    const WebpLibrary &webp = codecLibrary<WebpLibrary>();
    WebPConfig config;
    // The preset fills the whole config, so the method and sharp YUV have to be set after it or
    // they would be overwritten.
    if (!webp.configPreset(&config, WEBP_PRESET_DEFAULT, float(settings.quality)))
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libwebp could not start"));
    config.method = settings.method;
    config.use_sharp_yuv = settings.sharpYuv ? 1 : 0;
    return withMetadata(webp, encode(webp, raster, config), exif, icc);
}

QByteArray WebpEncoder::encodeNearLossless(const Raster &raster, int level, const QByteArray &exif,
                                           const QByteArray &icc)
{
    const WebpLibrary &webp = codecLibrary<WebpLibrary>();
    WebPConfig config;
    // Level 5 of 9: most of level 9's bytes at a fraction of its time.
    if (!webp.configInit(&config) || !webp.configLosslessPreset(&config, 5))
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libwebp could not start"));
    // In libwebp's scale 100 leaves the pixels as they are, and lower values let them be adjusted
    // more for smaller output.
    config.near_lossless = level;
    // Lets libwebp change the colour under fully transparent pixels, which compresses better and
    // does not show.
    config.exact = 0;
    return withMetadata(webp, encode(webp, raster, config), exif, icc);
}

QByteArray WebpEncoder::encodeLossless(const Raster &raster, const QByteArray &exif, const QByteArray &icc)
{
    const WebpLibrary &webp = codecLibrary<WebpLibrary>();
    WebPConfig config;
    // configInit must come first: the lossless preset sets only a few fields and relies on the
    // defaults for the rest.
    if (!webp.configInit(&config) || !webp.configLosslessPreset(&config, 7))
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libwebp could not start"));
    config.exact = 0;
    return withMetadata(webp, encode(webp, raster, config), exif, icc);
}

// An estimate in bytes, at 13 per pixel: 4000 × 3000 gives 156,000,000. The 64-bit arguments keep
// the product from overflowing an int on large pictures.
qint64 WebpEncoder::memoryNeed(qint64 width, qint64 height)
{
    // libwebp's ARGB copy, its YUV planes, sharp YUV's working rows and the method's own.
    return width * height * 13;
}
