// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputOptions.h"
#include "Raster.h"

// The service's resize methods on pixels: scale (one side given, the other in proportion),
// fit (within the box), cover and thumb (fill the box, the rest cropped around the centre).
// Never larger than the original. Lanczos3 on premultiplied alpha.
class Resizer
{
public:
    struct Plan
    {
        // The part of the source that is kept, then the size it is scaled to.
        int cropX = 0, cropY = 0, cropWidth = 0, cropHeight = 0;
        int width = 0, height = 0;
        bool changes(int sourceWidth, int sourceHeight) const
        {
            return width != sourceWidth || height != sourceHeight || cropWidth != sourceWidth || cropHeight != sourceHeight;
        }
    };

    static Plan plan(const OutputOptions &options, int sourceWidth, int sourceHeight);
    static Raster resize(const Raster &source, const Plan &plan);
};
