// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PngWriter.h"

#include <cstdint>
#include <vector>

// The order of a palette's entries changes nothing a person sees but much of what deflate
// finds: rows filtered against their neighbours shrink when colours that sit side by side
// have indices close together. These are the orders worth trying on a palette image.
class PngPaletteOrder
{
public:
    // Each order lists, for each new index, the old one. The first is the image's own.
    // The others: by luminance, by frequency (the most used first), by neighbours (the
    // colours that touch most often next to each other), and a chain of nearest colours.
    // Translucent entries come first in each, so tRNS stays short.
    static std::vector<std::vector<uint8_t>> candidates(const PngWriter::Image &image);
    // Reorders the palette and its alphas and rewrites every index.
    static void apply(PngWriter::Image &image, const std::vector<uint8_t> &order);
};
