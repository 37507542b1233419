// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Raster.h"

#include <cstdint>
#include <vector>

// Structural similarity of two pictures' luma (Wang et al.: 11×11 Gaussian window, σ 1.5),
// the mean over the picture: 1 for identical, lower as they differ.
class Ssim
{
public:
    // Luma (BT.601), translucent pixels over white; a one-channel raster is luma already.
    static std::vector<uint8_t> luma(const Raster &raster);
    static double compare(const uint8_t *a, const uint8_t *b, int width, int height);
    static double compare(const Raster &a, const Raster &b);
};
