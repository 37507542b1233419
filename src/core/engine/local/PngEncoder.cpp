// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngEncoder.h"

#include "LocalFailure.h"

QByteArray PngEncoder::encode(Raster &&raster, const OutputMetadata &metadata, const std::atomic_bool &cancelled,
                              PaletteQuantizer::Quality quality)
{
    // libimagequant keeps a picture of few colours exactly; a palette that cannot reach the
    // quality floor leaves the picture truecolour.
    const std::optional<PngWriter::Image> palette = PaletteQuantizer::quantize(raster, quality, cancelled);
    if (!palette)
        return encodeLossless(std::move(raster), metadata);
    raster = Raster();
    return PngWriter::write(*palette, metadata);
}

QByteArray PngEncoder::encodePalette(const Raster &raster, const OutputMetadata &metadata,
                                     const std::atomic_bool &cancelled, PaletteQuantizer::Quality quality)
{
    const std::optional<PngWriter::Image> palette = PaletteQuantizer::quantize(raster, quality, cancelled);
    return palette ? PngWriter::write(*palette, metadata) : QByteArray();
}

QByteArray PngEncoder::encodeLossless(Raster &&raster, const OutputMetadata &metadata)
{
    const bool alpha = raster.hasAlpha() && !raster.alphaIsOpaque();
    const bool grey = raster.isGrey();
    const int from = raster.channels();
    PngWriter::Image image;
    image.width = raster.width();
    image.height = raster.height();
    image.colorType = grey ? (alpha ? 4 : 0) : (alpha ? 6 : 2);
    const int to = grey ? (alpha ? 2 : 1) : (alpha ? 4 : 3);
    image.rows = raster.release();
    // Fewer channels, in place: each pixel moves to an index no later than its own.
    if (to != from) {
        const std::size_t count = std::size_t(image.width) * std::size_t(image.height);
        uint8_t *p = image.rows.data();
        for (std::size_t i = 0; i < count; ++i) {
            const uint8_t *s = p + i * from;
            uint8_t *d = p + i * to;
            const uint8_t r = s[0], g = s[1], b = s[2], a = from == 4 ? s[3] : 255;
            if (grey) {
                d[0] = r;
                if (alpha)
                    d[1] = a;
            } else {
                d[0] = r, d[1] = g, d[2] = b;
                if (alpha)
                    d[3] = a;
            }
        }
        image.rows.resize(count * std::size_t(to));
    }
    return PngWriter::write(image, metadata);
}
