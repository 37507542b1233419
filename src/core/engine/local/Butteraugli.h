// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Raster.h"

#include <QtGlobal>

// How far a picture made here looks from its original: libjxl's Butteraugli, which compares
// colour as the eye sees it (not luma alone), weighs smooth areas where blocks and bands show,
// and reports the worst regions. 0 is identical; about 1 is where a careful look at 100 % starts
// to see a difference. The same figures as libjxl's butteraugli_main at its defaults.
struct PerceptualDistance
{
    double norm = 0; // the 3-norm over the picture: the worst regions count most
    double max = 0;  // the worst spot
};

class Butteraugli
{
public:
    static constexpr float PNorm = 3;
    // Rasters of the same size: both grey, or RGB and RGBA in any mix. Translucent pixels are judged over white
    // and over black, the worse of the two. Throws LocalError when libjxl cannot be loaded or
    // refuses the pixels.
    static PerceptualDistance compare(const Raster &original, const Raster &distorted);
    // The memory one compare() of pictures this size takes while it runs (large ones are
    // compared a tile at a time, so it has a ceiling), beside the pictures themselves.
    static qint64 workingBytes(qint64 width, qint64 height);
};
