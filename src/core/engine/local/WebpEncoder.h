// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Raster.h"

#include <QByteArray>

// Pixels to WebP: lossy at a quality, near-lossless, or lossless at high effort. Alpha is kept.
class WebpEncoder
{
public:
    struct Lossy
    {
        int quality = 75;
        int method = 4;       // libwebp's effort, 0 (fast) … 6 (smallest)
        bool sharpYuv = true; // the slower RGB to YUV conversion that keeps colour edges sharp
    };
    static QByteArray encodeLossy(const Raster &raster, const Lossy &settings, const QByteArray &exif = {},
                                  const QByteArray &icc = {});
    // level: libwebp's near-lossless, 0 (most loss) … 100 (lossless); pixels change only where
    // a neighbour predicts them almost as well.
    static QByteArray encodeNearLossless(const Raster &raster, int level, const QByteArray &exif = {},
                                         const QByteArray &icc = {});
    static QByteArray encodeLossless(const Raster &raster, const QByteArray &exif = {}, const QByteArray &icc = {});
    // What encoding a picture of this size takes beside its pixels, at its peak.
    static qint64 memoryNeed(qint64 width, qint64 height);
};
