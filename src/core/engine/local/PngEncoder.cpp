// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngEncoder.h"

#include "LocalFailure.h"
#include "PngReduction.h"

QByteArray PngEncoder::encode(Raster &&raster, const OutputMetadata &metadata, const std::atomic_bool &cancelled,
                              PaletteQuantizer::Quality quality)
{
    // A palette that cannot reach the quality floor leaves the picture truecolour.
    std::optional<PngWriter::Image> palette = PaletteQuantizer::quantize(raster, quality, cancelled);
    if (!palette)
        return encodeLossless(std::move(raster), metadata);
    raster = Raster();
    return PngWriter::write(std::move(*palette), metadata);
}

QByteArray PngEncoder::encodePalette(const Raster &raster, const OutputMetadata &metadata,
                                     const std::atomic_bool &cancelled, PaletteQuantizer::Quality quality)
{
    std::optional<PngWriter::Image> palette = PaletteQuantizer::quantize(raster, quality, cancelled);
    return palette ? PngWriter::write(std::move(*palette), metadata) : QByteArray();
}

QByteArray PngEncoder::encodeLossless(Raster &&raster, const OutputMetadata &metadata)
{
    return PngWriter::writeSmallest(PngReduction::forms(std::move(raster)), metadata);
}
