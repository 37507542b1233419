// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputMetadata.h"
#include "PaletteQuantizer.h"
#include "Raster.h"

#include <QByteArray>

#include <atomic>

// A picture to the smallest PNG we can make: a quantized palette when it reaches the quality
// floor, else the smallest exact form (PngReduction).
class PngEncoder
{
public:
    // Takes the raster over and frees it as soon as it is no longer needed.
    static QByteArray encode(Raster &&raster, const OutputMetadata &metadata, const std::atomic_bool &cancelled,
                             PaletteQuantizer::Quality quality = {});
    // A quantized palette alone; empty when none reaches the quality floor.
    static QByteArray encodePalette(const Raster &raster, const OutputMetadata &metadata,
                                    const std::atomic_bool &cancelled, PaletteQuantizer::Quality quality = {});
    // Every visible pixel kept; the smallest of the exact forms.
    static QByteArray encodeLossless(Raster &&raster, const OutputMetadata &metadata);
};
