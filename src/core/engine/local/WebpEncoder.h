// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Raster.h"

#include <QByteArray>

// Pixels to WebP: lossy at a quality, or lossless at high effort. Alpha is kept.
class WebpEncoder
{
public:
    // effort: libwebp's method, 0 (fast) … 6 (smallest).
    static QByteArray encodeLossy(const Raster &raster, int quality, const QByteArray &exif = {}, int effort = 4,
                                  const QByteArray &icc = {});
    static QByteArray encodeLossless(const Raster &raster, const QByteArray &exif = {}, const QByteArray &icc = {});
};
