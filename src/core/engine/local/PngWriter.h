// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputMetadata.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// Writes a PNG as small as it can losslessly: the fewest bits per pixel the samples allow,
// the better of the filter strategies, and deflate at libdeflate's highest level.
class PngWriter
{
public:
    struct Image
    {
        int width = 0;
        int height = 0;
        int colorType = 6;    // 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
        int bitDepth = 8;     // 1, 2, 4 or 8 (below 8 for palette only)
        std::vector<uint8_t> rows; // packed at bitDepth, no filter bytes
        std::vector<uint8_t> palette; // RGB triples
        std::vector<uint8_t> alpha;   // tRNS for a palette
    };

    static QByteArray write(const Image &image, const OutputMetadata &metadata);
    static std::size_t rowBytes(int width, int colorType, int bitDepth);
};
