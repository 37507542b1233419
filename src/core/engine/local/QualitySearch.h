// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Raster.h"

#include <atomic>
#include <functional>

// The lowest quality setting whose output still looks like the original: a search on the luma
// SSIM of a sample of the picture, encoded and decoded at each step, that halves the interval
// until a passing and a failing trial are known and then guesses between them.
class QualitySearch
{
public:
    struct Range
    {
        int lowest;
        int highest;
    };
    // encodeDecode(quality) returns the sample as it comes back from the codec (RGB, RGBA or
    // luma alone).
    static int find(const Raster &sample, const std::function<Raster(int)> &encodeDecode, Range range,
                    double target, const std::atomic_bool &cancelled);

    // Tiles spread over the picture, packed into one picture of at most 0.6 megapixels;
    // the picture itself when it is small. Tiles sit on 16-pixel boundaries so a codec's blocks
    // fall where they fall in the whole picture.
    static Raster sample(const Raster &raster);
    // The luma of a picture as a one-channel raster: for a codec whose quality setting for
    // luma is its own (JPEG), the search needs neither the colour nor its cost.
    static Raster lumaOf(const Raster &raster);
};
