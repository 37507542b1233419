// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PngWriter.h"
#include "Raster.h"

#include <atomic>
#include <optional>

// Up to 256 colours chosen by libimagequant, with dithering and transparency. None when no
// palette reaches the quality floor (the picture then stays truecolour).
class PaletteQuantizer
{
public:
    struct Quality
    {
        int minimum = 65;
        int maximum = 80;
    };

    static std::optional<PngWriter::Image> quantize(const Raster &raster, Quality quality,
                                                    const std::atomic_bool &cancelled);
};
