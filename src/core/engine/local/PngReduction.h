// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PngWriter.h"
#include "Raster.h"

#include <optional>
#include <vector>

// The exact forms of a picture that PNG can hold, for PngWriter to pick the smallest of. Each
// keeps every visible pixel; the colour of fully transparent pixels, which nobody sees, is
// cleared (to one value, which deflates to almost nothing).
class PngReduction
{
public:
    // Truecolour with the fewest channels the pixels need; the same with its one transparent
    // colour in tRNS instead of an alpha channel, where alpha is all or nothing; grey at 1, 2
    // or 4 bits where its levels allow; and a palette of the exact colours where there are at
    // most 256, at the fewest bits per index. Takes the raster over.
    static std::vector<PngWriter::Image> forms(Raster &&raster);

    // The exact forms of a picture of 16-bit samples (as PngDecoder::decodeSixteen gives it):
    // the fewest channels, the colour under fully transparent pixels cleared. None when every
    // sample fits in 8 bits (the 8-bit forms then lose nothing).
    static std::vector<PngWriter::Image> sixteenBitForms(PngWriter::Image &&image);

    // Whether the picture has an exact palette: 256 colours or fewer.
    static bool fewColours(const Raster &raster);

    // Packs one index (or grey level) per byte into rows of `depth` bits (1, 2, 4; 8 as is).
    static std::vector<uint8_t> pack(std::vector<uint8_t> &&values, int width, int height, int depth);
};
