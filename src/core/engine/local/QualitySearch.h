// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Raster.h"

#include <atomic>
#include <functional>

// The lowest quality setting whose output still looks like the original: a bisection on the
// luma SSIM of a sample of the picture, encoded and decoded at each step.
class QualitySearch
{
public:
    struct Range
    {
        int lowest;
        int highest;
    };
    // encodeDecode(quality) returns the sample as it comes back from the codec.
    static int find(const Raster &sample, const std::function<Raster(int)> &encodeDecode, Range range,
                    double target, const std::atomic_bool &cancelled);

    // Tiles spread over the picture, packed into one picture of at most 0.6 megapixels;
    // the picture itself when it is small. Tiles sit on 16-pixel boundaries so a codec's blocks
    // fall where they fall in the whole picture.
    static Raster sample(const Raster &raster);
};
