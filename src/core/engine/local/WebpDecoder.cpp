// SPDX-License-Identifier: GPL-3.0-or-later
#include "WebpDecoder.h"

#include "CodecLibrary.h"
#include "ExifSubset.h"
#include "LocalFailure.h"
#include "WebpDemuxLibrary.h"
#include "WebpLibrary.h"

#include <QCoreApplication>

// Decodes a WebP straight into a raster's own memory, then collects the colour profile and EXIF
// from the container. The order matters: the features are read first, because they choose RGB or
// RGBA and confirm the size the buffer is allocated with. Pixel failures throw, while a container
// the demuxer rejects only leaves the metadata empty. The orientation is reported beside the
// pixels, which are not turned here.
Decoded WebpDecoder::decode(const QByteArray &bytes, const ImageHeader &header)
{
    const WebpLibrary &webp = codecLibrary<WebpLibrary>();
    const WebpDemuxLibrary &demuxing = codecLibrary<WebpDemuxLibrary>();
    const auto *data = reinterpret_cast<const uint8_t *>(bytes.constData());
    WebPDecoderConfig config;
    if (!webp.initDecoderConfig(&config))
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libwebp could not start"));
    if (webp.getFeatures(data, size_t(bytes.size()), &config.input) != VP8_STATUS_OK)
        throw LocalError(LocalFailure::Corrupt,
                         QCoreApplication::translate("LocalCompressor", "the WebP header is not valid"));
    // Checked before allocating, since the raster is sized from header while libwebp goes by the
    // dimensions it parsed itself.
    if (config.input.width != header.width || config.input.height != header.height)
        throw LocalError(LocalFailure::Corrupt,
                         QCoreApplication::translate("LocalCompressor", "the WebP's header disagrees with itself"));

    Decoded decoded;
    const bool alpha = config.input.has_alpha != 0;
    decoded.raster = Raster(header.width, header.height, alpha ? 4 : 3);
    config.output.colorspace = alpha ? MODE_RGBA : MODE_RGB;
    // With external memory libwebp writes into the raster and allocates no output of its own; the
    // later freeDecBuffer therefore leaves these pixels alone.
    config.output.is_external_memory = 1;
    config.output.u.RGBA.rgba = decoded.raster.data();
    config.output.u.RGBA.stride = int(decoded.raster.stride());
    config.output.u.RGBA.size = decoded.raster.stride() * std::size_t(header.height);
    const VP8StatusCode status = webp.decode(data, size_t(bytes.size()), &config);
    webp.freeDecBuffer(&config.output);
    if (status == VP8_STATUS_NOT_ENOUGH_DATA)
        throw LocalError(LocalFailure::Truncated,
                         QCoreApplication::translate("LocalCompressor", "the WebP ends before the picture does"));
    if (status != VP8_STATUS_OK)
        throw LocalError(LocalFailure::Corrupt, QCoreApplication::translate("LocalCompressor", "the WebP is damaged (libwebp status %1)").arg(int(status)));

    // Only borrows the bytes, which must outlive the demuxer.
    WebPData webpData{data, size_t(bytes.size())};
    if (WebPDemuxer *demux = demuxing.demux(&webpData)) {
        WebPChunkIterator chunk;
        WebPChunkIterator profile;
        if (demuxing.getChunk(demux, "ICCP", 1, &profile)) {
            // A deep copy, because the chunk points into memory the demuxer does not hand over.
            // The number 1 asks for the first chunk of that name.
            decoded.icc = QByteArray(reinterpret_cast<const char *>(profile.chunk.bytes), qsizetype(profile.chunk.size));
            demuxing.releaseChunkIterator(&profile);
        }
        if (demuxing.getChunk(demux, "EXIF", 1, &chunk)) {
            // Some writers keep JPEG's "Exif\0\0" prefix.
            decoded.exif = ExifSubset::withoutPrefix(
                QByteArray(reinterpret_cast<const char *>(chunk.chunk.bytes), qsizetype(chunk.chunk.size)));
            demuxing.releaseChunkIterator(&chunk);
        }
        demuxing.destroy(demux);
    }
    decoded.orientation = ExifSubset::orientation(decoded.exif);
    return decoded;
}
