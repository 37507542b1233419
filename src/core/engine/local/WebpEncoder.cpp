// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebpEncoder.h"

#include "CancelScope.h"
#include "LocalFailure.h"
#include "OutputMetadata.h"

#include <webp/encode.h>
#include <webp/mux.h>

namespace {

// Encodes a raster to WebP in memory and, when there is metadata to carry, wraps the result again
// with libwebpmux. The public methods differ in the configuration they prepare; encode() runs
// libwebp with it, and withMetadata() adds the EXIF and profile afterwards. With nothing to add,
// the encoded bytes are returned as they are. Library failures leave as LocalError, after the
// library's buffers are released.
QByteArray withMetadata(QByteArray webp, const QByteArray &exif, const QByteArray &icc)
{
    const bool withIcc = OutputMetadata::iccFits(icc, false);
    if (exif.isEmpty() && !withIcc)
        return webp;
    WebPData image{reinterpret_cast<const uint8_t *>(webp.constData()), size_t(webp.size())};
    // With the copy flag at 0 the mux refers to webp's own bytes, so webp must stay alive and
    // unchanged until the mux is assembled and deleted.
    WebPMux *mux = WebPMuxCreate(&image, 0);
    if (!mux)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libwebpmux could not read our own output"));
    WebPData chunk{reinterpret_cast<const uint8_t *>(exif.constData()), size_t(exif.size())};
    WebPData profile{reinterpret_cast<const uint8_t *>(icc.constData()), size_t(icc.size())};
    WebPData assembled{nullptr, 0};
    const bool ok = (exif.isEmpty() || WebPMuxSetChunk(mux, "EXIF", &chunk, 0) == WEBP_MUX_OK)
        && (!withIcc || WebPMuxSetChunk(mux, "ICCP", &profile, 0) == WEBP_MUX_OK)
        && WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
    WebPMuxDelete(mux);
    if (!ok)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libwebpmux could not add the metadata"));
    // Copied out because the assembled memory has to be freed through libwebp.
    QByteArray out(reinterpret_cast<const char *>(assembled.bytes), qsizetype(assembled.size));
    WebPDataClear(&assembled);
    return out;
}

QByteArray encode(const Raster &raster, WebPConfig &config)
{
    WebPPicture picture;
    if (!WebPPictureInit(&picture))
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libwebp could not start"));
    picture.width = raster.width();
    picture.height = raster.height();
    // Set before the import, which follows this flag in converting to ARGB for lossless or YUV for
    // lossy.
    picture.use_argb = config.lossless;
    const int stride = int(raster.stride());
    // A raster without alpha is read as three bytes per pixel, so one-channel rasters must not
    // come here.
    const bool imported = raster.hasAlpha() ? WebPPictureImportRGBA(&picture, raster.data(), stride)
                                            : WebPPictureImportRGB(&picture, raster.data(), stride);
    if (!imported) {
        WebPPictureFree(&picture);
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libwebp could not take the pixels"));
    }
    WebPMemoryWriter writer;
    WebPMemoryWriterInit(&writer);
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &writer;
    // A large picture takes seconds: Stop ends it between rows.
    picture.progress_hook = [](int, const WebPPicture *) { return CancelScope::cancelled() ? 0 : 1; };
    const bool ok = WebPEncode(&config, &picture);
    const int error = picture.error_code;
    WebPPictureFree(&picture);
    QByteArray out;
    if (ok)
        out = QByteArray(reinterpret_cast<const char *>(writer.mem), qsizetype(writer.size));
    WebPMemoryWriterClear(&writer);
    // An abort from the progress hook also makes WebPEncode fail, so it is checked first;
    // otherwise Stop would be reported as an encoding failure.
    if (error == VP8_ENC_ERROR_USER_ABORT)
        throw LocalError(LocalFailure::Cancelled, QString());
    if (!ok)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libwebp failed (%1)").arg(error));
    return out;
}

} // namespace

QByteArray WebpEncoder::encodeLossy(const Raster &raster, int quality, const QByteArray &exif, int effort,
                                    const QByteArray &icc)
{
    WebPConfig config;
    if (!WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, float(quality)))
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libwebp could not start"));
    // Set after the preset, which fills in the whole configuration and would overwrite it.
    config.method = effort;
    return withMetadata(encode(raster, config), exif, icc);
}

QByteArray WebpEncoder::encodeLossless(const Raster &raster, const QByteArray &exif, const QByteArray &icc)
{
    WebPConfig config;
    if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 7))
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libwebp could not start"));
    // Lets libwebp change the colour under fully transparent pixels, which compresses better and
    // does not show.
    config.exact = 0;
    return withMetadata(encode(raster, config), exif, icc);
}
